// Idle key reading with the screen-off hook.
#include <algorithm>
#include <cstring>

#include "dialog/message_box.h"
#include "host/console.h"
#include "host/interrupts.h"

namespace dialog {

std::uint16_t ScreenOFFdelay = kScreenOffDefaultDelay;
char ScreenOFFstring[200] = "";
void (*ScreenOFFfunc)() = nullptr;

int wmt_getch() {
    if (ScreenOFFfunc) {
        long start = console::clock_ticks();
        while (!console::kbhit()) {
            long idle_seconds = static_cast<long>((console::clock_ticks() - start) / 18.2);
            if (idle_seconds > ScreenOFFdelay) {
                ScreenOFFfunc();
                start = console::clock_ticks();
            }
            host::idle();
        }
    }
    return console::getch();
}

void ScreenOFFset(std::uint16_t delay, const char* text, void (*func)()) {
    ScreenOFFdelay = delay;
    std::size_t len = std::min<std::size_t>(std::strlen(text), 96);
    std::size_t o = 0;
    ScreenOFFstring[o++] = ' ';
    ScreenOFFstring[o++] = ' ';
    for (std::size_t i = 0; i < len; ++i) {
        ScreenOFFstring[o++] = text[i];
        ScreenOFFstring[o++] = ' ';
    }
    ScreenOFFstring[o++] = ' ';
    ScreenOFFstring[o++] = ' ';
    if (len % 2) {
        ScreenOFFstring[o++] = ' ';
        ScreenOFFstring[o++] = ' ';
    }
    ScreenOFFstring[o] = '\0';
    ScreenOFFfunc = func;
}

}  // namespace dialog
