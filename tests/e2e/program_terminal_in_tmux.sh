#!/usr/bin/env bash
# The program and its terminal: one smaller than 80x24 gets a clear message (at the start,
# until it is large enough, and when it shrinks while the program runs); Ctrl+C ends the
# program, in the main menu as in the file dialog, with exit status 130 and the terminal's
# settings as they were before; in the outside viewer it ends the viewer only.
set -u
tabulon=$1
examples=$2
. "$(dirname "$0")/tmux_lib.sh"
. "$(dirname "$0")/tabulon_lib.sh"

make_workdir EXAMPLE.DAT
dir=$workdir
# The terminal's settings before and after, kept out of the program's folder.
make_workdir
state=$workdir
menu_text='Выберите, что вы желаете:'

# Too small at the start: the message until the terminal is large enough, then the program.
# (The program under a short name, so that no command line wraps in 60 columns: a wrapped one
# is reflowed when the terminal grows.)
start_shell 60 20
tm send-keys "cd $dir && T=$tabulon && clear" Enter
tm send-keys '$T; echo rc=$?' Enter
wait_text 'The terminal is 60x20.'
wait_text 'This program needs at least 80x24.'
tm resize-window -x 70 -y 22
wait_text 'The terminal is 70x22.'
tm resize-window -x 80 -y 25
wait_text "$menu_text"
on_screen 'needs at least' && fail "the message stayed after the resize"
tm send-keys Escape
wait_for '^rc=0$'
# Esc gives up waiting (a line says why), Ctrl+C as well.
start_shell 60 20
tm send-keys "cd $dir && T=$tabulon && clear" Enter
tm send-keys '$T; echo rc=$?' Enter
wait_text 'This program needs at least 80x24.'
tm send-keys Escape
wait_for '^tabulon: the terminal is 60x20, at least 80x24 is needed$'
wait_for '^rc=1$'
tm send-keys 'clear; $T; echo rc=$?' Enter
wait_text 'This program needs at least 80x24.'
tm send-keys C-c
wait_for '^\$ ?$'
tm send-keys "echo rc=\$?" Enter
wait_for '^rc=130$'

# Shrinking while the program runs: a message until the terminal is large enough again; then
# the whole screen is back.
start_shell
tm send-keys "cd $dir && $tabulon; echo rc=\$?" Enter
wait_text "$menu_text"
tm resize-window -x 79 -y 25
wait_text 'This program needs at least 80x24.'
on_screen "$menu_text" && fail "the menu is drawn on a terminal that is too small"
tm resize-window -x 80 -y 25
wait_text "$menu_text"
wait_text 'Zun                       ПРОГРАММА TABULON'
wait_text 'Esc - выход'
on_screen 'needs at least' && fail "the message stayed after the resize"
tm send-keys Escape
wait_for '^rc=0$'

# interrupt_in WHAT ARGUMENT TEXT [KEY TEXT]...: starts the program with ARGUMENT, waits for
# TEXT, presses each KEY and waits for its TEXT, then sends Ctrl+C and checks the shell and the
# terminal.
interrupt_in() {
    local what=$1 argument=$2
    shift 2
    start_shell
    rm -f "$state"/stty.*
    tm send-keys "stty -g >$state/stty.before; cd $dir && $tabulon $argument; echo rc=\$?" Enter
    wait_text "$1"
    shift
    while [ $# -ge 2 ]; do
        tm send-keys "$1"
        wait_text "$2"
        shift 2
    done
    tm send-keys C-c
    wait_for '^\$ ?$'
    # The shell drops the rest of a command line after an interrupt: ask for the status anew.
    tm send-keys "echo rc=\$?; stty -g >$state/stty.after" Enter
    wait_for '^rc=130$'
    screen_text | grep -q '^SHELL-READY$' || fail "$what: the shell's screen did not come back"
    on_screen '▒' && fail "$what: the program's screen is still there"
    wait_until "$what: the terminal settings after the program" test -s "$state/stty.after"
    cmp -s "$state/stty.before" "$state/stty.after" ||
        fail "$what: the terminal settings differ: $(cat "$state/stty.before") / $(cat "$state/stty.after")"
    # Canonical mode and echo are back: a typed line shows as it is typed.
    tm send-keys 'echo typed-back'
    wait_for 'echo typed-back$'
    tm send-keys Enter
    wait_for '^typed-back$'
}
interrupt_in "main menu" "" "$menu_text"
interrupt_in "file dialog" "" "$menu_text" Enter "example  dat"
interrupt_in "results viewer" EXAMPLE.DAT " Результаты вычислений "
interrupt_in "help window" "" "$menu_text" F1 "Пункты главного меню"
# Ctrl+C in the outside viewer ends the viewer alone: the dialog comes back and goes on, and
# the program later ends normally with the terminal as it was. (A folder of its own: Home and
# Down then lead to the example, the only file.)
make_workdir EXAMPLE.DAT
dir=$workdir
rm -f "$state"/stty.*
start_shell
tm send-keys "stty -g >$state/stty.before; cd $dir && $tabulon; echo rc=\$?; stty -g >$state/stty.after" Enter
wait_text "$menu_text"
tm send-keys Enter
wait_text 'example  dat'
tm send-keys Home Down
wait_text 'Выберите файл'
tm send-keys F3
wait_text '║; two constraints, four variables'
tm send-keys C-c
wait_gone '║; two constraints, four variables'
wait_text 'Выберите файл'
wait_text 'example  dat'
tm send-keys Escape
wait_text "$menu_text"
wait_gone 'Выберите файл'
tm send-keys Escape
wait_for '^rc=0$'
wait_until "the terminal settings after the program" test -s "$state/stty.after"
cmp -s "$state/stty.before" "$state/stty.after" ||
    fail "after Ctrl+C in the viewer the terminal settings differ"
echo "ok"
