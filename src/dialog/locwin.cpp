// Placing a window record on the screen.
#include <algorithm>

#include "dialog/window.h"
#include "host/console.h"
#include "vlwm/window.h"

namespace dialog {

void LocWindow(WinRec* w, int x, int y, int width, int height, int anchor) {
    console::text_info ti;
    console::gettextinfo(&ti);
    const int sw = ti.screenwidth, sh = ti.screenheight;
    width = std::clamp(width, 3, sw);
    height = std::clamp(height, 3, sh);
    const CellPoint corner = TopLeftOfAnchor(anchor, x, y, width, height);
    int left = corner.x, top = corner.y;
    // The room the window and its shadow must fit in.
    const ShadowRoom room = RoomForShadow(w->shadow, sw, sh);
    if (left < room.first_col) left = room.first_col;
    if (top < room.first_row) top = room.first_row;
    if (left + width - 1 > room.last_col) left = room.last_col - width + 1;
    if (top + height - 1 > room.last_row) top = room.last_row - height + 1;
    // A window as large as the screen keeps the screen and lets its shadow fall outside.
    left = std::max(left, 1);
    top = std::max(top, 1);
    w->left = static_cast<std::int8_t>(left);
    w->top = static_cast<std::int8_t>(top);
    w->right = static_cast<std::int8_t>(left + width - 1);
    w->bottom = static_cast<std::int8_t>(top + height - 1);
    w->located = kLocated;
}

}  // namespace dialog
