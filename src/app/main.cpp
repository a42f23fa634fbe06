// tabulon: the interactive program on the terminal.
#include <cstdio>

#include "app/command_line.h"
#include "app/lp_sinks.h"
#include "app/program.h"
#include "host/terminal/terminal_session.h"

namespace {

// The desktop's bottom row (row 24 of 25, above the hint line) holds only its texture or a
// shadow on every screen of the program: a terminal of 24 lines leaves it out.
constexpr int kDesktopBottomRow = 23;

}  // namespace

int main(int argc, char** argv) {
    const int status = CheckCommandLine(argc, argv, stdout, stderr);
    if (status >= 0) return status;
    host::TerminalSession session({.spare_row = kDesktopBottomRow, .wait_for_size = true});
    InstallLpSinks();
    return RunTabulon(argc, argv);
}
