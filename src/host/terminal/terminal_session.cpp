#include "host/terminal/terminal_session.h"

#include <cstdio>
#include <cstdlib>

#include "host/machine.h"

extern char* program_invocation_short_name;

namespace host {

TerminalSession::TerminalSession(const terminal::TerminalOptions& options) {
    std::string error;
    backend_ = terminal::TerminalBackend::open(error, options);
    if (!backend_) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
        std::exit(1);
    }
    boot(*backend_, backend_->rows());
}

TerminalSession::~TerminalSession() {
    if (backend_) backend_->close();
}

}  // namespace host
