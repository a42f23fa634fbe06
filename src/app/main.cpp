// tabulon: the interactive program on the terminal.
#include "app/program.h"
#include "host/terminal/terminal_session.h"

int main(int argc, char** argv) {
    host::TerminalSession session;
    return RunTabulon(argc, argv);
}
