#!/usr/bin/env bash
# The program on terminals of other sizes and types: 80x24 shows the page without the
# desktop's bottom row, the hint line on the last line; a larger terminal shows the page
# centred on a blank surround, and a 50-row start that shrinks goes on in 25 rows; a terminal
# that cannot place the cursor is refused. And the command line's answers that need no
# screen: --help, --version, a problem file that is not there.
set -u
tabulon=$1
examples=$2
. "$(dirname "$0")/tmux_lib.sh"
. "$(dirname "$0")/tabulon_lib.sh"

make_workdir EXAMPLE.DAT
dir=$workdir
menu_text='Выберите, что вы желаете:'
title='Zun                       ПРОГРАММА TABULON                            Версия 1'
hints='       ↑,↓ - "ходить" по меню  Enter - выбрать пункт меню       Esc - выход'
desktop=$(printf '▒%.0s' $(seq 80))

# 80x24: the main menu with its hint line on line 24, the main window's bottom on line 22.
start_shell 80 24
tm send-keys "cd $dir && $tabulon; echo rc=\$?" Enter
wait_text "$menu_text"
expect_rows 1 1 80 "$title"
expect_rows 22 1 80 '▒▒▒▒╚════════════════════════════════════════════════════════════════════╝▒▒▒▒▒▒' \
    "$desktop" "$hints"
# The results viewer and the file dialog fit as well.
tm send-keys Enter
wait_text 'example  dat'
expect_rows 24 1 80 ' F1 - подсказка F3 - просмотреть файл Enter - выбрать               Esc - выход'
tm send-keys Escape
wait_gone 'example  dat'
# Growing to 25 lines brings the row back; shrinking to 24 leaves it out again.
tm resize-window -x 80 -y 25
expect_rows 22 1 80 '▒▒▒▒╚════════════════════════════════════════════════════════════════════╝▒▒▒▒▒▒' \
    "$desktop" "$desktop" "$hints"
tm resize-window -x 80 -y 24
expect_rows 23 1 80 "$desktop" "$hints"
tm send-keys Escape
wait_for '^rc=0$'

# 120x40: the 25-row page centred, 20 columns and 7 lines of blank surround.
start_shell 120 40
tm send-keys "clear; cd $dir && $tabulon; echo rc=\$?" Enter
wait_text "$menu_text"
expect_rows 8 21 80 "$title" "$desktop"
expect_rows 32 21 80 "$hints"
for r in 1 7 33 40; do [ -z "$(row $r)" ] || fail "line $r is not blank"; done
[ -z "$(cells 20 1 20)" ] || fail "the surround left of the title is not blank"
[ -z "$(cells 20 101 20)" ] || fail "the surround right of the title is not blank"
tm send-keys Escape
wait_for '^rc=0$'

# 200x60: the 50-row page, centred.
start_shell 200 60
tm send-keys "clear; cd $dir && $tabulon; echo rc=\$?" Enter
wait_text "$menu_text"
expect_rows 6 61 80 "$title" "$desktop"
[ "$(cells 54 61 2)" = "▒▒" ] || fail "the 50-row desktop does not reach line 54"
[ -z "$(row 5)" ] && [ -z "$(row 56)" ] || fail "the surround above or below is not blank"
tm send-keys Escape
wait_for '^rc=0$'

# A 50-row start that shrinks to 30 lines goes on in 25 rows, centred: from the about viewer
# the screens start again at the main menu.
start_shell 80 50
tm send-keys "clear; cd $dir && $tabulon; echo rc=\$?" Enter
wait_text "$menu_text"
expect_rows 1 1 80 "$title"
expect_rows 50 1 80 "$hints"
tm send-keys Down Down Enter
wait_text ' О Программе '
tm resize-window -x 80 -y 30
wait_text "$menu_text"
expect_rows 3 1 80 "$title" "$desktop"
expect_rows 27 1 80 "$hints"
on_screen ' О Программе ' && fail "the about viewer is still shown after the mode change"
on_screen 'needs at least' && fail "the message stayed after the mode change"
tm send-keys Enter
wait_text 'example  dat'
tm send-keys Escape
wait_gone 'example  dat'
tm send-keys Escape
wait_for '^rc=0$'

# A terminal without cursor addressing is refused; --help and --version need no terminal; a
# problem file that is not there is named on standard error and the main menu comes.
start_shell
tm send-keys "clear; TERM=dumb $tabulon; echo rc=\$?" Enter
wait_for '^rc=1$'
on_screen 'tabulon: the terminal type "dumb" cannot place the cursor' ||
    fail "TERM=dumb is not refused with its reason"
out=$("$tabulon" --help </dev/null) || fail "--help failed"
grep -q '^usage: tabulon \[PROBLEM\]' <<<"$out" || fail "--help: $out"
[ "$("$tabulon" --version </dev/null)" = "tabulon 1.0" ] || fail "--version"
tm send-keys "clear; cd $dir && $tabulon NOSUCH.DAT 2>$dir/err.txt; echo rc=\$?" Enter
wait_text "$menu_text"
tm send-keys Escape
wait_for '^rc=0$'
[ "$(cat "$dir/err.txt")" = "tabulon: NOSUCH.DAT: no such file; showing the main menu" ] ||
    fail "the missing problem file: [$(cat "$dir/err.txt")]"
echo "ok"
