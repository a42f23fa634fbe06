// Slot positions of the file list's columns inside its window.
#include <algorithm>

#include "dialog/dirlist.h"

namespace dialog {

void MenuLock_file(MenuRec* menu, const WinRec* win) {
    const int columns = (win->right - win->left) / 13;
    const int rows = win->bottom - win->top - 1;
    if (columns <= 0 || rows <= 0) return;
    const int slots = std::min<int>(menu->count, columns * rows);
    for (int s = 0; s < slots; ++s) {
        menu->items[s].x = static_cast<std::uint8_t>(13 * (s / rows) + 1);
        menu->items[s].y = static_cast<std::uint16_t>(s % rows + 1);
    }
}

}  // namespace dialog
