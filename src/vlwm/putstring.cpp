#include "vlwm/putstring.h"

#include "host/machine.h"

namespace vlwm {

namespace {
constexpr int kRowCells = 80;  // the row length this routine assumes
}

void PutString(const char* text, std::uint8_t x, std::uint8_t y, std::int16_t width,
               std::uint8_t attr) {
    if (width <= 0 || x < 1 || y < 1) return;
    host::Cell* page = host::video_page();
    const int page_cells = host::kColumns * host::screen_rows();
    const int start = (y - 1) * kRowCells + (x - 1);
    const char* p = text ? text : "";
    for (int k = 0; k < width && start + k < page_cells; ++k) {
        std::uint8_t ch = ' ';
        if (*p) ch = static_cast<std::uint8_t>(*p++);
        page[start + k] = host::Cell{ch, attr};
    }
    host::present_soon();
}

}  // namespace vlwm
