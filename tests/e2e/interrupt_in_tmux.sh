#!/usr/bin/env bash
# Ctrl+C ends the program through SIGINT with the terminal given back: the shell's screen is
# back, the exit status is the signal's, and the terminal echoes typed text again.
set -u
bin=$1
. "$(dirname "$0")/tmux_lib.sh"

start_shell
tm send-keys "$bin" Enter
wait_for 'Выход: Esc Esc'
tm send-keys a
wait_for '^1E 61 00$'
tm send-keys C-c
# The shell drops the rest of a command line after an interrupt: ask for the status anew.
wait_for '^\$ ?$'
tm send-keys 'echo rc=$?' Enter
wait_for '^rc=130$'
screen_text | grep -q '^SHELL-READY$' || fail "the shell's screen did not come back"
# Canonical mode and echo are back: a typed line shows as it is typed.
tm send-keys 'echo typed-back'
wait_for 'echo typed-back$'
tm send-keys Enter
wait_for '^typed-back$'
echo "ok"
