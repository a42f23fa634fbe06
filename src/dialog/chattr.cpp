// Attribute runs written straight into the text page, 80 cells to a row.
#include "dialog/window.h"
#include "host/machine.h"

namespace dialog {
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
