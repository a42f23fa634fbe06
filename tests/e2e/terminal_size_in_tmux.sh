#!/usr/bin/env bash
# The terminal's size: a terminal under 80x25 gets a message and exit status 1; one that
# shrinks while the program runs shows a message until it is large enough again, and then the
# whole screen is back.
set -u
bin=$1
. "$(dirname "$0")/tmux_lib.sh"

start_shell 70 20
tm send-keys "$bin; echo rc=\$?" Enter
wait_for 'at least 80x25 is needed$'
wait_for '^rc=1$'
tm kill-server

start_shell 80 25
tm send-keys "$bin; echo rc=\$?" Enter
wait_for 'Выход: Esc Esc'
tm send-keys F1
wait_for '^3B 00 00$'
tm resize-window -x 60 -y 20
wait_for 'needs at least 80x25'
tm resize-window -x 80 -y 25
wait_for 'Выход: Esc Esc'
wait_for '^3B 00 00$'
screen_text | grep -q 'needs at least' && fail "the message stayed after the resize"
tm send-keys Escape
wait_for '^01 1B 00$'
tm send-keys Escape
wait_for '^rc=0$'
echo "ok"
