// Window records: placing them, opening them over the screen (saving what they cover),
// drawing frame, fill and shadow, and closing them again.
#include "dialog/window.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "host/console.h"
#include "host/cp866.h"
#include "host/machine.h"
#include "vlwm/window.h"

namespace dialog {

namespace {

constexpr int kHeader = 12;

// The window's rectangle grown by one cell towards its shadow, kept on the screen.
void saved_rect(const WinRec* w, int& l, int& t, int& r, int& b) {
    l = w->left;
    t = w->top;
    r = w->right;
    b = w->bottom;
    switch (w->shadow) {
        case 1:
            --l, --t;
            break;
        case 3:
            ++r, --t;
            break;
        case 7:
            --l, ++b;
            break;
        case 9:
            ++r, ++b;
            break;
        default:
            break;
    }
    console::text_info ti;
    console::gettextinfo(&ti);
    l = std::max(l, 1);
    t = std::max(t, 1);
    r = std::min(r, int(ti.screenwidth));
    b = std::min(b, int(ti.screenheight));
}

}  // namespace

WinRec* CreateWindow(std::uint8_t attr, std::uint8_t style, std::uint8_t battr, std::uint8_t shadow,
                     std::uint8_t fill, std::int16_t opendelay) {
    WinRec* w = new (std::nothrow) WinRec{attr, style, battr, shadow, fill, opendelay};
    if (!w) memerr("CreateWindow");
    return w;
}

void OpenWindow(WinRec* w) {
    console::text_info ti;
    console::gettextinfo(&ti);
    if (w->saved) error("Не закрыто окно!"_cp866, nullptr);
    int l, t, r, b;
    saved_rect(w, l, t, r, b);
    std::size_t cells = std::size_t(std::max(0, r - l + 1)) * std::max(0, b - t + 1);
    auto* block = new (std::nothrow) std::uint8_t[kHeader + 2 * cells];
    if (!block) memerr("OpenWindow");
    std::uint8_t header[kHeader] = {
        std::uint8_t(l), std::uint8_t(t), std::uint8_t(r), std::uint8_t(b),
        ti.curx,         ti.cury,         ti.attribute,    ti.currmode,
        ti.winleft,      ti.wintop,       ti.winright,     ti.winbottom,
    };
    std::memcpy(block, header, kHeader);
    if (cells) console::gettext(l, t, r, b, block + kHeader);
    w->saved = block;
    SetWindow(w);
}

void CloseWindow(WinRec* w) {
    if (!w->saved) return;
    const std::uint8_t* h = w->saved;
    console::text_info ti;
    console::gettextinfo(&ti);
    if (h[7] != ti.currmode) console::textmode(h[7]);
    if (h[2] >= h[0] && h[3] >= h[1]) console::puttext(h[0], h[1], h[2], h[3], h + kHeader);
    console::window(h[8], h[9], h[10], h[11]);
    console::textattr(h[6]);
    console::gotoxy(h[4], h[5]);
    delete[] w->saved;
    w->saved = nullptr;
}

void DropWindow(WinRec* w) {
    if (!w) return;
    CloseWindow(w);
    delete w;
}

void SetWindow(WinRec* w) {
    if (w->located != kLocated) error("SetWindow: не использована LocWindow"_cp866, nullptr);
    if (w->opendelay >= 0) {
        const int final_right = w->right, final_bottom = w->bottom;
        int sx = std::max(1, (final_right - w->left + 1) / 4);
        int sy = std::max(1, (final_bottom - w->top + 1) / 4);
        int right = w->left + 2, bottom = w->top + 2;
        while (sx || sy) {
            if (right >= final_right) right = final_right, sx = 0;
            if (bottom >= final_bottom) bottom = final_bottom, sy = 0;
            w->right = static_cast<std::int8_t>(right);
            w->bottom = static_cast<std::int8_t>(bottom);
            windown(w);
            console::delay(static_cast<unsigned>(w->opendelay));
            right += sx;
            bottom += sy;
        }
        w->right = static_cast<std::int8_t>(final_right);
        w->bottom = static_cast<std::int8_t>(final_bottom);
    }
    windown(w);
    console::window(w->left + 1, w->top + 1, w->right - 1, w->bottom - 1);
}

// Placing a window record on the screen.
void LocWindow(WinRec* w, int x, int y, int width, int height, int anchor) {
    console::text_info ti;
    console::gettextinfo(&ti);
    const int sw = ti.screenwidth, sh = ti.screenheight;
    width = std::clamp(width, 3, sw);
    height = std::clamp(height, 3, sh);
    const vlwm::CellPoint corner = vlwm::TopLeftOfAnchor(anchor, x, y, width, height);
    int left = corner.x, top = corner.y;
    // The room the window and its shadow must fit in.
    const vlwm::ShadowRoom room = vlwm::RoomForShadow(w->shadow, sw, sh);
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

// Drawing a window record: frame, fill and shadow in one pass.
namespace {

struct Lines {
    std::uint8_t horizontal, vertical, tl, tr, bl, br;
};

Lines lines_of(int style) {
    switch (style) {
        case 0:
        case 5:
            return {' ', ' ', ' ', ' ', ' ', ' '};
        case 2:
            return {0xCD, 0xBA, 0xC9, 0xBB, 0xC8, 0xBC};
        case 3:
            return {0xC4, 0xBA, 0xD6, 0xB7, 0xD3, 0xBD};
        case 4:
            return {0xCD, 0xB3, 0xD5, 0xB8, 0xD4, 0xBE};
        default:
            return {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9};
    }
}

// Darkens a strip of cells, keeping their characters.
void shade(int l, int t, int r, int b) {
    if (r < l || b < t) return;
    std::vector<host::Cell> cells;
    resize_or_memerr(cells, std::size_t(r - l + 1) * (b - t + 1), "Set / Put Window");
    if (!console::gettext(l, t, r, b, cells.data())) return;
    for (host::Cell& c : cells) c.attr = 0x08;
    console::puttext(l, t, r, b, cells.data());
}

}  // namespace

void windown(WinRec* w) {
    const int width = w->right - w->left + 1, height = w->bottom - w->top + 1;
    Lines ln = lines_of(w->style);
    w->tchar = w->bchar = ln.horizontal;
    if (w->style == 0) w->battr = w->attr;
    std::vector<host::Cell> cells;
    resize_or_memerr(cells, std::size_t(width) * height, "Set / Put Window");
    auto put = [&](int col, int row, std::uint8_t ch, std::uint8_t attr) {
        cells[std::size_t(row) * width + col] = {ch, attr};
    };
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) put(col, row, w->fill, w->attr);
    for (int col = 1; col < width - 1; ++col) {
        put(col, 0, ln.horizontal, w->battr);
        put(col, height - 1, ln.horizontal, w->battr);
    }
    for (int row = 1; row < height - 1; ++row) {
        put(0, row, ln.vertical, w->battr);
        put(width - 1, row, ln.vertical, w->battr);
    }
    put(0, 0, ln.tl, w->battr);
    put(width - 1, 0, ln.tr, w->battr);
    put(0, height - 1, ln.bl, w->battr);
    put(width - 1, height - 1, ln.br, w->battr);
    console::puttext(w->left, w->top, w->right, w->bottom, cells.data());
    const int l = w->left, t = w->top, r = w->right, b = w->bottom;
    switch (w->shadow) {
        case 9:
            shade(l + 1, b + 1, r + 1, b + 1), shade(r + 1, t + 1, r + 1, b);
            break;
        case 7:
            shade(l - 1, b + 1, r - 1, b + 1), shade(l - 1, t + 1, l - 1, b);
            break;
        case 3:
            shade(l + 1, t - 1, r + 1, t - 1), shade(r + 1, t, r + 1, b - 1);
            break;
        case 1:
            shade(l - 1, t - 1, r - 1, t - 1), shade(l - 1, t, l - 1, b - 1);
            break;
        default:
            break;
    }
    console::textattr(w->attr);
}

}  // namespace dialog
