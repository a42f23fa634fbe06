// The dialog layer's message box and its key reader. They work without the monitor: keys
// come straight from the console, and while a key is awaited an optional screen-off
// function runs after an idle time.
#pragma once

#include <cstdint>

namespace dialog {

inline constexpr std::uint16_t kScreenOffDefaultDelay = 30;
extern std::uint16_t ScreenOFFdelay;  // seconds of idle time before ScreenOFFfunc
extern char ScreenOFFstring[200];
extern void (*ScreenOFFfunc)();

// " Предупреждение! " over the lines (a null pointer after the last) and " Нажмите
// клавишу."; waits for a fresh key. Returns its first byte (0 for an extended key).
std::int16_t Warning(const char* line, ...);
// The next key's first byte (0 for an extended key, whose scan code follows), calling the
// screen-off function each time the idle time passes ScreenOFFdelay.
int wmt_getch();
// Installs the screen-off function; the text is stored spaced out for it to show.
void ScreenOFFset(std::uint16_t delay, const char* text, void (*func)());

}  // namespace dialog
