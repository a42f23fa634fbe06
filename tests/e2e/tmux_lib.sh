# Shared by the end-to-end tests: a private tmux server (its own socket, no user config)
# with one 80x25 pane running a plain shell, and helpers to wait for what the pane shows.
# Sourced by the tests; exits 77 (skipped) when tmux is not installed.

if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed: skipped"
    exit 77
fi

export LANG=C.UTF-8
unset LC_ALL
# A sanitizer error aborts, so the terminal is restored and the report shown.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}abort_on_error=1"

# Each shell gets a server of its own (a fresh socket), so a server that is still going away
# is never reused.
e2e_socket_base="tabulon-e2e-$$-$RANDOM"
e2e_servers=0
e2e_socket="$e2e_socket_base-0"
tm() { tmux -u -L "$e2e_socket" -f /dev/null "$@"; }
stop_servers() {
    local i
    for i in $(seq 0 "$e2e_servers"); do
        tmux -L "$e2e_socket_base-$i" kill-server >/dev/null 2>&1
    done
}
trap stop_servers EXIT

screen_text() { tm capture-pane -p; }

fail() {
    echo "FAIL: $*"
    echo "--- the pane ($(tm display -p "#{pane_width}x#{pane_height}" 2>/dev/null)) shows:"
    screen_text
    exit 1
}

# wait_for REGEX [SECONDS]: until some line of the pane matches.
wait_for() {
    local tries=$(( ${2:-10} * 20 ))
    for _ in $(seq "$tries"); do
        screen_text | grep -qE -- "$1" && return 0
        sleep 0.05
    done
    fail "waited for a line matching: $1"
}

# start_shell [COLUMNS LINES]: the pane with a plain shell that has printed SHELL-READY.
# The pane's terminal type: 256 colours where the terminfo entry is installed.
e2e_term=tmux-256color
infocmp "$e2e_term" >/dev/null 2>&1 || e2e_term=screen
start_shell() {
    tm kill-server >/dev/null 2>&1
    e2e_servers=$((e2e_servers + 1))
    e2e_socket="$e2e_socket_base-$e2e_servers"
    tm new-session -d -x "${1:-80}" -y "${2:-25}" \
        "env TERM=$e2e_term PS1='$ ' bash --norc --noprofile"
    tm set-option -g status off >/dev/null
    tm send-keys 'echo SHELL-READY' Enter
    wait_for '^SHELL-READY$'
}
