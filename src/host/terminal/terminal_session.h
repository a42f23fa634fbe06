// The program entry's side of the terminal: one object in main() that takes the terminal,
// boots the machine on it with the most rows the terminal can show (50, 43 or 25) and gives
// the terminal back when it goes out of scope.
//
//     int main() {
//         host::TerminalSession session;  // too small (unless waited for): message, status 1
//         ...                              // the program, on the machine
//     }
#pragma once

#include <memory>

#include "host/terminal/terminal_backend.h"

namespace host {

class TerminalSession {
  public:
    // Takes the terminal and boots the machine; when that is impossible (no terminal, one
    // too small and not waited for, an unknown terminal type) writes why on standard error
    // and ends the process with exit status 1.
    explicit TerminalSession(const terminal::TerminalOptions& options = {});
    // Shuts the machine down, gives the terminal back, writes the held output.
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    terminal::TerminalBackend& backend() { return *backend_; }

  private:
    std::unique_ptr<terminal::TerminalBackend> backend_;
};

}  // namespace host
