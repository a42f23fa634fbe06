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
# The last 24 rows expected (the screen has 24 rows below the title), one per line.
visible_expected() { printf '%s\n' "${expected[@]}" | tail -n 24; }
# press KEY EXPECTED_ROW...: sends the key, waits until its rows have appeared.
press() {
    local key=$1
    shift
    expected+=("$@")
    if [ "$key" = "й" ]; then tm send-keys -l "$key"; else tm send-keys "$key"; fi
    for _ in $(seq 200); do
        [ "$(event_rows)" = "$(visible_expected)" ] && return 0
        sleep 0.05
    done
    fail "no row for $key (expected ${*}); expected rows:
$(visible_expected)"
}

press a '1E 61 00'
press Enter '1C 0D 00'
press F1 '3B 00 00'
press S-F1 '2A 00 01' '3B 00 01'
press Up '48 00 00'
press M-x '38 00 04' '2D 00 04' 'B8 00 00'
press й '10 A9 00'
press Escape '01 1B 00'

# More keys than rows: the rows scroll, the last row of the 25 is used.
scan=0x2E
for letter in c d e f g h i j k l m n o; do
    case $letter in
    c) scan=2E ;; d) scan=20 ;; e) scan=12 ;; f) scan=21 ;; g) scan=22 ;; h) scan=23 ;;
    i) scan=17 ;; j) scan=24 ;; k) scan=25 ;; l) scan=26 ;; m) scan=32 ;; n) scan=31 ;;
    o) scan=18 ;;
    esac
    press "$letter" "$scan $(printf '%02X' "'$letter") 00"
done
[ "$(screen_text | sed -n 25p)" = "18 6F 00" ] || fail "row 25 does not show the last key"
press Escape '01 1B 00'

# The title row is drawn in colour: bright white on blue (the 256-colour palette's nearest
# entries on tmux-256color, the ANSI colours on a 16-colour terminal), the event rows light
# grey on black.
title=$(tm capture-pane -p -e | head -1)
row=$(tm capture-pane -p -e | sed -n 2p)
if [ "$e2e_term" = tmux-256color ]; then
    case "$title" in *'38;5;231'*'48;5;19'* | *'48;5;19'*'38;5;231'*) ;;
    *) fail "the title row is not white on blue: $(printf '%q' "$title")" ;; esac
    case "$row" in *'38;5;248'*) ;; *) fail "an event row is not light grey: $(printf '%q' "$row")" ;; esac
else
    case "$title" in *$'\e['*) ;; *) fail "the title row has no colour" ;; esac
fi

tm send-keys Escape
wait_for '^rc=0$'
screen_text | grep -q '^SHELL-READY$' || fail "the shell's screen did not come back"
screen_text | grep -q 'Выход: Esc Esc' && fail "the program's screen is still there"
echo "ok"
