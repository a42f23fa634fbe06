#include "vlwm/menu.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "host/console.h"
#include "vlwm/monitor.h"
#include "vlwm/putstring.h"

namespace vlwm {

namespace {
const std::uint8_t kCyclingColors[] = {12, 13, 14, 15, 11, 10, 7, 3, 2, 9, 8, 4, 6, 5, 0};

// Switches the percent mode off for a scope: menu cells are absolute once computed.
class CellsMode {
  public:
    CellsMode() : saved_(ScreenPer) { ScreenPer = 0; }
    ~CellsMode() { ScreenPer = saved_; }

  private:
    std::uint8_t saved_;
};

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
    CellsMode cells;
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
    CellsMode cells;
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

std::uint8_t VLMENU::Exec() {
    if (nm == 0) return kMenuEsc;
    const int width = commattr ? CommentWidth() : 0;
    int shown = current;
    if (!it) Store();
    // The comment of the item the menu starts on is shown too, not only after a move.
    bool comment_due = commattr != 0;

    for (;;) {
        {
            CellsMode cells;
            if (current != shown) {
                const std::uint8_t next = current;
                current = static_cast<std::uint8_t>(shown);
                Restore();
                current = next;
                Store();
                shown = current;
                comment_due = commattr != 0;
            }
            if (comment_due)
                PutString(m[current].comment, commx, commy, static_cast<std::int16_t>(width),
                          commattr);
            comment_due = false;
            cur(this);
        }

        const std::uint8_t last = static_cast<std::uint8_t>(nm - 1);
        const std::uint8_t previous = current == 0 ? last : static_cast<std::uint8_t>(current - 1);
        const std::uint8_t following = current == last ? 0 : static_cast<std::uint8_t>(current + 1);
        std::uint8_t key = Kbd.scan;
        if (wants_free_key(key) && Kbd.ascii != 0) key = 0;  // handled as any other key

        // A move along a direction: the nearest aligned item, else leave or step by index.
        auto move = [&](std::uint8_t direction, std::uint32_t leave, std::uint8_t result,
                        std::uint8_t by_index) -> int {
            const std::int16_t found = LookFor(direction);
            if (found >= 0) {
                current = static_cast<std::uint8_t>(found);
            } else if (keys & leave) {
                return result;
            } else {
                current = by_index;
            }
            return -1;
        };

        int result = -1;
        switch (key) {
            case kEsc:
                return kMenuEsc;
            case kEnter:
                return kMenuEnter;
            case kTab:
                if (TestKey(kMaskTab)) return kMenuKey;
                if (current == last && (keys & kLeaveDown)) return kMenuLeaveDown;
                current = following;
                break;
            case kUp:
                if (TestKey(kMaskUp)) return kMenuKey;
                result = move(kUp, kLeaveUp, kMenuLeaveUp, previous);
                break;
            case kDown:
                if (TestKey(kMaskDown)) return kMenuKey;
                result = move(kDown, kLeaveDown, kMenuLeaveDown, following);
                break;
            case kLeft:
                if (TestKey(kMaskLeft)) return kMenuKey;
                result = move(kLeft, kLeaveLeft, kMenuLeaveLeft, previous);
                break;
            case kRight:
                if (TestKey(kMaskRight)) return kMenuKey;
                result = move(kRight, kLeaveRight, kMenuLeaveRight, following);
                break;
            case kHome:
                if (TestKey(kMaskHome)) return kMenuKey;
                current = 0;
                break;
            case kEnd:
                if (TestKey(kMaskEnd)) return kMenuKey;
                current = last;
                break;
            case kPgUp:
                if (TestKey(kMaskPgUp)) return kMenuKey;
                break;
            case kPgDn:
                if (TestKey(kMaskPgDn)) return kMenuKey;
                break;
            case kIns:
                if (TestKey(kMaskIns)) return kMenuKey;
                break;
            case kDel:
                if (TestKey(kMaskDel)) return kMenuKey;
                break;
            case kGreyMinus:
                if (TestKey(kMaskGreyMinus)) return kMenuKey;
                break;
            case kGreyPlus:
                if (TestKey(kMaskGreyPlus)) return kMenuKey;
                break;
            default:
                if (TestKey(kMaskOther)) return kMenuKey;
                if (is_function_key(Kbd.scan) && TestKey(kMaskFunction)) return kMenuKey;
                break;
        }
        if (result >= 0) return static_cast<std::uint8_t>(result);
    }
}

void Attr(VLMENU* menu) {
    if (menu->nm == 0) return;
    CellsMode cells;
    const ME& e = menu->m[menu->current];
    Att(static_cast<std::uint8_t>(T.winleft + e.x - 1),
        static_cast<std::uint8_t>(T.wintop + e.y - 1), e.dx, e.dy, menu->curattr);
    Kbd.Wait(0);
}

}  // namespace vlwm
