// tabulon: the interactive program on the terminal.
#include "app/lp_sinks.h"
#include "app/program.h"
#include "host/terminal/terminal_session.h"

int main(int argc, char** argv) {
    host::TerminalSession session;
    InstallLpSinks();
    return RunTabulon(argc, argv);
}
