// Drawing a window record: frame, fill and shadow in one pass.
#include <new>
#include <vector>

#include "dialog/window.h"
#include "host/console.h"

namespace dialog {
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
    std::vector<std::uint8_t> cells;
    try {
        cells.resize(std::size_t(r - l + 1) * (b - t + 1) * 2);
    } catch (const std::bad_alloc&) {
        memerr("Set / Put Window");
    }
    if (!console::gettext(l, t, r, b, cells.data())) return;
    for (std::size_t i = 1; i < cells.size(); i += 2) cells[i] = 0x08;
    console::puttext(l, t, r, b, cells.data());
}

}  // namespace

void windown(WinRec* w) {
    const int width = w->right - w->left + 1, height = w->bottom - w->top + 1;
    Lines ln = lines_of(w->style);
    w->tchar = w->bchar = ln.horizontal;
    if (w->style == 0) w->battr = w->attr;
    std::vector<std::uint8_t> cells;
    try {
        cells.resize(std::size_t(width) * height * 2);
    } catch (const std::bad_alloc&) {
        memerr("Set / Put Window");
    }
    auto put = [&](int col, int row, std::uint8_t ch, std::uint8_t attr) {
        std::size_t i = (std::size_t(row) * width + col) * 2;
        cells[i] = ch;
        cells[i + 1] = attr;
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
