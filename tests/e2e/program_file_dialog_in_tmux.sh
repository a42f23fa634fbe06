#!/usr/bin/env bash
# The solve item through the file dialog: the dialog opens on the current folder, the chosen
# example is solved and its results shown; after a load failure the next solve opens the dialog
# again; F1 in the dialog shows its help section; F3 shows the file in the outside viewer, or,
# with the viewer missing, the box that names it and the file; after the dialog, F1 shows the
# general help section; every file of a long folder can be reached and chosen.
set -u
tabulon=$1
examples=$2
. "$(dirname "$0")/tmux_lib.sh"
. "$(dirname "$0")/tabulon_lib.sh"

# The file window: columns 20-59, rows 2-21; three columns of 12-cell entries from columns
# 21, 34 and 47, rows 3-20.
dialog_window_style() { style_of 3 '│'; }
# current_entry: "ROW COL TEXT" of the one entry shown in other colours than the window.
current_entry() {
    local window
    window=$(dialog_window_style)
    [ -n "$window" ] || return 1
    styled_runs | awk -F '\t' -v w="$window" '
        $1 >= 3 && $1 <= 20 && ($2 == 21 || $2 == 34 || $2 == 47) && $3 != w {
            t = $4; sub(/ +$/, "", t); found = $1 " " $2 " " t; n++ }
        END { if (n == 1) print found; else exit 1 }'
}
current_text() { current_entry | cut -d' ' -f3-; }
current_is() { [ "$(current_text)" = "$1" ]; }
current_differs_from() { local now; now=$(current_entry) && [ "$now" != "$1" ]; }
# seek ENTRY: Home, then Down until the highlight stands on ENTRY (as the list shows it).
seek() {
    local before
    tm send-keys Home
    wait_until "the highlight on \"..\" after Home (it is on \"$(current_text)\")" current_is '..'
    for _ in $(seq 30); do
        if current_is "$1"; then
            local where
            where=$(current_entry)
            expect_style "${where%% *}" "$1" 0x34
            return 0
        fi
        before=$(current_entry)
        tm send-keys Down
        wait_until "the highlight to move from \"$before\"" current_differs_from "$before"
    done
    fail "\"$1\" not found in the dialog"
}
open_dialog() {
    tm send-keys Enter
    wait_text "╔══════════$(dos_path "$dir")\\*.*"
    wait_text "$1"
    wait_text 'Выберите файл'
    wait_text ' F1 - подсказка F3 - просмотреть файл Enter - выбрать               Esc - выход'
}
# The outside viewer: a framed window over the whole screen.
viewer_full_screen() {
    local top bottom
    top=$(row 1) bottom=$(row 25)
    [ "${top:0:1}${top:79:1}${bottom:0:1}${bottom:79:1}" = "╔╗╚╝" ]
}
reader_message='Количество переменных в ограничении на строке2'
menu_text='Выберите, что вы желаете:'
expect_end() {
    wait_for '^rc=0$'
    screen_text | grep -q '^SHELL-READY$' || fail "the shell's screen did not come back"
}

make_workdir EXAMPLE.DAT BADFMT.DAT
dir=$workdir
start_shell
tm send-keys "cd $dir && $tabulon; echo rc=\$?" Enter
wait_text "$menu_text"

# The dialog on the current folder; the example chosen from it is solved and shown.
open_dialog 'example  dat'
wait_text 'badfmt   dat'
seek 'example  dat'
tm send-keys Enter
wait_text ' Результаты вычислений '
expect_rows 4 9 62 "Входные данные:" "Количество переменных  n = 4" "Количество ограничений m = 2"
tm send-keys Escape
wait_text "$menu_text"
wait_gone ' Результаты вычислений '
# After the dialog, F1 in the main menu shows the general section "Nothing".
tm send-keys F1
wait_text ' Помощь '
wait_text '║   Подсказка'
on_screen 'Пункты главного меню' && fail "F1 after the dialog shows the main menu's section"
tm send-keys Escape
wait_gone ' Помощь '

# A file that fails to load: its message; the next solve opens the dialog again, where another
# file (here the same one, corrected) can be chosen, and is read from the disk.
open_dialog 'badfmt   dat'
seek 'badfmt   dat'
tm send-keys Enter
wait_text "$reader_message"
tm send-keys Enter
wait_gone "$reader_message"
wait_text "$menu_text"
cp "$examples/EXAMPLE.DAT" "$dir/BADFMT.DAT"
open_dialog 'badfmt   dat'
on_screen "$reader_message" && fail "the failed file was read again without the dialog"
seek 'badfmt   dat'
tm send-keys Enter
wait_text ' Результаты вычислений '
expect_rows 4 9 62 "Входные данные:" "Количество переменных  n = 4" "Количество ограничений m = 2"
tm send-keys Escape
wait_text "$menu_text"
# After a solve the dialog comes again.
open_dialog 'badfmt   dat'

# F1 in the dialog: its help section; Esc goes back to the dialog.
tm send-keys F1
wait_text ' Помощь '
wait_text 'Выбор файла с данными задачи'
tm send-keys Escape
wait_gone ' Помощь '
wait_text 'example  dat'

# F3 with the viewer beside the program: the file in a full-screen window; Esc goes back to
# the dialog, on the same entry.
seek 'example  dat'
tm send-keys F3
wait_text '║; two constraints, four variables'
wait_until "the viewer over the whole screen" viewer_full_screen
row 1 | grep -q 'EXAMPLE.DAT' || fail "the viewer's title does not name the file"
on_screen 'Выберите файл' && fail "the viewer is not over the whole screen"
tm send-keys Escape
wait_gone '; two constraints, four variables'
wait_text 'Выберите файл'
wait_until "the highlight on the same entry" current_is 'example  dat'
# F3 on a folder: the viewer cannot open it as a file and says so; the dialog goes on.
tm send-keys Home
wait_until "the highlight on \"..\"" current_is '..'
tm send-keys F3
# The viewer's message (its "откpывается" is written with a Latin p).
wait_text 'Не откpывается файл'
wait_text '║         ..!'
tm send-keys Enter
wait_text 'Выберите файл'
wait_until "the highlight on the same entry" current_is '..'
tm send-keys Escape
wait_text "$menu_text"
tm send-keys Escape
expect_end

# F3 without the viewer: a copy of the program in a folder of its own without README.COM,
# started from the working folder with a search path that does not hold it either.
make_workdir
bindir=$workdir
cp "$tabulon" "$(dirname "$tabulon")/TABULON.HLP" "$bindir/"
[ -e "$dir/README.COM" ] && fail "README.COM in the working folder"
start_shell
tm send-keys "cd $dir && PATH=/usr/bin:/bin $bindir/tabulon; echo rc=\$?" Enter
wait_text "$menu_text"
open_dialog 'example  dat'
seek 'example  dat'
tm send-keys F3
box=("Извините, но программа (README.COM), с помощью которой"
    "можно посмотреть файл EXAMPLE.DAT," "почему-то не запускается."
    "Желательно, чтобы эта программа находилась"
    "в той же дирректории, из которой Вы запустили QUANDOR.EXE")
wait_text "${box[0]}"
wait_text "${box[4]}"
wait_text " Предупреждение! "
# The five lines, in order, on five rows in a row.
first=$(screen_text | grep -nF -- "${box[0]}" | cut -d: -f1)
for k in 1 2 3 4; do
    row $((first + k)) | grep -qF -- "${box[$k]}" ||
        fail "line $((k + 1)) of the box is not below line $k: ${box[$k]}"
done
tm send-keys Enter
wait_gone 'почему-то не запускается.'
wait_text 'Выберите файл'
wait_until "the highlight on the same entry" current_is 'example  dat'
tm send-keys Escape
wait_text "$menu_text"
tm send-keys Escape
expect_end

# A folder of 320 files: End reaches the 320th, which is chosen and solved.
make_workdir
long=$workdir
for i in $(seq 1000 1318); do printf 'x\n' >"$long/F$i.DAT"; done
cp "$examples/EXAMPLE.DAT" "$long/F1319.DAT"
start_shell
tm send-keys "cd $long && $tabulon; echo rc=\$?" Enter
wait_text "$menu_text"
tm send-keys Enter
wait_text 'f1000    dat'
tm send-keys End
wait_until "the highlight on the last file" current_is 'f1319    dat'
tm send-keys Enter
wait_text ' Результаты вычислений '
tm send-keys Escape
wait_text "$menu_text"
tm send-keys Escape
expect_end
echo "ok"
