// The dialog layer's padded string: never cut, padded to the field width.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dialog/window.h"
#include "host/console.h"

namespace dialog {

void PutString(const char* text, int x, int y, int width, int attr) {
    const int len = text ? static_cast<int>(std::strlen(text)) : 0;
    const int k = std::max(width, len);
    if (k <= 0) return;
    std::vector<std::uint8_t> cells;
    try {
        cells.resize(std::size_t(k + 1) * 2);
    } catch (const std::bad_alloc&) {
        memerr("PutString().");
    }
    for (int i = 0; i < k; ++i) {
        cells[2 * i] = i < len ? static_cast<std::uint8_t>(text[i]) : ' ';
        cells[2 * i + 1] = static_cast<std::uint8_t>(attr);
    }
    console::puttext(x, y, x + k - 1, y, cells.data());
}

}  // namespace dialog
