// Creating, opening, closing and dropping window records.
#include <algorithm>
#include <cstring>
#include <new>

#include "dialog/window.h"
#include "host/console.h"
#include "host/cp866.h"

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

}  // namespace dialog
