#!/usr/bin/env bash
# The program without an argument: the desktop, the title line, the main window with its texts
# and menu, the hint line. Items 2 and 3 show the theory and the text about the program and
# come back with the same item current; F1 shows the help of the main menu; Esc and the
# fourth item end the program.
set -u
tabulon=$1
examples=$2
. "$(dirname "$0")/tmux_lib.sh"
. "$(dirname "$0")/tabulon_lib.sh"

pad() { printf "%*s" "$1" ""; }
# window_row COL TEXT: a screen row crossing the main window (columns 5-74 on the desktop's
# texture) with TEXT from screen column COL.
window_row() {
    local inner
    inner="$(pad $(($1 - 6)))$2"
    inner="$inner$(pad $((68 - ${#inner})))"
    printf '▒▒▒▒║%s║▒▒▒▒▒▒' "$inner"
}
desktop="$(printf '▒%.0s' $(seq 80))"
title="Zun                       ПРОГРАММА TABULON                            Версия 1"
menu_hint='       ↑,↓ - "ходить" по меню  Enter - выбрать пункт меню       Esc - выход'
main_screen=(
    "$title"
    "$desktop"
    "$desktop"
    "▒▒▒▒╔════════════════════════════════════════════════════════════════════╗▒▒▒▒▒▒"
    "$(window_row 19 "РЕШЕНИЕ ЗАДАЧ, ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ")"
    "$(window_row 13 "БОЛЬШОЙ РАЗМЕРНОСТИ МОДИФИЦИРОВАННЫМ СИМПЛЕКС-МЕТОДОМ")"
    "$(window_row 14 "С МУЛЬТИПЛИКАТИВНЫМ ПРЕДСТАВЛЕНИЕМ ОБРАТНОЙ МАТРИЦЫ")"
    "$(window_row 6 "")"
    "$(window_row 11 "  Программа  работает  с  линейными  задачами минимизации,")"
    "$(window_row 11 "поставленными в канонической форме, то есть в ограничениях")"
    "$(window_row 11 "стоят   только   равенства  (введены  все  искусственные и")"
    "$(window_row 11 "свободные перемнные).")"
    "$(window_row 6 "")"
    "$(window_row 27 "Выберите, что вы желаете:")"
    "$(window_row 6 "")"
    "$(window_row 17 "Решать задачу линейного программирования")"
    "$(window_row 6 "")"
    "$(window_row 17 "     Почитать краткую теорию метода")"
    "$(window_row 17 "          Узнать о программе")"
    "$(window_row 17 "          Выйти из программы")"
    "$(window_row 6 "")"
    "▒▒▒▒╚════════════════════════════════════════════════════════════════════╝▒▒▒▒▒▒"
    "$desktop"
    "$desktop"
    "$menu_hint"
)
items=("Решать задачу линейного программирования" "Почитать краткую теорию метода"
    "Узнать о программе" "Выйти из программы")
item_rows=(16 18 19 20)

# current_item: the index of the item shown in other colours than the window around it, or
# -1 unless exactly one is.
current_item() {
    local i found=-1 count=0 window
    window=$(style_of 13 '║')
    for i in 0 1 2 3; do
        if [ "$(style_of "${item_rows[$i]}" "${items[$i]}")" != "$window" ]; then
            found=$i
            count=$((count + 1))
        fi
    done
    [ "$count" = 1 ] && echo "$found" || echo -1
}
is_current() { [ "$(current_item)" = "$1" ]; }
expect_current() {
    wait_until "item $1 to be current (it is $(current_item))" is_current "$1"
    expect_style "${item_rows[$1]}" "${items[$1]}" 0x30
}
start_program() {
    start_shell
    tm send-keys "cd $dir && $tabulon; echo rc=\$?" Enter
    expect_rows 1 1 80 "${main_screen[@]}"
}
expect_end() {
    wait_for '^rc=0$'
    screen_text | grep -q '^SHELL-READY$' || fail "the shell's screen did not come back"
    on_screen '▒' && fail "the program's screen is still there"
}

make_workdir EXAMPLE.DAT
dir=$workdir

# The whole screen, row by row, and its colours.
start_program
expect_current 0
expect_style 1 "Zun" 0xA0
expect_style 2 "▒▒▒▒" 0x02
expect_style 4 "╔═══" 0x1F
expect_style 5 "РЕШЕНИЕ ЗАДАЧ" 0x1E
expect_style 9 "Программа  работает" 0x1E
expect_style 14 "Выберите, что вы желаете:" 0x1D
expect_style 18 "Почитать краткую теорию метода" 0x1F
expect_style 25 "Esc" 0xF4
expect_style 25 " - выход" 0xF0
tm send-keys Escape
expect_end

# Item 2: the theory; item 3: about the program. Each comes back to the same item.
start_program
tm send-keys Down
expect_current 1
tm send-keys Enter
wait_text '╔═════════════════ Краткое описание метода ══════════════════╗'
wait_text '║  ЗАДАЧА'
expect_style 3 " Краткое описание метода " 0x2F
expect_style 5 "ЗАДАЧА" 0x2E
tm send-keys Escape
expect_rows 1 1 80 "${main_screen[@]}"
expect_current 1
tm send-keys Down
expect_current 2
tm send-keys Enter
wait_text '╔═══════════════════════ О Программе ════════════════════════╗'
wait_text '║  О ПРОГРАММЕ'
tm send-keys Escape
expect_rows 1 1 80 "${main_screen[@]}"
expect_current 2

# F1: the help of the main menu, over the menu; Esc puts the menu back as it was.
tm send-keys F1
wait_text ' Помощь '
wait_text 'Пункты главного меню'
wait_text 'TABULON решает задачи линейного программирования'
tm send-keys Escape
expect_rows 1 1 80 "${main_screen[@]}"
expect_current 2
tm send-keys Escape
expect_end

# The fourth item, reached with Up from the first, ends the program.
start_program
tm send-keys Up
expect_current 3
tm send-keys Enter
expect_end
echo "ok"
