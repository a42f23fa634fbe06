#include "host/terminal/exit_paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/terminal/held_output.h"

namespace host::terminal {

namespace {

struct RestoreState {
    int tty_fd = -1;
    termios original{};
    char bytes[1024];
    std::size_t length = 0;
};
RestoreState restore_state;
volatile sig_atomic_t armed = 0;
void (*normal_exit_hook)() = nullptr;

int wake_pipe[2] = {-1, -1};
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};

void wake() {
    int saved = errno;
    if (wake_pipe[1] >= 0) (void)!::write(wake_pipe[1], "", 1);
    errno = saved;
}

void restore_terminal() {
    if (!armed) return;
    armed = 0;
    const RestoreState& s = restore_state;
    for (std::size_t done = 0; done < s.length;) {
        ssize_t w = ::write(s.tty_fd, s.bytes + done, s.length - done);
        if (w <= 0) {
            if (w < 0 && errno == EINTR) continue;
            break;
        }
        done += std::size_t(w);
    }
    ::tcsetattr(s.tty_fd, TCSADRAIN, &s.original);
}

// SIGINT and friends: give everything back, then the signal's own ending.
void on_ending_signal(int sig) {
    restore_terminal();
    held::release();
    ::signal(sig, SIG_DFL);
    ::raise(sig);  // blocked in this handler; delivered with the default action on return
}

struct sigaction crash_previous[NSIG];

// A crash: give everything back, then let the fault happen again under the handler that was
// there before (the default one, or a sanitizer's, which then reports it).
void on_crash(int sig, siginfo_t* info, void*) {
    restore_terminal();
    held::release();
    ::sigaction(sig, &crash_previous[sig], nullptr);
    // A fault of the instruction repeats when the handler returns; a sent signal (abort(),
    // kill) must be sent again.
    if (info == nullptr || info->si_code <= 0 || sig == SIGABRT) ::raise(sig);
}

volatile sig_atomic_t stopped_while_armed = 0;

void on_stop_signal(int sig) {
    int saved = errno;
    if (armed) {
        restore_terminal();
        stopped_while_armed = 1;
    }
    ::signal(sig, SIG_DFL);
    ::raise(sig);  // the process stops when the handler returns
    errno = saved;
}

void install(int sig, void (*handler)(int), int flags) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sa.sa_flags = flags;
    sigemptyset(&sa.sa_mask);
    ::sigaction(sig, &sa, nullptr);
}

void on_continue(int) {
    int saved = errno;
    for (int sig : kStopSignals) install(sig, on_stop_signal, SA_RESTART);
    if (stopped_while_armed) {
        stopped_while_armed = 0;
        continued = 1;
        wake();
    }
    errno = saved;
}

void on_resize(int) {
    resized = 1;
    wake();
}

void at_exit() {
    std::fflush(nullptr);
    if (armed && normal_exit_hook) normal_exit_hook();
    held::release();
}

void install_once() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    if (::pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;

    // Crash handlers get a stack of their own.
    static char alt_stack[64 * 1024];
    stack_t ss{};
    ss.ss_sp = alt_stack;
    ss.ss_size = sizeof alt_stack;
    ::sigaltstack(&ss, nullptr);

    for (int sig : kEndingSignals) {
        // A signal the parent told us to ignore (a background job's SIGINT) stays ignored.
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        if (old.sa_handler != SIG_IGN) install(sig, on_ending_signal, 0);
    }
    for (int sig : kCrashSignals) {
        struct sigaction sa {};
        sa.sa_sigaction = on_crash;
        sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, &crash_previous[sig]);
    }
    for (int sig : kStopSignals) install(sig, on_stop_signal, SA_RESTART);
    install(SIGCONT, on_continue, SA_RESTART);
    install(SIGWINCH, on_resize, SA_RESTART);
    std::atexit(at_exit);
}

}  // namespace

void arm_exit_paths(int tty_fd, const termios& original, std::string_view restore_bytes,
                    void (*normal_exit)()) {
    install_once();
    armed = 0;
    RestoreState& s = restore_state;
    s.tty_fd = tty_fd;
    s.original = original;
    s.length = restore_bytes.size() < sizeof s.bytes ? restore_bytes.size() : sizeof s.bytes;
    std::memcpy(s.bytes, restore_bytes.data(), s.length);
    normal_exit_hook = normal_exit;
    armed = 1;
}

void disarm_exit_paths() {
    armed = 0;
}

int wake_fd() {
    install_once();
    return wake_pipe[0];
}

bool take_resize_request() {
    char buf[64];
    while (wake_pipe[0] >= 0 && ::read(wake_pipe[0], buf, sizeof buf) > 0) {
    }
    bool r = resized;
    resized = 0;
    return r;
}

bool take_continue_request() {
    bool c = continued;
    continued = 0;
    return c;
}

}  // namespace host::terminal
