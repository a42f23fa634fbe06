// Centred output on the cursor's row of the text window.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dialog/window.h"
#include "host/console.h"

namespace dialog {

void Ccputs(const char* text) {
    console::text_info ti;
    console::gettextinfo(&ti);
    const int width = ti.winright - ti.winleft + 1;
    const int len = static_cast<int>(std::strlen(text));
    console::gotoxy(std::max(1, (width - len) / 2 + 1), console::wherey());
    console::cputs(text);
}

void Ccprintf(const char* format, ...) {
    char buffer[100];  // longer text is cut at 99 characters
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(buffer, sizeof buffer, format, ap);
    va_end(ap);
    Ccputs(buffer);
}

}  // namespace dialog
