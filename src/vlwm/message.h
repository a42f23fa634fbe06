// Message boxes, the text cursor and whole-screen save.
#pragma once

#include <cstdint>

#include "host/cursor_shapes.h"

namespace vlwm {

// Non-zero: the boxes speak Russian (the program's setting), zero: English.
extern int language;

// Shows a printf-formatted text (any number of lines) in a red framed box centred on the
// screen, under `title` (null: the default title), and waits for one key through Kbd.Wait(0),
// hot keys included; the monitor must be running. Returns the key's scan code, 0 when no box
// could be shown. The formatted text is cut at 5119 characters; each line is centred on its
// own row and shown as it is ("~" included); a box grows to at most the screen's size, and
// what does not fit it is cut.
std::uint8_t Warning(const char* title, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// The same box, then the monitor is removed and the program ends with status 1.
[[noreturn]] void Exit(const char* title, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// kHide: hide (remembering the shape); kRestore: the remembered shape back; kReport: only
// report; other values: set that shape (host/cursor_shapes.h). Returns 1 when the cursor was
// visible on entry.
int cursor(std::uint16_t shape);
// The cursor routine's state back to "visible", no shape remembered (part of reset()).
void reset_cursor_state();

// Keeps the cursor hidden for a scope and brings it back only if it was visible.
using CursorHidden = host::cursor_shape::HiddenBy<cursor>;

// Pushes a copy of the whole screen and the console state; 0 done, 1 out of memory.
std::int16_t StoreScreen();
// Pops the newest copy back; nothing when none is stored.
void RestoreScreen();
// Moves the hardware cursor to screen column x, row y (1-based), whatever the text window.
void my_gotoxy(std::int8_t x, std::int8_t y);

}  // namespace vlwm
