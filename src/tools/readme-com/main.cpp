// README.COM: the outside viewer. Shows the file named by its single argument in a
// full-screen window with the program's text viewer and keys, and returns on Esc.
#include <cstdio>
#include <string>

#include "host/cp866.h"
#include "host/terminal/terminal_session.h"
#include "vlwm/vlwm.h"

using namespace vlwm;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: README.COM FILE\n");
        return 2;
    }
    host::TerminalSession session;
    StartMonitor();
    SetBackGround(16);
    {
        CursorHidden hidden;
        VLWIN w(0x1F);
        w.Open(0, 0);
        // The name arrives as a host path (UTF-8); the screen shows CP866.
        std::string title = " " + cp866::from_utf8(argv[1]) + " ";
        w.PutTitle(title.c_str());
        w.PutTitle(8, 0, " Esc, \x19\x18, PgUp, PgDn, Home, End ");
        TextShow(argv[1], nullptr);
    }
    FinishMonitor();
    return 0;
}
