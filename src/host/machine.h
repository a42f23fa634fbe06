// The stand-in for the PC under the program: the colour text page and the BIOS state beside
// it. One machine per process; `boot` attaches a backend (terminal or headless) and resets
// every piece of machine state, so each test starts from a clean machine.
//
// Lifetime: the backend passed to `boot` must outlive the machine's use of it (until
// `shutdown` or the next `boot`).
#pragma once

#include <cstdint>

namespace host {

class Backend;

// One text-screen cell, in the order of PC text video memory: character, then attribute.
struct Cell {
    std::uint8_t ch;
    std::uint8_t attr;
};
static_assert(sizeof(Cell) == 2);

inline constexpr int kColumns = 80;
inline constexpr int kMaxRows = 50;

// The BIOS data kept beside the page (video mode at 40h:49h, rows − 1 at 40h:84h, keyboard
// flags at 40h:17h, the tick count at 40h:6Ch) and the video service's state.
struct BiosState {
    std::uint8_t video_mode = 3;
    std::uint8_t rows_minus_one = 24;
    std::uint8_t keyboard_flags = 0;      // CapsLock 40h, NumLock 20h, ScrollLock 10h
    std::uint16_t cursor_shape = 0x0607;  // start scan line high, end low; start bit 5 hides
    std::uint8_t cursor_col = 0;          // 0-based, absolute
    std::uint8_t cursor_row = 0;
    bool blink = true;  // attribute bit 7 blinks (true) or selects a bright background (false)
    std::uint32_t ticks = 0;  // timer ticks since midnight
};

// Resets the machine (page filled with light-grey spaces, BIOS defaults, default interrupt
// handlers, empty keyboard, console state) with `rows` rows (25, 43 or 50), attached to
// `backend`.
void boot(Backend& backend, int rows);
// Detaches the backend: the null backend stands in, so later calls do nothing (no tick is
// due, no input comes, nothing is shown, delays end at once).
void shutdown();
// Whether a backend other than the null one runs the machine.
bool booted();
Backend* backend();  // never null

// The page: kColumns × screen_rows() cells, row-major, changed in place.
Cell* video_page();
int screen_rows();
// The rows the machine was booted with: the most the screen can show.
int booted_rows();
// Changes the number of rows (the text-mode switch); the page is cleared.
void set_screen_rows(int rows);

BiosState& bios();

// Video service (interrupt 10h) operations the Parts call.
void bios_set_cursor_shape(std::uint16_t shape);
std::uint16_t bios_cursor_shape();
void bios_set_cursor_position(int col0, int row0);
void bios_set_blink(bool blink);

// Shows the page now (at polls and delays the host does this itself).
void present();
// Shows the page if the last showing is older than about 1/30 s; cheap to call often, for
// long computations that write to the screen.
void present_soon();
// Shows the page now, before an operation that may block: a folder listing, an open or a
// read that can wait (a FIFO, a slow file system). The limit of present_soon must not leave
// a half-drawn screen up while the program waits. The DOS file services call it themselves.
void present_before_blocking();

}  // namespace host
