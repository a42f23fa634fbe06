#include "vlwm/window.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "host/console.h"
#include "host/machine.h"

namespace vlwm {

namespace {

constexpr std::uint8_t kDoubleBorder[8] = {0xC9, 0xCD, 0xBB, 0xBA, 0xBC, 0xCD, 0xC8, 0xBA};

int screen_columns() {
    return std::min<int>(T.screenwidth, host::kColumns);
}
int screen_rows() {
    return std::min<int>(T.screenheight, host::screen_rows());
}

std::unique_ptr<VideoText[]> allocate(int cells) {
    return std::unique_ptr<VideoText[]>(new (std::nothrow) VideoText[std::max(cells, 1)]());
}

// The part of row `row` from column x on, w cells wide, that lies on the screen: its first
// column and width (0 when none of it does).
std::pair<int, int> visible_span(int x, int row, int w) {
    if (row < 1 || row > screen_rows()) return {x, 0};
    int first = std::max(x, 1), last = std::min(x + w - 1, screen_columns());
    return {first, std::max(last - first + 1, 0)};
}

// Rectangle copies that skip the cells off the screen (a shadow pushed past the edge, say);
// those cells of the buffer are left as they are.
void read_cells(int x, int y, int w, int h, VideoText* cells) {
    for (int r = 0; r < h; ++r) {
        auto [first, n] = visible_span(x, y + r, w);
        if (n > 0) GetText(first, y + r, n, 1, cells + r * w + (first - x));
    }
}

void write_cells(int x, int y, int w, int h, const VideoText* cells) {
    for (int r = 0; r < h; ++r) {
        auto [first, n] = visible_span(x, y + r, w);
        if (n > 0) PutText(first, y + r, n, 1, cells + r * w + (first - x));
    }
}

// Top-left cells of the shadow's horizontal and vertical strips.
struct ShadowStrips {
    int hx, hy, vx, vy;
};

ShadowStrips strips_of(int shadow, int left, int top, int width, int height) {
    switch (shadow) {
        case 1:
            return {left - 1, top - 1, left - 1, top - 1};
        case 3:
            return {left + 1, top - 1, left + width, top - 1};
        case 7:
            return {left - 1, top + height, left - 1, top + 1};
        default:
            return {left + 1, top + height, left + width, top + 1};
    }
}

}  // namespace

CellPoint TopLeftOfAnchor(int anchor, int x, int y, int w, int h) {
    // Keypad layout: 1 2 3 along the top, 4 5 6 through the middle, 7 8 9 along the bottom.
    const int col = (anchor - 1) % 3, row = (anchor - 1) / 3;
    if (anchor < 1 || anchor > 9) return {x, y};
    return {col == 0   ? x
            : col == 1 ? x - w / 2
                       : x - w + 1,
            row == 0   ? y
            : row == 1 ? y - h / 2
                       : y - h + 1};
}

ShadowRoom RoomForShadow(int shadow, int sw, int sh) {
    ShadowRoom room{1, sw, 1, sh};
    switch (shadow) {
        case 1:
            room.first_col = 2, room.first_row = 2;
            break;
        case 3:
            room.last_col = sw - 1, room.first_row = 2;
            break;
        case 7:
            room.first_col = 2, room.last_row = sh - 1;
            break;
        case 9:
            room.last_col = sw - 1, room.last_row = sh - 1;
            break;
        default:
            break;
    }
    return room;
}

VLWIN::VLWIN(std::uint8_t attr)
    : visual(0),
      attr_win(attr),
      attr_bor(attr),
      shadow(0),
      attr_sha(8),
      fill_char(' '),
      left(1),
      top(1),
      width(0),
      height(0),
      border{},
      tt{},
      vsha(nullptr) {
    console::gettextinfo(&T);
    tt = T;
    width = T.screenwidth;
    height = T.screenheight;
    std::memcpy(border, kDoubleBorder, sizeof border);
}

VLWIN::~VLWIN() {
    Close();
}

VLWIN::Rect VLWIN::Interior() const {
    int b = HasBorder() ? 1 : 0;
    return {left + b, top + b, width - 2 * b, height - 2 * b};
}

void VLWIN::EnterInterior() {
    Rect in = Interior();
    console::window(in.x, in.y, in.x + in.w - 1, in.y + in.h - 1);
    console::textattr(attr_win);
    console::gotoxy(1, 1);
    console::gettextinfo(&T);
}

std::unique_ptr<VideoText[]> VLWIN::GetW() const {
    Rect in = Interior();
    auto cells = allocate(in.w * in.h);
    if (cells) read_cells(in.x, in.y, in.w, in.h, cells.get());
    return cells;
}

void VLWIN::PutW(std::unique_ptr<VideoText[]> cells) const {
    Rect in = Interior();
    write_cells(in.x, in.y, in.w, in.h, cells.get());
}

std::unique_ptr<VideoText[]> VLWIN::GetB() const {
    auto cells = allocate(2 * width + 2 * (height - 2));
    if (!cells) return cells;
    VideoText* p = cells.get();
    read_cells(left, top, width, 1, p);
    read_cells(left, top + height - 1, width, 1, p + width);
    read_cells(left, top + 1, 1, height - 2, p + 2 * width);
    read_cells(left + width - 1, top + 1, 1, height - 2, p + 2 * width + (height - 2));
    return cells;
}

void VLWIN::PutB(std::unique_ptr<VideoText[]> cells) const {
    const VideoText* p = cells.get();
    write_cells(left, top, width, 1, p);
    write_cells(left, top + height - 1, width, 1, p + width);
    write_cells(left, top + 1, 1, height - 2, p + 2 * width);
    write_cells(left + width - 1, top + 1, 1, height - 2, p + 2 * width + (height - 2));
}

std::unique_ptr<VideoText[]> VLWIN::GetS() const {
    auto cells = allocate(width + height);
    if (!cells) return cells;
    ShadowStrips s = strips_of(shadow, left, top, width, height);
    read_cells(s.hx, s.hy, width, 1, cells.get());
    read_cells(s.vx, s.vy, 1, height, cells.get() + width);
    return cells;
}

void VLWIN::PutS(std::unique_ptr<VideoText[]> cells) const {
    ShadowStrips s = strips_of(shadow, left, top, width, height);
    write_cells(s.hx, s.hy, width, 1, cells.get());
    write_cells(s.vx, s.vy, 1, height, cells.get() + width);
}

void VLWIN::DarkenShadow() const {
    auto cells = GetS();
    if (!cells) return;
    for (int i = 0; i < width + height; ++i) cells[i].attr = attr_sha;
    PutS(std::move(cells));
}

void VLWIN::Build(int x, int y, int w, int h) {
    // The frame is drawn with the window's own routines on a borrowed geometry.
    struct Geometry {
        VLWIN& win;
        std::uint8_t left, top, width, height;
        ~Geometry() {
            win.left = left;
            win.top = top;
            win.width = width;
            win.height = height;
        }
    } saved{*this, left, top, width, height};
    left = static_cast<std::uint8_t>(x);
    top = static_cast<std::uint8_t>(y);
    width = static_cast<std::uint8_t>(w);
    height = static_cast<std::uint8_t>(h);

    auto inside = GetW();
    if (!inside) return;
    Rect in = Interior();
    for (int i = 0; i < in.w * in.h; ++i) inside[i] = {fill_char, attr_win};
    PutW(std::move(inside));
    visual = 1;

    if (HasBorder()) {
        auto frame = GetB();
        if (!frame) return;
        VideoText* topRow = frame.get();
        VideoText* bottomRow = topRow + w;
        VideoText* leftColumn = bottomRow + w;
        VideoText* rightColumn = leftColumn + (h - 2);
        topRow[0].sym = border[0];
        bottomRow[0].sym = border[6];
        for (int i = 1; i < w - 1; ++i) {
            topRow[i].sym = border[1];
            bottomRow[i].sym = border[5];
        }
        topRow[w - 1].sym = border[2];
        bottomRow[w - 1].sym = border[4];
        for (int i = 0; i < h - 2; ++i) {
            leftColumn[i].sym = border[7];
            rightColumn[i].sym = border[3];
        }
        for (int i = 0; i < 2 * w + 2 * (h - 2); ++i) frame[i].attr = attr_bor;
        PutB(std::move(frame));
    }
    if (shadow != 0) DarkenShadow();
}

void VLWIN::Put(std::uint8_t mode, std::int16_t delay) {
    if (width < 5 && height < 4) mode = 0;
    const int W = width, H = height;
    int cx = left, cy = top, cw = 3, ch = 3;
    int ha = 0, va = 0;  // 0: edge fixed at left/top, 1: centred, 2: edge fixed at right/bottom
    switch (mode) {
        case 1:
            break;
        case 2:
            cx = left + (W - 3) / 2, ha = 1;
            break;
        case 3:
            cx = left + W - 3, ha = 2;
            break;
        case 5:
            cx = left + (W - 3) / 2, cy = top + (H - 3) / 2, ha = 1, va = 1;
            break;
        case 7:
            cy = top + H - 3, va = 2;
            break;
        case 8:
            cx = left + (W - 3) / 2, cy = top + H - 3, ha = 1, va = 2;
            break;
        case 9:
            cx = left + W - 3, cy = top + H - 3, ha = 2, va = 2;
            break;
        default:
            cw = W, ch = H;
            break;
    }
    int sx = 2, sy = 2;
    while (sx != 0 || sy != 0) {
        cw = std::min(cw, W);
        ch = std::min(ch, H);
        Build(cx, cy, cw, ch);
        // Each frame stays on the screen for its delay (the delay shows the page first).
        if (mode != 0 && delay > 0) console::delay(static_cast<unsigned>(delay));
        if (cw == W)
            sx = 0;
        else
            cw += sx;
        if (ch == H)
            sy = 0;
        else
            ch += sy;
        // Keep the frame in the window's proportions.
        const unsigned a = static_cast<std::uint16_t>(H * cw);
        const unsigned b = static_cast<std::uint16_t>(W * ch);
        if (a < b) {
            cw = std::min<int>(b / H, W);
            if (ha == 1) cx = left + (W - cw) / 2;
            if (ha == 2) cx = left + W - cw;
            if (sy != 0) cy -= va;
        } else if (a > b) {
            ch = std::min<int>(a / W, H);
            if (va == 1) cy = top + (H - ch) / 2;
            if (va == 2) cy = top + H - ch;
            if (sx != 0) cx -= ha;
        } else {
            if (sx != 0) cx -= ha;
            if (sy != 0) cy -= va;
        }
        cy = std::max<int>(cy, top);
        cx = std::max<int>(cx, left);
    }
    EnterInterior();
}

void VLWIN::Open(std::uint8_t mode, std::int16_t delay) {
    PercentModeOff absolute;
    // Opening an open window again first gives back what it covers, so Close stays exact.
    if (buf) Close();
    buf = allocate(width * height);
    if (!buf) return;
    read_cells(left, top, width, height, buf.get());
    if (shadow != 0) {
        hsha = GetS();
        if (!hsha) {
            buf.reset();
            return;
        }
        vsha = hsha.get() + width;
    }
    Put(mode, delay);
}

void VLWIN::Close() {
    PercentModeOff absolute;
    visual = 0;
    if (hsha) {
        PutS(std::move(hsha));
        vsha = nullptr;
    }
    if (buf) {
        write_cells(left, top, width, height, buf.get());
        buf.reset();
    }
    T = tt;
    console::window(tt.winleft, tt.wintop, tt.winright, tt.winbottom);
    console::textattr(tt.attribute);
    console::gotoxy(tt.curx, tt.cury);
}

void VLWIN::Locate(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h,
                   std::uint8_t type) {
    if (ScreenPer != 0) {
        x = static_cast<std::uint8_t>(PercentOf(T.screenwidth, x));
        y = static_cast<std::uint8_t>(PercentOf(T.screenheight, y));
    }
    if (ScreenPer >= 2) {
        w = static_cast<std::uint8_t>(PercentOf(T.screenwidth, w));
        h = static_cast<std::uint8_t>(PercentOf(T.screenheight, h));
    }
    PercentModeOff absolute;
    const int sw = T.screenwidth, sh = T.screenheight;
    const int nw = std::clamp<int>(w, 3, std::max(sw, 3));
    const int nh = std::clamp<int>(h, 3, std::max(sh, 3));

    // An open window keeps the top-left part of its interior that fits the new one.
    const bool reopen = buf != nullptr;
    std::unique_ptr<VideoText[]> kept;
    int kw = 0, kh = 0;
    if (reopen) {
        int b = HasBorder() ? 1 : 0;
        kw = std::min<int>(width, nw) - 2 * b;
        kh = std::min<int>(height, nh) - 2 * b;
        kept = allocate(kw * kh);
        if (kept) read_cells(left + b, top + b, kw, kh, kept.get());
        Close();
    }

    const CellPoint corner = TopLeftOfAnchor(type, x, y, nw, nh);
    int x0 = corner.x, y0 = corner.y;

    // The room the window may take, leaving space for its shadow.
    const ShadowRoom room = RoomForShadow(shadow, sw, sh);
    x0 = std::max(x0, room.first_col);
    y0 = std::max(y0, room.first_row);
    if (x0 + nw - 1 > room.last_col) x0 = room.last_col - nw + 1;
    if (y0 + nh - 1 > room.last_row) y0 = room.last_row - nh + 1;
    // A window as large as the screen cannot leave room for its shadow: it stays on the
    // screen and the shadow's outer strip is not drawn.
    x0 = std::max(x0, 1);
    y0 = std::max(y0, 1);

    left = static_cast<std::uint8_t>(x0);
    top = static_cast<std::uint8_t>(y0);
    width = static_cast<std::uint8_t>(nw);
    height = static_cast<std::uint8_t>(nh);

    if (reopen) {
        Open(0, 0);
        if (kept && buf) {
            Rect in = Interior();
            write_cells(in.x, in.y, kw, kh, kept.get());
        }
    }
}

void VLWIN::Shadow(std::uint8_t pos, std::uint8_t attr) {
    PercentModeOff absolute;
    if (!visual) {
        shadow = pos;
        attr_sha = attr;
        return;
    }
    if (hsha) {
        PutS(std::move(hsha));
        vsha = nullptr;
    }
    shadow = pos;
    attr_sha = attr;
    if (pos == 0) return;
    hsha = GetS();
    if (!hsha) return;
    vsha = hsha.get() + width;
    DarkenShadow();
}

void VLWIN::AttrWin(std::uint8_t attr) {
    PercentModeOff absolute;
    attr_win = attr;
    if (!visual) return;
    auto cells = GetW();
    if (!cells) return;
    Rect in = Interior();
    for (int i = 0; i < in.w * in.h; ++i) cells[i].attr = attr;
    PutW(std::move(cells));
}

void VLWIN::AttrBor(std::uint8_t attr) {
    PercentModeOff absolute;
    attr_bor = attr;
    if (!visual || !HasBorder()) return;
    auto cells = GetB();
    if (!cells) return;
    for (int i = 0; i < 2 * width + 2 * (height - 2); ++i) cells[i].attr = attr;
    PutB(std::move(cells));
}

void VLWIN::FillChar(std::uint8_t c) {
    PercentModeOff absolute;
    if (!visual) {
        fill_char = c;
        return;
    }
    auto cells = GetW();
    if (!cells) return;
    Rect in = Interior();
    for (int i = 0; i < in.w * in.h; ++i)
        if (cells[i].sym == fill_char) cells[i].sym = c;
    PutW(std::move(cells));
    fill_char = c;
}

void VLWIN::Refresh(std::uint8_t c) {
    PercentModeOff absolute;
    if (c != 0) fill_char = c;
    if (!visual) return;
    auto cells = GetW();
    if (!cells) return;
    Rect in = Interior();
    for (int i = 0; i < in.w * in.h; ++i) cells[i] = {fill_char, attr_win};
    PutW(std::move(cells));
}

void VLWIN::Border(const char* chars) {
    PercentModeOff absolute;
    std::uint8_t next[8];
    std::memcpy(next, chars, sizeof next);
    if (visual) {
        if (auto frame = GetB()) {
            const int w = width, h = height;
            VideoText* topRow = frame.get();
            VideoText* bottomRow = topRow + w;
            VideoText* leftColumn = bottomRow + w;
            VideoText* rightColumn = leftColumn + (h - 2);
            auto replace = [](VideoText& cell, std::uint8_t from, std::uint8_t to) {
                if (cell.sym == from) cell.sym = to;
            };
            topRow[0].sym = next[0];
            topRow[w - 1].sym = next[2];
            bottomRow[w - 1].sym = next[4];
            bottomRow[0].sym = next[6];
            for (int i = 1; i < w - 1; ++i) {
                replace(topRow[i], border[1], next[1]);
                replace(bottomRow[i], border[5], next[5]);
            }
            for (int i = 0; i < h - 2; ++i) {
                replace(rightColumn[i], border[3], next[3]);
                replace(leftColumn[i], border[7], next[7]);
            }
            PutB(std::move(frame));
        }
    }
    std::memcpy(border, next, sizeof border);
    if (visual) EnterInterior();
}

void VLWIN::PutTitle(std::uint8_t pos, std::uint8_t attr, const char* text) {
    if (!visual || text == nullptr) return;
    PercentModeOff absolute;
    const int len = static_cast<int>(std::min<std::size_t>(std::strlen(text), width - 2));
    const int bottom = top + height - 1;
    const int centred = left + (width - len) / 2;
    const int right_aligned = left + width - len - 1;
    int x, y;
    switch (pos) {
        case 1:
            x = left + 1, y = top;
            break;
        case 3:
            x = right_aligned, y = top;
            break;
        case 7:
            x = left + 1, y = bottom;
            break;
        case 8:
            x = centred, y = bottom;
            break;
        case 9:
            x = right_aligned, y = bottom;
            break;
        default:
            x = centred, y = top;
            break;
    }
    if (attr == 0) attr = attr_bor;
    auto cells = allocate(len);
    if (!cells || len == 0) return;
    read_cells(x, y, len, 1, cells.get());
    for (int i = 0; i < len; ++i) {
        auto c = static_cast<std::uint8_t>(text[i]);
        if (c != 0x14) cells[i] = {c, attr};  // 14h lets the cell under it show through
    }
    write_cells(x, y, len, 1, cells.get());
}

void VLWIN::PutTitle(const char* text) {
    PutTitle(2, attr_bor, text);
}

}  // namespace vlwm
