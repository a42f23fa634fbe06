#include "vlwm/menu.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "host/console.h"
#include "vlwm/monitor.h"
#include "vlwm/putstring.h"
#include "vlwm/window.h"

namespace vlwm {

namespace {
const std::uint8_t kCyclingColors[] = {12, 13, 14, 15, 11, 10, 7, 3, 2, 9, 8, 4, 6, 5, 0};

// Keys whose own handling needs a key without a character: with NumLock on, the keypad gives
// a digit and the key counts as any other key.
bool wants_free_key(std::uint8_t scan) {
    switch (scan) {
        case kUp:
        case kDown:
        case kLeft:
        case kRight:
        case kHome:
        case kEnd:
        case kPgUp:
        case kPgDn:
        case kIns:
        case kDel:
            return true;
        default:
            return false;
    }
}

bool is_function_key(std::uint8_t scan) {
    return (scan >= kF1 && scan <= kF10) || scan == kF11 || scan == kF12;
}
}  // namespace

VLMENU::VLMENU(std::uint8_t n, std::uint16_t nc)
    : m(n ? new (std::nothrow) ME[n]{} : nullptr),
      nm(m ? n : 0),
      current(0),
      type(0),
      curattr(0),
      colors(kCyclingColors),
      wait(2),
      hand(-1),
      commattr(0),
      comm(nc ? new (std::nothrow) char[nc] : nullptr),
      lcomm(comm),
      commx(0),
      commy(0),
      keys(0),
      c_keys(0),
      a_keys(0),
      s_keys(0),
      it(nullptr),
      cur(Attr),
      pool_end_(comm ? comm + nc : nullptr) {
    console::gettextinfo(&T);
}

VLMENU::~VLMENU() {
    if (it) Restore();
    delete[] m;
    delete[] comm;
}

void VLMENU::Item(std::uint8_t ix, std::uint8_t iy, const char* l, const char* c) {
    const std::size_t length = l ? std::strlen(l) : 0;
    Item(ix, iy, static_cast<std::uint8_t>(length > 255 ? 255 : length), 1, l, c);
}

void VLMENU::Item(std::uint8_t x, std::uint8_t y, std::uint8_t dx, std::uint8_t dy,
                  const char* text, const char* comment) {
    const int row = dy >= 3 ? y + dy / 2 : y;
    const std::size_t length = text ? std::strlen(text) : 0;
    PutString(text, static_cast<std::uint8_t>(T.winleft + x - 1),
              static_cast<std::uint8_t>(T.wintop + row - 1),
              static_cast<std::int16_t>(length > 32767 ? 32767 : length), T.attribute);
    Item(x, y, dx, dy, comment);
}

void VLMENU::Item(std::uint8_t x, std::uint8_t y, std::uint8_t dx, std::uint8_t dy,
                  const char* comment) {
    if (nm == 0) return;
    if (ScreenPer != 0) {
        x = static_cast<std::uint8_t>(PercentOf(T.screenwidth, x));
        y = static_cast<std::uint8_t>(PercentOf(T.screenheight, y));
    }
    if (ScreenPer >= 2) {
        dx = static_cast<std::uint8_t>(PercentOf(T.screenwidth, dx));
        dy = static_cast<std::uint8_t>(PercentOf(T.screenheight, dy));
    }
    ME& e = m[current];
    e.x = x;
    e.y = y;
    e.dx = dx;
    e.dy = dy;
    e.comment = comment;
    // A copy in the pool when it fits; otherwise the caller's text, as without a pool.
    if (comment && comm) {
        const std::size_t bytes = std::strlen(comment) + 1;
        if (static_cast<std::size_t>(pool_end_ - lcomm) >= bytes) {
            std::memcpy(lcomm, comment, bytes);
            e.comment = lcomm;
            lcomm += bytes;
        }
    }
    current = static_cast<std::uint8_t>(current + 1 == nm ? 0 : current + 1);
}

void VLMENU::Store() {
    if (nm == 0) return;
    PercentModeOff cells;
    const ME& e = m[current];
    delete[] it;
    it = new (std::nothrow) VideoText[e.dx * e.dy];
    if (it)
        GetText(static_cast<std::uint8_t>(ScreenX(e)), static_cast<std::uint8_t>(ScreenY(e)), e.dx,
                e.dy, it);
}

void VLMENU::Restore() {
    if (ActiveColorGo && hand >= 0) ActiveColorGo->Off(hand);
    if (!it || nm == 0) return;
    PercentModeOff cells;
    const ME& e = m[current];
    PutText(static_cast<std::uint8_t>(ScreenX(e)), static_cast<std::uint8_t>(ScreenY(e)), e.dx,
            e.dy, it);
    delete[] it;
    it = nullptr;
}

std::int16_t VLMENU::LookFor(std::int16_t direction) const {
    if (nm == 0) return -1;
    const ME& c = m[current];
    int best = -1;
    for (int i = 0; i < nm; ++i) {
        const ME& e = m[i];
        bool candidate = false, nearer = false;
        switch (direction) {
            case kUp:
                candidate = e.x == c.x && e.y < c.y;
                nearer = best < 0 || e.y > m[best].y;
                break;
            case kDown:
                candidate = e.x == c.x && e.y > c.y;
                nearer = best < 0 || e.y < m[best].y;
                break;
            case kLeft:
                candidate = e.y == c.y && e.x < c.x;
                nearer = best < 0 || e.x > m[best].x;
                break;
            case kRight:
                candidate = e.y == c.y && e.x > c.x;
                nearer = best < 0 || e.x < m[best].x;
                break;
            default:
                return -1;
        }
        if (candidate && nearer) best = i;
    }
    return static_cast<std::int16_t>(best);
}

int VLMENU::TestKey(std::uint32_t mask) const {
    const std::uint8_t held = Kbd.shift & 7;
    if (held == 0 && (keys & mask)) return 1;
    if ((held & 1) && (s_keys & mask)) return 1;
    if ((held & 2) && (c_keys & mask)) return 1;
    if ((held & 4) && (a_keys & mask)) return 1;
    return 0;
}

int VLMENU::CommentWidth() const {
    std::size_t widest = 0;
    for (int i = 0; i < nm; ++i)
        if (m[i].comment) widest = std::max(widest, std::strlen(m[i].comment));
    return static_cast<int>(widest > 32767 ? 32767 : widest);
}

namespace {

// Moves the highlight when the current item changed, shows the comment when due, and lets
// the menu's `cur` show the item and read a key.
void ShowAndRead(VLMENU& menu, int& shown, bool& comment_due, int comment_width) {
    PercentModeOff cells;
    if (menu.current != shown) {
        const std::uint8_t next = menu.current;
        menu.current = static_cast<std::uint8_t>(shown);
        menu.Restore();
        menu.current = next;
        menu.Store();
        shown = menu.current;
        comment_due = menu.commattr != 0;
    }
    if (comment_due)
        PutString(menu.m[menu.current].comment, menu.commx, menu.commy,
                  static_cast<std::int16_t>(comment_width), menu.commattr);
    comment_due = false;
    menu.cur(&menu);
}

// A move along a direction: to the nearest aligned item, else out of the menu (`result`)
// when `leave` is enabled, else to the item `by_index`. -1 while the menu goes on.
int Move(VLMENU& menu, std::uint8_t direction, std::uint32_t leave, std::uint8_t result,
         std::uint8_t by_index) {
    const std::int16_t found = menu.LookFor(direction);
    if (found >= 0) {
        menu.current = static_cast<std::uint8_t>(found);
    } else if (menu.keys & leave) {
        return result;
    } else {
        menu.current = by_index;
    }
    return -1;
}

// Keys that do nothing in the menu but end it when their mask bit is enabled.
constexpr struct {
    std::uint8_t key;
    std::uint32_t mask;
} kReportOnly[] = {{kPgUp, kMaskPgUp}, {kPgDn, kMaskPgDn},           {kIns, kMaskIns},
                   {kDel, kMaskDel},   {kGreyMinus, kMaskGreyMinus}, {kGreyPlus, kMaskGreyPlus}};

// What the key just read does: one of Exec's results, or -1 while the menu goes on (the
// current item may have moved).
int Respond(VLMENU& menu, std::uint8_t key) {
    const std::uint8_t last = static_cast<std::uint8_t>(menu.nm - 1);
    const std::uint8_t current = menu.current;
    const std::uint8_t previous = current == 0 ? last : static_cast<std::uint8_t>(current - 1);
    const std::uint8_t following = current == last ? 0 : static_cast<std::uint8_t>(current + 1);
    switch (key) {
        case kEsc:
            return kMenuEsc;
        case kEnter:
            return kMenuEnter;
        case kTab:
            if (menu.TestKey(kMaskTab)) return kMenuKey;
            if (current == last && (menu.keys & kLeaveDown)) return kMenuLeaveDown;
            menu.current = following;
            return -1;
        case kUp:
            if (menu.TestKey(kMaskUp)) return kMenuKey;
            return Move(menu, kUp, kLeaveUp, kMenuLeaveUp, previous);
        case kDown:
            if (menu.TestKey(kMaskDown)) return kMenuKey;
            return Move(menu, kDown, kLeaveDown, kMenuLeaveDown, following);
        case kLeft:
            if (menu.TestKey(kMaskLeft)) return kMenuKey;
            return Move(menu, kLeft, kLeaveLeft, kMenuLeaveLeft, previous);
        case kRight:
            if (menu.TestKey(kMaskRight)) return kMenuKey;
            return Move(menu, kRight, kLeaveRight, kMenuLeaveRight, following);
        case kHome:
            if (menu.TestKey(kMaskHome)) return kMenuKey;
            menu.current = 0;
            return -1;
        case kEnd:
            if (menu.TestKey(kMaskEnd)) return kMenuKey;
            menu.current = last;
            return -1;
        default:
            break;
    }
    for (const auto& r : kReportOnly)
        if (key == r.key) return menu.TestKey(r.mask) ? kMenuKey : -1;
    if (menu.TestKey(kMaskOther)) return kMenuKey;
    if (is_function_key(Kbd.scan) && menu.TestKey(kMaskFunction)) return kMenuKey;
    return -1;
}

}  // namespace

std::uint8_t VLMENU::Exec() {
    if (nm == 0) return kMenuEsc;
    const int width = commattr ? CommentWidth() : 0;
    int shown = current;
    if (!it) Store();
    // The comment of the item the menu starts on is shown too, not only after a move.
    bool comment_due = commattr != 0;
    for (;;) {
        ShowAndRead(*this, shown, comment_due, width);
        std::uint8_t key = Kbd.scan;
        if (wants_free_key(key) && Kbd.ascii != 0) key = 0;  // handled as any other key
        const int result = Respond(*this, key);
        if (result >= 0) return static_cast<std::uint8_t>(result);
    }
}

void Attr(VLMENU* menu) {
    if (menu->nm == 0) return;
    PercentModeOff cells;
    const ME& e = menu->m[menu->current];
    Att(static_cast<std::uint8_t>(T.winleft + e.x - 1),
        static_cast<std::uint8_t>(T.wintop + e.y - 1), e.dx, e.dy, menu->curattr);
    Kbd.Wait(0);
}

}  // namespace vlwm
