# Shared by the end-to-end tests of the program itself: working folders holding copies of the
# example problems, reading rows, cells and colours of the pane, and waiting for screens.
# Sourced after tmux_lib.sh.

# The example problems, the program's build folder (README.COM and TABULON.HLP lie beside the
# program there).
: "${examples:?examples folder not set}"
: "${tabulon:?program not set}"

# make_workdir NAME...: a fresh folder with an 8.3 name (so the DOS layer shows it without an
# alias) holding copies of the named example files, left in $workdir; removed when the test
# ends (not run in a subshell, so that the list of folders to remove keeps it).
e2e_dirs=()
trap 'stop_servers; [ ${#e2e_dirs[@]} -eq 0 ] || rm -rf "${e2e_dirs[@]}"' EXIT
make_workdir() {
    local name
    workdir=$(mktemp -d /tmp/tbXXXXXX) || exit 1
    e2e_dirs+=("$workdir")
    for name in "$@"; do cp "$examples/$name" "$workdir/$name" || exit 1; done
}

# The folder in DOS form, as the dialog's title shows it: C:\TMP\TBABCDEF.
dos_path() { printf 'C:%s' "$1" | tr 'a-z/' 'A-Z\\'; }

# row N: the pane's row N (1-based) without trailing spaces.
row() { screen_text | sed -n "${1}p"; }
# cells ROW COL WIDTH: WIDTH characters from column COL (1-based) of row ROW, trailing spaces
# removed.
cells() {
    local line
    line=$(row "$1")
    line=${line:$(($2 - 1)):$3}
    printf '%s' "${line%"${line##*[! ]}"}"
}

# on_screen TEXT: whether some row of the pane holds TEXT.
on_screen() { screen_text | grep -qF -- "$1"; }

# wait_until WHAT COMMAND...: polls until the command succeeds (10 s), else fails naming WHAT.
wait_until() {
    local what=$1
    shift
    for _ in $(seq 200); do
        "$@" && return 0
        sleep 0.05
    done
    fail "waited for $what"
}
wait_text() { wait_until "\"$1\" on the screen" on_screen "$1"; }
not_on_screen() { ! on_screen "$1"; }
wait_gone() { wait_until "\"$1\" to leave the screen" not_on_screen "$1"; }

# expect_rows FIRST COL WIDTH LINE...: waits until the rows from FIRST on show the lines in
# the columns COL to COL + WIDTH - 1 (trailing spaces aside); on a timeout the rows that differ
# are named.
rows_match() {
    local r=$1 col=$2 width=$3 line
    shift 3
    for line in "$@"; do
        [ "$(cells "$r" "$col" "$width")" = "${line%"${line##*[! ]}"}" ] || return 1
        r=$((r + 1))
    done
}
expect_rows() {
    for _ in $(seq 200); do
        rows_match "$@" && return 0
        sleep 0.05
    done
    local r=$1 col=$2 width=$3 line report=""
    shift 3
    for line in "$@"; do
        local got
        got=$(cells "$r" "$col" "$width")
        [ "$got" = "${line%"${line##*[! ]}"}" ] ||
            report+="row $r: expected [$line]"$'\n'"       shown    [$got]"$'\n'
        r=$((r + 1))
    done
    fail "rows differ:"$'\n'"$report"
}

# styled_runs: the pane as runs of one colour, one per line: "ROW<TAB>COL<TAB>FG/BG<TAB>TEXT"
# (COL the run's first column, 1-based), the colours as palette numbers (the 16 ANSI colours as
# 0-15, "d" for the default).
styled_runs() {
    tm capture-pane -p -e | LC_ALL=C awk '
        BEGIN { ESC = sprintf("%c", 27); fg = "d"; bg = "d" }
        function width(s,    t) { t = s; gsub(/[\200-\277]/, "", t); return length(t) }
        function apply(params,    p, k, i, v) {
            k = split(params, p, ";")
            if (k == 0) { fg = "d"; bg = "d"; return }
            for (i = 1; i <= k; i++) {
                v = p[i] + 0
                if (v == 0) { fg = "d"; bg = "d" }
                else if (v == 38 || v == 48) {
                    if (p[i + 1] == 5) { if (v == 38) fg = p[i + 2]; else bg = p[i + 2]; i += 2 }
                    else if (p[i + 1] == 2) {
                        if (v == 38) fg = "rgb" p[i + 2] ":" p[i + 3] ":" p[i + 4]
                        else bg = "rgb" p[i + 2] ":" p[i + 3] ":" p[i + 4]
                        i += 4
                    }
                }
                else if (v >= 30 && v <= 37) fg = v - 30
                else if (v >= 90 && v <= 97) fg = v - 90 + 8
                else if (v == 39) fg = "d"
                else if (v >= 40 && v <= 47) bg = v - 40
                else if (v >= 100 && v <= 107) bg = v - 100 + 8
                else if (v == 49) bg = "d"
            }
        }
        {
            line = $0; text = ""; style = ""; col = 1; start = 1
            while (length(line) > 0) {
                e = index(line, ESC)
                if (e == 1) {
                    rest = substr(line, 2)
                    if (substr(rest, 1, 1) == "[" && match(rest, /^\[[0-9;:]*[A-Za-z]/)) {
                        if (substr(rest, RLENGTH, 1) == "m") apply(substr(rest, 2, RLENGTH - 2))
                        line = substr(rest, RLENGTH + 1)
                    } else line = rest
                    continue
                }
                chunk = e ? substr(line, 1, e - 1) : line
                line = e ? substr(line, e) : ""
                s = fg "/" bg
                if (s != style && text != "") { print NR "\t" start "\t" style "\t" text; start = col; text = "" }
                style = s; text = text chunk; col += width(chunk)
            }
            if (text != "") print NR "\t" start "\t" style "\t" text
        }'
}

# style_of ROW TEXT: the colours of the run on ROW that holds TEXT (empty when none does).
style_of() {
    styled_runs | awk -F '\t' -v r="$1" -v t="$2" '$1 == r && index($4, t) { print $3; exit }'
}

# The palette numbers the program's terminal output uses on a 256-colour terminal for the
# 16 PC colours (the nearest entries of the colour cube and the grey ramp).
pc256=(16 19 34 37 124 127 130 248 240 63 83 87 203 207 227 231)
# pc_style ATTR: the colours a PC attribute byte (background in the high nibble, bright
# backgrounds on) shows in on the pane, as styled_runs writes them.
pc_style() { echo "${pc256[$(($1 & 15))]}/${pc256[$((($1 >> 4) & 15))]}"; }
colours_exact() { [ "$e2e_term" = tmux-256color ]; }

# expect_style ROW TEXT ATTR: TEXT on ROW is shown in the colours of ATTR (256-colour
# terminals only; elsewhere the colours are the ANSI ones and only differences are checked).
expect_style() {
    colours_exact || return 0
    local got
    got=$(style_of "$1" "$2")
    [ "$got" = "$(pc_style "$3")" ] ||
        fail "\"$2\" on row $1 is shown as [$got], not as attribute $3 ([$(pc_style "$3")])"
}

# The results file as UTF-8 lines, without the CR of each line.
results_lines() { iconv -f CP866 -t UTF-8 "$1/TABULON.RES" | tr -d '\r'; }
