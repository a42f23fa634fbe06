// The dialog layer's windows: plain window records placed with LocWindow, opened over the
// screen (which they save, with the cells their shadow darkens) and closed again in reverse
// order; titles in the frame, padded strings, centred lines, attribute runs, and the fatal
// box that ends the program. Coordinates are absolute screen cells, 1-based, unless a
// function says they are relative to the console's text window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace dialog {

inline constexpr std::uint8_t kLocated = 0x7B;

struct WinRec {
    std::uint8_t attr;    // interior (fill and text)
    std::uint8_t style;   // 0 blank in attr, 1 single, 2 double, 3 and 4 mixed, 5 blank in battr
    std::uint8_t battr;   // border
    std::uint8_t shadow;  // 1, 3, 7, 9: the keypad corner the shadow falls to; else none
    std::uint8_t fill;
    std::int16_t opendelay;         // ms per step of the growing animation; negative: none
    std::uint8_t* saved = nullptr;  // while open: what the window covers
    std::uint8_t located = 0;
    std::int8_t left = 0, right = 0, top = 0, bottom = 0;
    std::uint8_t tchar = 0, bchar = 0;  // line characters of the top and bottom border
};

WinRec* CreateWindow(std::uint8_t attr, std::uint8_t style, std::uint8_t battr, std::uint8_t shadow,
                     std::uint8_t fill, std::int16_t opendelay);
// Places the window: anchor 1..9 as on the keypad (5 centred at x, y); kept on the screen
// with room for its shadow.
void LocWindow(WinRec* w, int x, int y, int width, int height, int anchor);
// Saves what the window will cover, draws it and makes its interior the text window.
void OpenWindow(WinRec* w);
// Draws the window (growing first when it has an opening delay) without saving anything.
void SetWindow(WinRec* w);
// Puts back the screen and the console state saved by OpenWindow; nothing when not open.
void CloseWindow(WinRec* w);
// Closes the window when open and frees a record made by CreateWindow.
void DropWindow(WinRec* w);
// One drawing of frame, fill and shadow at the current coordinates.
void windown(WinRec* w);

// A title in the frame: place 1 top left, 2 top centre, 3 top right, 7, 8, 9 the same on the
// bottom border; attr 0 means the window's attr.
void PutTitle(WinRec* w, std::uint8_t attr, int place, const char* text);
// Removes the title at `place` (10: all of them) and restores the border line under it.
void ClearTitle(WinRec* w, int place);

// Centres `text` on the cursor's row of the text window and writes it there.
void Ccputs(const char* text);
void Ccprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes `text` padded with spaces to `width` cells (never cut) from (x, y) in `attr`.
void PutString(const char* text, int x, int y, int width, int attr);
// Attributes of a rectangle or of a run of cells, straight into video memory (rows of 80
// cells: a run past column 80 goes on at the next row).
void chattr(int x1, int y1, int x2, int y2, int attr);
void chattrline(int x, int y, int n, int attr);

// The fatal box: "Ошибка!" over the given lines (a null pointer after the last), also
// written to standard error; the program ends with exit status 1.
[[noreturn]] void error(const char* line, ...);
// error("Не хватает памяти!", where).
[[noreturn]] void memerr(const char* where);

// Resizes `buffer` to `count` elements; lack of memory ends the program with memerr(where).
template <typename T>
void resize_or_memerr(std::vector<T>& buffer, std::size_t count, const char* where) {
    try {
        buffer.resize(count);
    } catch (const std::bad_alloc&) {
        memerr(where);
    }
}

}  // namespace dialog
