#include "vlwm/monitor.h"

#include "host/console.h"
#include "host/hard_error.h"
#include "host/interrupts.h"
#include "host/keyboard.h"
#include "host/machine.h"
#include "vlwm/screen.h"

namespace vlwm {

KBD Kbd{};
HotKey* ActiveHotKeys = nullptr;
void (*UserTimer)() = nullptr;
ScreenOffRecord ScrOff{};
ColorGo* ActiveColorGo = nullptr;

namespace {

host::InterruptHandler saved_timer = nullptr;
host::InterruptHandler saved_keyboard = nullptr;

struct ClockSettings {
    std::uint8_t x, y, attr;
    std::int16_t countdown;
    std::uint8_t phase;
} clock_settings{};

void TickHandler() {
    if (saved_timer) saved_timer();
    host::disable();
    if (clock_settings.x != 0) {
        if (clock_settings.countdown == 0)
            PutTime();
        else
            --clock_settings.countdown;
    }
    if (UserTimer) UserTimer();
    if (ActiveColorGo) {
        for (int i = 0; i < ActiveColorGo->n; ++i) {
            CG& e = ActiveColorGo->cg[i];
            if (!e.active) continue;
            if (e.count != 0) {
                --e.count;
            } else {
                e.count = e.wait;
                e.Step();
            }
        }
    }
    if (ScrOff.delay != 0 && ScrOff.count != 0) --ScrOff.count;
    host::enable();
}

void KeyboardHandler() {
    host::disable();
    Kbd.scan = host::inportb(0x60);
    Kbd.pending |= Kbd.scan == kPrefix ? 2 : 1;
    host::enable();
    if (saved_keyboard) saved_keyboard();
}

int HardErrorHook(int errval, int ax, int bp, int si) {
    return HardError(static_cast<std::int16_t>(errval), static_cast<std::int16_t>(ax),
                     static_cast<std::int16_t>(bp), static_cast<std::int16_t>(si));
}

void ReadLockStates() {
    std::uint8_t flags = host::bios().keyboard_flags;
    Kbd.shift = static_cast<std::uint8_t>(((flags & 0x40) ? 8 : 0) | ((flags & 0x20) ? 16 : 0) |
                                          ((flags & 0x10) ? 32 : 0));
}

// Hands the keyboard handler the next byte while no event is waiting to be taken.
void PollKeyboard() {
    host::poll();
    if (host::getvect(host::kKeyboardVector) != KeyboardHandler) return;
    while (!(Kbd.pending & 1) && host::deliver_keyboard_byte()) {
    }
}

}  // namespace

bool MonitorInstalled() {
    return saved_timer != nullptr;
}

void GoodDisplayMode() {
    if (static_cast<std::int8_t>(host::bios().video_mode) > 3) console::textmode(console::C80);
}

void StartMonitor() {
    GoodDisplayMode();
    console::gettextinfo(&T);
    T.screenheight = static_cast<std::uint8_t>(host::bios().rows_minus_one + 1);
    if (MonitorInstalled()) return;
    saved_timer = host::getvect(host::kTimerVector);
    saved_keyboard = host::getvect(host::kKeyboardVector);
    ReadLockStates();
    Kbd.pending = 0;
    host::disable();
    host::setvect(host::kTimerVector, TickHandler);
    host::setvect(host::kKeyboardVector, KeyboardHandler);
    host::harderr(HardErrorHook);
    host::enable();
}

void FinishMonitor() {
    if (!MonitorInstalled()) return;
    host::disable();
    host::setvect(host::kTimerVector, saved_timer);
    host::setvect(host::kKeyboardVector, saved_keyboard);
    saved_timer = nullptr;
    saved_keyboard = nullptr;
    host::enable();
}

void StopTimer() {
    if (!MonitorInstalled()) return;
    host::disable();
    host::setvect(host::kTimerVector, saved_timer);
    host::enable();
}

void GoTimer() {
    if (!MonitorInstalled()) return;
    host::disable();
    host::setvect(host::kTimerVector, TickHandler);
    host::enable();
}

void StopMonitor() {
    if (!MonitorInstalled()) return;
    host::disable();
    host::setvect(host::kTimerVector, saved_timer);
    host::setvect(host::kKeyboardVector, saved_keyboard);
    host::enable();
}

void GoMonitor() {
    if (!MonitorInstalled()) return;
    ReadLockStates();
    host::disable();
    host::setvect(host::kTimerVector, TickHandler);
    host::setvect(host::kKeyboardVector, KeyboardHandler);
    host::enable();
}

std::int16_t HardError(std::int16_t, std::int16_t, std::int16_t, std::int16_t) {
    return 0;
}

void PutTime() {
    std::uint8_t saved = ScreenPer;
    ScreenPer = 0;
    // From the tick count, without the operating system: 18.2065 ticks a second.
    long seconds = static_cast<long>(host::bios().ticks / 18.2065);
    int hours = static_cast<int>(seconds / 3600 % 24),
        minutes = static_cast<int>(seconds / 60 % 60);
    std::uint8_t sep = ' ';
    if (clock_settings.phase > 1) {
        sep = ':';
        clock_settings.phase = 0;
    }
    const std::uint8_t x = clock_settings.x, y = clock_settings.y, a = clock_settings.attr;
    PutText(x, y, a, static_cast<std::uint8_t>('0' + hours / 10));
    PutText(static_cast<std::uint8_t>(x + 1), y, a, static_cast<std::uint8_t>('0' + hours % 10));
    PutText(static_cast<std::uint8_t>(x + 2), y, a, sep);
    PutText(static_cast<std::uint8_t>(x + 3), y, a, static_cast<std::uint8_t>('0' + minutes / 10));
    PutText(static_cast<std::uint8_t>(x + 4), y, a, static_cast<std::uint8_t>('0' + minutes % 10));
    clock_settings.countdown = 10;
    ++clock_settings.phase;
    ScreenPer = saved;
}

void DisplayTime(std::uint8_t x, std::uint8_t y, std::uint8_t attr) {
    if (ScreenPer != 0) {
        x = static_cast<std::uint8_t>(PercentOf(T.screenwidth, x));
        y = static_cast<std::uint8_t>(PercentOf(T.screenheight, y));
    }
    host::disable();
    clock_settings = {x, y, attr, 0, 1};
    PutTime();
    host::enable();
}

void DisplayTimeOff() {
    host::disable();
    clock_settings.x = clock_settings.y = clock_settings.attr = 0;
    host::enable();
}

void ScreenOffSet(std::uint16_t delay, void (*func)(), const char* text1, const char* text2,
                  const char* text3) {
    ScrOff.text1 = text1;
    ScrOff.text2 = text2;
    ScrOff.text3 = text3;
    ScrOff.count = ScrOff.delay = static_cast<std::int16_t>(delay * 18);
    ScrOff.func = func;
    if (!MonitorInstalled()) StartMonitor();
}

std::int16_t KBD::Test(std::int16_t all) {
    PollKeyboard();
    if (!(pending & 1)) return 0;
    if (ScrOff.delay != 0) ScrOff.count = ScrOff.delay;
    host::disable();
    const bool prefixed = (pending & 2) != 0;
    switch (scan) {
        case kCtrl:
            shift |= 2;
            break;
        case kCtrl | kBreak:
            shift &= ~2;
            break;
        case kLeftShift:
        case kRightShift:
            if (!prefixed) shift |= 1;
            break;
        case kLeftShift | kBreak:
        case kRightShift | kBreak:
            if (!prefixed) shift &= ~1;
            break;
        case kAlt:
            shift |= 4;
            break;
        case kAltReleased:
            shift &= ~4;
            break;
        case kCapsLock | kBreak:
            shift ^= 8;
            break;
        case kNumLock | kBreak:
            shift ^= 16;
            break;
        case kScrollLock | kBreak:
            shift ^= 32;
            break;
        default:
            break;
    }
    host::enable();
    pending = 0;
    return (all != 0 || scan == kAltReleased || !(scan & kBreak)) ? 1 : 0;
}

std::int16_t KBD::Wait(std::int16_t all) {
    for (;;) {
        host::bios_key_flush();
        while (!Test(all)) {
            if (ScrOff.delay != 0 && ScrOff.count == 0 && ScrOff.func) {
                host::disable();
                host::setvect(host::kTimerVector, saved_timer);
                host::enable();
                ScrOff.func();
                host::disable();
                host::setvect(host::kTimerVector, TickHandler);
                host::enable();
            }
            host::idle();
        }
        HotKey* hit = nullptr;
        for (HotKey* h = ActiveHotKeys; h; h = h->next) {
            if (h->scan == scan && (h->state & 7) == (shift & 7) && h->flag == 0) {
                hit = h;
                break;
            }
        }
        if (!hit) break;
        hit->flag = 1;
        hit->func();
        hit->flag = 0;
    }
    ascii = host::bios_key_ready() ? static_cast<std::uint8_t>(host::bios_key_take() & 0xFF) : 0;
    return scan;
}

void HotKey::Link() {
    flag = 0;
    next = ActiveHotKeys;
    if (ActiveHotKeys) ActiveHotKeys->prev = this;
    ActiveHotKeys = this;
    prev = nullptr;
}

HotKey::~HotKey() {
    if (next) next->prev = prev;
    if (prev)
        prev->next = next;
    else
        ActiveHotKeys = next;
}

void CG::Step() {
    int k = curcolor;
    ForEachCell([&](int x, int y) {
        Color1(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), colors[k]);
        if (++k >= lc) k = 0;
    });
    if (++curcolor >= lc) curcolor = 0;
}

void Color1(std::uint8_t x, std::uint8_t y, std::uint8_t c) {
    host::Cell& cell = host::video_page()[(y - 1) * T.screenwidth + (x - 1)];
    cell.attr = static_cast<std::uint8_t>((cell.attr & 0xF0) | c);
}

}  // namespace vlwm
