// Giving the terminal back on every way out that skips the normal shutdown: exit() from
// anywhere (an atexit hook runs the normal shutdown), SIGINT, SIGTERM, SIGHUP and SIGQUIT
// (restore, then die of the same signal, so the parent sees the right status), and crashes,
// SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT (restore, then the signal again with its default
// action, so a core dump or a debugger still sees the original fault). A stop signal (SIGTSTP,
// SIGTTIN, SIGTTOU) gives the terminal back before the process stops; when it continues,
// `take_continue_request` tells the backend to take the screen again.
//
// The signal path uses fixed storage, write(2) and tcsetattr(3) only: it sends the bytes that
// leave full-screen mode, puts back the terminal settings from before and writes the held
// output. Crash handlers run on their own stack, so a stack overflow is restored too.
#pragma once

#include <termios.h>

#include <string_view>

namespace host::terminal {

// Arms the signal path: the terminal fd, its settings before the program took it, and the
// bytes that end full-screen mode (attributes off, normal cursor, colours and the normal
// screen back). `normal_exit` runs at exit() while armed.
void arm_exit_paths(int tty_fd, const termios& original, std::string_view restore_bytes,
                    void (*normal_exit)());
// The terminal was given back the normal way, or is lent to a child program: the signal path
// leaves it alone (held output is still written out when a signal ends the process).
void disarm_exit_paths();

// The fd that a resize or a continue after a stop makes readable; the backend polls it.
int wake_fd();
// Clears the wake fd; true when the terminal was resized (SIGWINCH) since the last call.
bool take_resize_request();
// True when the process was stopped and continued since the last call.
bool take_continue_request();

}  // namespace host::terminal
