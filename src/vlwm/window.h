// Framed windows: a rectangle of the screen with an optional one-cell border, an optional
// drop shadow, titles written into the border and an interior that becomes the console's
// text window while the window is open. Opening saves everything the window and its shadow
// cover (optionally growing out of a 3 × 3 frame); closing puts the screen and the console
// state of construction back. Windows are scoped objects, closed in the reverse order of
// opening.
//
// Every operation works in absolute cells whatever the percent mode; only the arguments of
// Locate follow it. A window or shadow cell that would fall off the screen is not drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "vlwm/screen.h"

namespace vlwm {

// Switches the percent-coordinate mode off for a scope and puts the previous value back.
class PercentModeOff {
  public:
    PercentModeOff() : saved_(ScreenPer) { ScreenPer = 0; }
    ~PercentModeOff() { ScreenPer = saved_; }
    PercentModeOff(const PercentModeOff&) = delete;
    PercentModeOff& operator=(const PercentModeOff&) = delete;

  private:
    std::uint8_t saved_;
};

struct CellPoint {
    int x, y;
};
// The top-left cell of a w × h window whose point (x, y) is the one `anchor` names as on a
// numeric keypad (1 top-left, 2 top centre, ..., 5 centre, ..., 9 bottom-right; others: the
// top-left corner itself).
CellPoint TopLeftOfAnchor(int anchor, int x, int y, int w, int h);

// The columns and rows a window may take so that its shadow, on side `shadow` (1 up-left,
// 3 up-right, 7 down-left, 9 down-right, others none), stays on a sw × sh screen.
struct ShadowRoom {
    int first_col, last_col, first_row, last_row;
};
ShadowRoom RoomForShadow(int shadow, int sw, int sh);

class VLWIN {
  public:
    std::uint8_t visual;     // 1 while drawn on the screen
    std::uint8_t attr_win;   // interior
    std::uint8_t attr_bor;   // border and default title attribute
    std::uint8_t shadow;     // 0 none, 1 up-left, 3 up-right, 7 down-left, 9 (or other) down-right
    std::uint8_t attr_sha;   // given to the cells under the shadow, characters kept
    std::uint8_t fill_char;  // fills the interior
    std::uint8_t left, top;  // top-left cell, border included, shadow not
    std::uint8_t width, height;
    // Top-left, top, top-right, right, bottom-right, bottom, bottom-left, left; border[0] = 0:
    // no border.
    std::uint8_t border[8];
    text_info tt;  // the console state when the object was constructed
    // While open: the screen under the window's rectangle; null when closed.
    std::unique_ptr<VideoText[]> buf;
    // While open with a shadow: the cells under the horizontal strip (`width` cells), then
    // under the vertical strip (`height` cells), which vsha points to.
    std::unique_ptr<VideoText[]> hsha;
    VideoText* vsha;

    // Whole screen, double-line border in `attr`, no shadow, space fill, closed.
    explicit VLWIN(std::uint8_t attr);
    ~VLWIN();
    VLWIN(const VLWIN&) = delete;
    VLWIN& operator=(const VLWIN&) = delete;

    // Places the window: (x, y) is the point named by `type` as on a numeric keypad (1
    // top-left, 2 top centre, ..., 5 centre, ..., 9 bottom-right). Sizes are clamped to
    // [3, screen]; the window is pushed back onto the screen, leaving room for its shadow. An
    // open window is reopened at the new place, keeping what fits of its interior.
    void Locate(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h, std::uint8_t type);
    void Shadow(std::uint8_t pos, std::uint8_t attr);
    void AttrWin(std::uint8_t attr);
    void AttrBor(std::uint8_t attr);
    // On a drawn window only cells still showing the old fill character change.
    void FillChar(std::uint8_t c);
    // Clears the interior of a drawn window with `c` (0: the fill character).
    void Refresh(std::uint8_t c = 0);
    // Eight characters; on a drawn window corners change and edge cells still showing the
    // old edge character (not titles) get the new one.
    void Border(const char* chars);
    void Border(const std::uint8_t* chars) { Border(reinterpret_cast<const char*>(chars)); }
    // Saves what the window and its shadow cover and draws it. `mode` 1, 2, 3, 5, 7, 8, 9
    // grows it from that anchor, one frame every `delay` ms; any other mode draws it at once
    // (4 and 6 after one delay).
    void Open(std::uint8_t mode = 0, std::int16_t delay = 0);
    void Close();
    // `pos` 1 top-left, 2 top centre, 3 top-right, 7/8/9 the same in the bottom border;
    // `attr` 0: the border's. Cut to width − 2 characters; a byte 14h leaves its cell as it
    // is. Nothing on a window that is not drawn.
    void PutTitle(std::uint8_t pos, std::uint8_t attr, const char* text);
    void PutTitle(const char* text);

  private:
    struct Rect {
        int x, y, w, h;
    };
    bool HasBorder() const { return border[0] != 0; }
    Rect Interior() const;
    // The interior becomes the console's text window with attr_win, cursor at (1, 1).
    void EnterInterior();
    // Draws one frame of the window at (x, y), w × h, with the window's attributes.
    void Build(int x, int y, int w, int h);
    // The opening animation.
    void Put(std::uint8_t mode, std::int16_t delay);
    // Each Get reads its cells into a new block (null when it cannot be allocated); each Put
    // writes the block back and frees it.
    std::unique_ptr<VideoText[]> GetW() const;
    void PutW(std::unique_ptr<VideoText[]> cells) const;
    // Top row, bottom row (width cells each), left column, right column (height − 2 each).
    std::unique_ptr<VideoText[]> GetB() const;
    void PutB(std::unique_ptr<VideoText[]> cells) const;
    // Horizontal strip (width cells), then vertical strip (height cells).
    std::unique_ptr<VideoText[]> GetS() const;
    void PutS(std::unique_ptr<VideoText[]> cells) const;
    void DarkenShadow() const;
};

}  // namespace vlwm
