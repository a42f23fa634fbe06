#!/usr/bin/env bash
# tabulon-keys in a real terminal: each key of the check list gives its row of scan code,
# Kbd.ascii and Kbd.shift; the second Esc in a row ends the program and the shell's screen
# is back as it was.
set -u
bin=$1
. "$(dirname "$0")/tmux_lib.sh"

start_shell
tm send-keys "$bin; echo rc=\$?" Enter
wait_for 'Выход: Esc Esc'

# The event rows: every line of the screen below the title that is not empty.
event_rows() { screen_text | sed -n '2,$p' | sed '/^ *$/d'; }

expected=()
# press KEY EXPECTED_ROW...: sends the key, waits until its rows have appeared.
press() {
    local key=$1
    shift
    expected+=("$@")
    if [ "$key" = "й" ]; then tm send-keys -l "$key"; else tm send-keys "$key"; fi
    for _ in $(seq 200); do
        [ "$(event_rows | wc -l)" -ge "${#expected[@]}" ] && return 0
        sleep 0.05
    done
    fail "no row for $key (expected ${*})"
}

press a '1E 61 00'
press Enter '1C 0D 00'
press F1 '3B 00 00'
press S-F1 '2A 00 01' '3B 00 01'
press Up '48 00 00'
press M-x '38 00 04' '2D 00 04' 'B8 00 00'
press й '10 A9 00'
press Escape '01 1B 00'

got=$(event_rows)
want=$(printf '%s\n' "${expected[@]}")
[ "$got" = "$want" ] || fail "rows differ; expected:
$want"

# The title row is drawn in colour: bright white on blue.
title=$(tm capture-pane -p -e | head -1)
case "$title" in
*$'\e['*) ;;
*) fail "the title row has no colour: $title" ;;
esac

tm send-keys Escape
wait_for '^rc=0$'
screen_text | grep -q '^SHELL-READY$' || fail "the shell's screen did not come back"
screen_text | grep -q 'Выход: Esc Esc' && fail "the program's screen is still there"
echo "ok"
