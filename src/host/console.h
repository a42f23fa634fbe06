// The text console the program's screens call: a current text window with its attribute and
// cursor, plain and formatted output with wrapping and scrolling inside the window, rectangles
// of cells, the keyboard through the BIOS buffer, delays and the tick clock. Everything works
// on the machine's video page. Coordinates are 1-based; the window's are absolute, the
// cursor's are relative to the window.
#pragma once

#include <cstdint>

namespace console {

struct text_info {
    std::uint8_t winleft, wintop, winright, winbottom;
    std::uint8_t attribute, normattr;
    std::uint8_t currmode;
    std::uint8_t screenheight, screenwidth;
    std::uint8_t curx, cury;
};

inline constexpr int C80 = 3;     // 80 × 25 colour
inline constexpr int C4350 = 64;  // 80 × 43 or 80 × 50 colour
inline constexpr int LASTMODE = -1;

// Back to the full screen, attribute 07h, cursor at (1, 1); called by host::boot.
void reset();

void gettextinfo(text_info* info);
// Ignored when the rectangle is not on the screen; puts the cursor at (1, 1).
void window(int left, int top, int right, int bottom);
void textattr(int attr);
void textcolor(int color);
void textbackground(int color);
void normvideo();
// Switches the mode (C80: 25 rows; C4350: the most rows the screen can show; LASTMODE: the
// mode before the last switch); the window becomes the full screen, the attribute normal,
// the screen is cleared.
void textmode(int mode);

void gotoxy(int x, int y);  // ignored outside the window
int wherex();
int wherey();
void clrscr();
void clreol();

// Output at the cursor in the current attribute. "\n" moves down (no carriage return),
// "\r" to column 1, "\b" one back, "\a" is ignored; the cursor wraps at the right edge and
// the window scrolls up at the bottom.
int putch(int c);
int cputs(const char* text);
int cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Rectangles of two-byte cells, row by row; 0 when the rectangle is off the screen.
int gettext(int left, int top, int right, int bottom, void* cells);
int puttext(int left, int top, int right, int bottom, const void* cells);
int movetext(int left, int top, int right, int bottom, int destleft, int desttop);

// Keyboard through the BIOS buffer. getch gives an extended key as 0 and then its scan code.
int kbhit();
int getch();

void delay(unsigned ms);
// The run-time library's clock: timer ticks (18.2 per second).
long clock_ticks();

}  // namespace console
