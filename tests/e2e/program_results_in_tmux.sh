#!/usr/bin/env bash
# The program with a problem file on the command line: the example's results file, all of
# its 28 lines, in the results viewer (scrolled with Down and End); Esc ends the program and
# the shell's screen comes back. A file the reader rejects shows the reader's message, and
# the program then ends without its main menu. Results wider than the viewer scroll sideways
# with Left and Right, with a mark at the bottom edge on the side where there is more.
set -u
tabulon=$1
examples=$2
. "$(dirname "$0")/tmux_lib.sh"
. "$(dirname "$0")/tabulon_lib.sh"

# The results file of the example, line by line.
expected=(
    "Входные данные:"
    "Количество переменных  n = 4"
    "Количество ограничений m = 2"
    "Вектор коэффициентов целевой функции C:"
    "-1.000 -2.000  0.000  0.000 "
    ""
    "Матрица коэффициентов в ограничениях A:"
    " 1.000  1.000  1.000  0.000 "
    " 1.000 -1.000  0.000  1.000 "
    ""
    "Вектор правой части ограничений B:"
    " 4.000  1.000 "
    ""
    "********************************************************"
    "Итерация N0"
    "Значения базисных переменных:"
    "X3 = 4"
    "X4 = 1"
    "Значение целевой функции:  0.000 "
    ""
    "Итерация N1"
    "Значения базисных переменных:"
    "X2 = 4"
    "X4 = 5"
    "Значение целевой функции: -8.000 "
    ""
    ""
    "Данное решение является оптимальным!"
)
# The viewer's interior: columns 9-70, rows 4-19 (16 lines of the file at a time).
expect_page() { expect_rows 4 9 62 "${expected[@]:$1:16}"; }

make_workdir EXAMPLE.DAT BADFMT.DAT
dir=$workdir
start_shell
tm send-keys "cd $dir && $tabulon EXAMPLE.DAT; echo rc=\$?" Enter
wait_text '╔═══════════════════ Результаты вычислений ════════════════════╗'
expect_page 0
[ "$(row 20)" = "▒▒▒▒▒▒▒╚═══════════════ Esc, ↓↑, PgUp, PgDn, Home, End ═══════════════╝▒▒▒▒▒▒▒▒▒" ] ||
    fail "the viewer's bottom border with its key hint is not on row 20"
expect_style 5 "Количество переменных" 0x5F
expect_style 3 " Результаты вычислений " 0x5E
on_screen "Выберите, что вы желаете:" && fail "the main menu is shown in a command-line solve"

# The file itself: 28 DOS text lines, just as shown.
[ "$(results_lines "$dir")" = "$(printf '%s\n' "${expected[@]}")" ] ||
    fail "the results file differs: $(results_lines "$dir")"
[ "$(tr -cd '\r' <"$dir/TABULON.RES" | wc -c)" = 28 ] || fail "the results file's lines do not end in CR LF"

tm send-keys Down
expect_page 1
tm send-keys End
expect_page 12
tm send-keys Escape
wait_for '^rc=0$'
screen_text | grep -q '^SHELL-READY$' || fail "the shell's screen did not come back"
on_screen 'Результаты вычислений' && fail "the program's screen is still there"
on_screen '▒' && fail "the desktop is still there"

# A file with a format error: the reader's message, then the end of the program.
start_shell
tm send-keys "cd $dir && $tabulon BADFMT.DAT; echo rc=\$?" Enter
wait_text 'Количество переменных в ограничении на строке2'
wait_text 'больше, чем n = 3'
on_screen "Выберите, что вы желаете:" && fail "the main menu is shown behind the reader's message"
on_screen "Результаты вычислений" && fail "results are shown for a file that did not load"
tm send-keys Enter
wait_for '^rc=0$'
screen_text | grep -q '^SHELL-READY$' || fail "the shell's screen did not come back after the message"
on_screen 'Количество переменных' && fail "the message is still on the screen"
# A folder named on the command line is no problem file: the main menu, without a message.
mkdir "$dir/SUBDIR"
start_shell
tm send-keys "cd $dir && $tabulon SUBDIR; echo rc=\$?" Enter
wait_text 'Выберите, что вы желаете:'
on_screen 'Предупреждение!' && fail "a message for a folder on the command line"
tm send-keys Escape
wait_for '^rc=0$'

# A problem of 60 variables: its echo lines are 420 columns wide.
make_workdir
wide=$workdir
{
    echo "N = 60"
    echo "M = 2"
    printf 'F ='; for _ in $(seq 58); do printf ' -1'; done; echo ' 0 0'
    echo "LIMITS"
    for _ in $(seq 58); do printf '1 '; done; echo '1 0 = 10'
    for j in $(seq 0 57); do printf '%d ' $((j % 3)); done; echo '0 1 = 20'
} >"$wide/WIDE.DAT"
start_shell
tm send-keys "cd $wide && $tabulon WIDE.DAT; echo rc=\$?" Enter
wait_text ' Результаты вычислений '
mapfile -t lines < <(results_lines "$wide")
[ ${#lines[4]} -eq 420 ] || fail "the echo of C is ${#lines[4]} columns wide, not 420"
# The interior: columns 9-70, rows 4-19; the bottom frame on row 20.
marks() { printf '%s%s' "$(cells 20 9 1)" "$(cells 20 70 1)"; }
expect_rows 8 9 62 "${lines[4]:0:62}"
[ "$(marks)" = "═►" ] || fail "no mark of more on the right: [$(marks)]"
tm send-keys Right Right
expect_rows 8 9 62 "${lines[4]:16:62}"
expect_rows 11 9 62 "${lines[7]:16:62}" "${lines[8]:16:62}"
[ "$(marks)" = "◄►" ] || fail "no marks on both sides: [$(marks)]"
tm send-keys End
last_page=$((${#lines[@]} - 16))
expect_rows 4 9 62 "${lines[$last_page]:16:62}"  # End: the last page, the same columns
tm send-keys Home Left Left
expect_rows 4 9 62 "${lines[0]}"
[ "$(marks)" = "═►" ] || fail "the left mark stayed at the left end: [$(marks)]"
tm send-keys Escape
wait_for '^rc=0$'
echo "ok"
