// The bar menu: a fixed set of rectangular items placed freely inside the console's current
// text window, one of them current and highlighted. Exec moves between items with the cursor
// keys (Up, Down, Left, Right go to the nearest aligned item), and returns on Esc, Enter, or a
// key the caller enabled through the key masks. Item positions are relative to the text window
// current when the menu was built; the highlight stays on after Exec and goes with the menu.
#pragma once

#include <cstdint>

#include "vlwm/screen.h"

namespace vlwm {

// One item: its rectangle (top-left cell relative to the text window) and its comment.
struct ME {
    std::uint8_t x, y;
    std::uint8_t dx, dy;
    const char* comment;
};

// Key-mask bits; the same layout in keys, c_keys, a_keys and s_keys.
enum : std::uint32_t {
    kMaskFunction = 0x00000FFF,  // F1–F12, tested as one group
    kMaskOther = 0x00001000,     // any key without a bit of its own
    kMaskHome = 0x00002000,
    kMaskEnd = 0x00004000,
    kMaskPgUp = 0x00008000,
    kMaskPgDn = 0x00010000,
    kMaskIns = 0x00020000,
    kMaskDel = 0x00040000,
    kMaskUp = 0x00080000,
    kMaskDown = 0x00100000,
    kMaskLeft = 0x00200000,
    kMaskRight = 0x00400000,
    kMaskTab = 0x08000000,
    kMaskGreyPlus = 0x10000000,
    kMaskGreyMinus = 0x20000000,
    // Leave-the-menu bits, read from `keys` whatever modifiers are held.
    kLeaveUp = 0x00800000,
    kLeaveDown = 0x01000000,
    kLeaveLeft = 0x02000000,
    kLeaveRight = 0x04000000,
};

// Results of VLMENU::Exec.
enum : std::uint8_t {
    kMenuEsc = 0,
    kMenuEnter = 1,
    kMenuKey = 2,  // a key enabled in the active mask; the monitor holds it (Kbd)
    kMenuLeaveLeft = 3,
    kMenuLeaveRight = 4,
    kMenuLeaveUp = 5,
    kMenuLeaveDown = 6,
};

class VLMENU {
  public:
    ME* m;                       // the items (owned)
    std::uint8_t nm;             // number of items
    std::uint8_t current;        // the current item; while adding, the slot the next goes to
    std::uint8_t type;           // not read by the menu
    std::uint8_t curattr;        // attribute of the highlighted item
    const std::uint8_t* colors;  // zero-terminated colours of a colour-cycling highlight
    std::uint8_t wait;           // tick divider of such a highlight
    std::int16_t hand;           // its element in the active colour group, −1 for none
    std::uint8_t commattr;       // attribute of the comment field; 0: comments not shown
    char* comm;                  // the comment pool (owned)
    char* lcomm;                 // next free byte of the pool
    std::uint8_t commx, commy;   // screen cell where comments are written
    std::uint32_t keys;          // mask without Shift, Ctrl, Alt; also the leave bits
    std::uint32_t c_keys;        // mask while Ctrl is held
    std::uint32_t a_keys;        // mask while Alt is held
    std::uint32_t s_keys;        // mask while Shift is held
    VideoText* it;               // cells under the highlighted item, while highlighted
    void (*cur)(VLMENU* menu);   // shows the current item and reads one key

    // `n` items; a pool of `nc` bytes for copies of the comments (0: the callers' pointers are
    // kept). A menu whose items cannot be allocated has no items and returns Esc from Exec.
    VLMENU(std::uint8_t n, std::uint16_t nc);
    ~VLMENU();
    VLMENU(const VLMENU&) = delete;
    VLMENU& operator=(const VLMENU&) = delete;

    void Color(std::uint8_t ca) { curattr = ca; }
    void CurrentShow(void (*show)(VLMENU*)) { cur = show; }
    std::uint8_t Current() const { return current; }

    // Key masks and the comment field; nothing is enabled until they are set.
    void Keys(std::uint32_t mask) { keys = mask; }
    void CtrlKeys(std::uint32_t mask) { c_keys = mask; }
    void AltKeys(std::uint32_t mask) { a_keys = mask; }
    void ShiftKeys(std::uint32_t mask) { s_keys = mask; }
    // Comments of the current item are written at screen cell (x, y) in `attr` (0: off).
    void Comments(std::uint8_t attr, std::uint8_t x, std::uint8_t y) {
        commattr = attr;
        commx = x;
        commy = y;
    }

    // A one-row item as wide as its text.
    void Item(std::uint8_t ix, std::uint8_t iy, const char* l, const char* c);
    // Draws `text` (on the middle row of a tall item) and registers the item.
    void Item(std::uint8_t x, std::uint8_t y, std::uint8_t dx, std::uint8_t dy, const char* text,
              const char* comment);
    // Registers an item without drawing anything.
    void Item(std::uint8_t x, std::uint8_t y, std::uint8_t dx, std::uint8_t dy,
              const char* comment);

    // Save / put back the cells of the current item's rectangle.
    void Store();
    void Restore();
    // The nearest item from the current one in the direction of kUp, kDown, kLeft or kRight,
    // aligned by exactly equal column (or row); −1 when there is none.
    std::int16_t LookFor(std::int16_t direction) const;
    // 1 when `mask` is enabled in the mask that the held Shift, Ctrl or Alt selects.
    int TestKey(std::uint32_t mask) const;
    // Runs the menu until a key ends the choice; returns one of the kMenu… codes.
    std::uint8_t Exec();

  private:
    // Screen cell of the item's top-left corner.
    int ScreenX(const ME& e) const { return T.winleft + e.x - 1; }
    int ScreenY(const ME& e) const { return T.wintop + e.y - 1; }
    int CommentWidth() const;

    char* pool_end_;  // one past the comment pool
};

// The default show callback: colours the current item with `curattr`, then waits for a key
// through the monitor.
void Attr(VLMENU* menu);

}  // namespace vlwm
