#!/usr/bin/env bash
# The terminal is given back on every way out (normal end, exit(1), abort, a crash) and lent
# to a child program and taken back: the
# shell's screen comes back, the exit status is the program's, and what the program wrote to
# standard output and standard error while its screen was up is shown afterwards as UTF-8.
set -u
probe=$1
. "$(dirname "$0")/tmux_lib.sh"

check() {
    local how=$1 status=$2
    start_shell 80 50  # room for a sanitizer's report below the command line
    tm send-keys "$probe $how; echo rc=\$?" Enter
    wait_for "PROBE-SCREEN $how"
    tm send-keys Enter
    if [ "$how" = child ]; then
        # The child has the terminal: its line is shown and it reads what is typed.
        wait_for '^CHILD-SAYS-HI$'
        screen_text | grep -q 'PROBE-SCREEN' && fail "child: the program's screen is still up"
        tm send-keys 'fine' Enter
        wait_for 'PROBE-SCREEN back'
        wait_for "PROBE-SCREEN $how"  # the whole screen came back
        tm send-keys Enter
    fi
    wait_for '^rc=[0-9]+$'
    local rc
    rc=$(screen_text | sed -n 's/^rc=\([0-9]*\)$/\1/p')
    case "$status" in
    signal) [ "$rc" -ge 128 ] || fail "$how: exit status $rc, not a signal's" ;;
    *) [ "$rc" = "$status" ] || fail "$how: exit status $rc, expected $status" ;;
    esac
    screen_text | grep -q '^SHELL-READY$' || fail "$how: the shell's screen did not come back"
    if [ "$how" = child ]; then
        screen_text | grep -q '^CHILD-READ-fine$' || fail "child: its output is not on the screen"
    fi
    screen_text | grep -q 'PROBE-SCREEN' && fail "$how: the program's screen is still there"
    screen_text | grep -q '^Сообщение: stdout$' || fail "$how: standard output was lost"
    screen_text | grep -q '^Ошибка: stderr$' || fail "$how: standard error was lost"
    # The terminal echoes typed text again.
    tm send-keys 'echo typed-back'
    wait_for 'echo typed-back$'
    tm kill-server
}

check normal 0
check exit 1
check abort signal
check segv signal
check child 0
echo "ok"
