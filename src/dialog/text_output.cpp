// Text output of the dialog layer: centred lines, padded strings, attribute runs.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "dialog/window.h"
#include "host/console.h"
#include "host/machine.h"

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

// The dialog layer's padded string: never cut, padded to the field width.
void PutString(const char* text, int x, int y, int width, int attr) {
    const int len = text ? static_cast<int>(std::strlen(text)) : 0;
    const int k = std::max(width, len);
    if (k <= 0) return;
    std::vector<host::Cell> cells;
    resize_or_memerr(cells, std::size_t(k) + 1, "PutString().");
    for (int i = 0; i < k; ++i)
        cells[i] = {i < len ? static_cast<std::uint8_t>(text[i]) : std::uint8_t(' '),
                    static_cast<std::uint8_t>(attr)};
    console::puttext(x, y, x + k - 1, y, cells.data());
}

// Attribute runs written straight into the text page, 80 cells to a row.
namespace {

void set_attr(int offset, int attr) {
    if (offset < 0 || offset >= host::kColumns * host::screen_rows()) return;
    host::video_page()[offset].attr = static_cast<std::uint8_t>(attr);
}

}  // namespace

void chattr(int x1, int y1, int x2, int y2, int attr) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) set_attr((y - 1) * 80 + x - 1, attr);
}

void chattrline(int x, int y, int n, int attr) {
    for (int i = 0; i < n; ++i) set_attr((y - 1) * 80 + x - 1 + i, attr);
}

}  // namespace dialog
