// The timer and keyboard monitor: while installed it owns the timer tick (clock, user hook,
// colour cycling, blanker idle count) and the keyboard vector (records each scan code byte).
// The foreground reads keys through Kbd.Wait, which keeps the Shift/Ctrl/Alt and lock states,
// runs hot keys and the blanker. Also the colour-cycling records stepped by the tick.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "host/scan_codes.h"

namespace vlwm {

// KBD::Wait returns the scan codes of the host's key table, named there.
using namespace host::keys;

class KBD {
  public:
    std::uint8_t pending;  // bit 0: a scan code arrived; bit 1: an E0h prefix arrived
    std::uint8_t shift;    // 0 Shift, 1 Ctrl, 2 Alt held; 3 CapsLock, 4 NumLock, 5 ScrollLock on
    std::uint8_t scan;     // last byte from the keyboard
    std::uint8_t ascii;    // character of the last key returned by Wait, 0 if none

    // Takes a recorded key event: 1 for a press, the Alt release, or (all ≠ 0) any byte.
    std::int16_t Test(std::int16_t all);
    // Waits for the next key event, running hot keys and the blanker; returns its scan code.
    std::int16_t Wait(std::int16_t all);
};
extern KBD Kbd;

// A scoped key binding run inside KBD::Wait; the newest binding for a key wins and a binding
// is never re-entered by its own key while its function runs.
class HotKey {
  public:
    HotKey* next;
    HotKey* prev;
    std::uint8_t flag;
    std::uint8_t state;
    std::uint8_t scan;
    void (*func)();
    std::uint8_t param[40];

    template <typename... Args>
    HotKey(std::uint8_t state_, std::uint8_t scan_, void (*func_)(), Args... args)
        : state(state_), scan(scan_), func(func_), param{} {
        static_assert((std::is_trivially_copyable_v<Args> && ...));
        static_assert((sizeof(Args) + ... + 0) <= sizeof(param));
        std::size_t offset = 0;
        ((std::memcpy(param + offset, &args, sizeof(Args)), offset += sizeof(Args)), ...);
        Link();
    }
    ~HotKey();
    HotKey(const HotKey&) = delete;
    HotKey& operator=(const HotKey&) = delete;

  private:
    void Link();
};
extern HotKey* ActiveHotKeys;

extern void (*UserTimer)();

struct ScreenOffRecord {
    const char* text1;
    const char* text2;
    const char* text3;
    std::int16_t count;  // ticks left before the blanker starts
    std::int16_t delay;  // idle time in ticks, 0 = off
    void (*func)();
};
extern ScreenOffRecord ScrOff;

// One colour-cycling path.
struct CG {
    std::uint8_t* xy;            // (column, row) pairs, owned
    std::uint8_t lx;             // bytes in xy; 0 marks a free element
    const std::uint8_t* colors;  // zero-terminated foreground colours, the caller's
    std::uint8_t lc;
    std::uint8_t curcolor;
    std::uint8_t active;
    std::uint8_t wait;
    std::uint8_t count;
    std::uint8_t oldcolor;

    // Paints the path once and moves the pattern one cell towards its start.
    void Step();
    // Calls paint(column, row) for every cell of the path, in order.
    template <typename F>
    void ForEachCell(F paint) const;
};

// A group of colour-cycling paths; one group at a time is stepped by the tick.
class ColorGo {
  public:
    CG* cg;
    std::uint8_t n;
    ColorGo* old;

    explicit ColorGo(std::uint8_t count);
    ~ColorGo();
    ColorGo(const ColorGo&) = delete;
    ColorGo& operator=(const ColorGo&) = delete;

    void Activate();
    void Deactivate();
    // Moves after (x, y): v > 0 goes along the row to column v, v < 0 along the column to
    // row −v, 0 ends the list. Returns the element's index or −1 when the group is full.
    // `y` is a byte passed as int: the last parameter before "..." must not be promoted.
    std::int16_t Insert(std::uint8_t wait, const std::uint8_t* colors, std::uint8_t x, int y, ...);
    void On(std::int16_t i);
    void OffNo(std::int16_t i);
    void Off(std::int16_t i);
    void Delete(std::int16_t i);
    void DeleteNo(std::int16_t i);
};
extern ColorGo* ActiveColorGo;

void Color1(std::uint8_t x, std::uint8_t y, std::uint8_t c);

void StartMonitor();
void FinishMonitor();
void StopTimer();
void GoTimer();
void StopMonitor();
void GoMonitor();
void GoodDisplayMode();
bool MonitorInstalled();
std::int16_t HardError(std::int16_t errval, std::int16_t ax, std::int16_t bp, std::int16_t si);
void DisplayTime(std::uint8_t x, std::uint8_t y, std::uint8_t attr);
void DisplayTimeOff();
void PutTime();
void ScreenOffSet(std::uint16_t delay, void (*func)(), const char* text1, const char* text2,
                  const char* text3);

template <typename F>
void CG::ForEachCell(F paint) const {
    int points = lx / 2;
    for (int p = 0; p + 1 < points; ++p) {
        int x = xy[2 * p], y = xy[2 * p + 1];
        int tx = xy[2 * p + 2], ty = xy[2 * p + 3];
        while (x != tx || y != ty) {
            paint(x, y);
            x += tx > x ? 1 : tx < x ? -1 : 0;
            y += ty > y ? 1 : ty < y ? -1 : 0;
        }
    }
    if (points > 0) paint(xy[lx - 2], xy[lx - 1]);
}

}  // namespace vlwm
