// tabulon-keys: a key check on the real terminal. Every key event that Kbd.Wait(0) returns
// is shown on a row of its own as its scan code, Kbd.ascii and Kbd.shift in hexadecimal
// ("3B 00 00" for F1); the rows scroll when the screen is full. Two Esc in a row end it.
#include <cstdio>

#include "host/console.h"
#include "host/cp866.h"
#include "host/cursor_shapes.h"
#include "host/machine.h"
#include "host/terminal/terminal_session.h"
#include "vlwm/monitor.h"
#include "vlwm/screen.h"

using namespace vlwm;

namespace {

constexpr int kTitleAttr = 0x1F;  // bright white on blue
constexpr int kEventAttr = 0x07;

void draw_title() {
    console::window(1, 1, host::kColumns, 1);
    console::textattr(kTitleAttr);
    console::clrscr();
    console::cputs(
        " Проверка клавиатуры: скан-код, Kbd.ascii, Kbd.shift (hex).  Выход: Esc Esc"_cp866);
}

}  // namespace

int main() {
    host::TerminalSession session;
    StartMonitor();
    draw_title();
    console::window(1, 2, host::kColumns, T.screenheight);
    console::textattr(kEventAttr);
    console::clrscr();
    host::bios_set_cursor_shape(host::cursor_shape::kOff);  // no cursor: nothing is typed here

    bool first = true;
    int previous = -1;
    for (;;) {
        int scan = Kbd.Wait(0);
        if (scan == kEsc && previous == kEsc) break;
        char line[16];
        std::snprintf(line, sizeof line, "%s%02X %02X %02X", first ? "" : "\r\n", scan & 0xFF,
                      Kbd.ascii, Kbd.shift);
        console::cputs(line);
        first = false;
        previous = scan;
    }
    FinishMonitor();
    return 0;
}
