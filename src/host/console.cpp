#include "host/console.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/interrupts.h"
#include "host/keyboard.h"
#include "host/machine.h"

namespace console {
namespace {

struct State {
    int left = 1, top = 1, right = host::kColumns, bottom = 25;
    std::uint8_t attribute = 0x07, normattr = 0x07;
    int mode = C80, last_mode = C80;
    int pending_scan = -1;  // second byte of an extended key for getch
};

State& state() {
    static State s;
    return s;
}

int rows() {
    return host::screen_rows();
}

host::Cell& cell(int x, int y) {
    return host::video_page()[(y - 1) * host::kColumns + (x - 1)];
}

int cursor_x() {
    return host::bios().cursor_col + 1;
}
int cursor_y() {
    return host::bios().cursor_row + 1;
}
void set_cursor(int x, int y) {
    host::bios_set_cursor_position(x - 1, y - 1);
}

bool on_screen(int left, int top, int right, int bottom) {
    return left >= 1 && top >= 1 && right <= host::kColumns && bottom <= rows() && left <= right &&
           top <= bottom;
}

void scroll_window_up() {
    auto& s = state();
    for (int y = s.top; y < s.bottom; ++y)
        for (int x = s.left; x <= s.right; ++x) cell(x, y) = cell(x, y + 1);
    for (int x = s.left; x <= s.right; ++x) cell(x, s.bottom) = {' ', s.attribute};
}

// Moves the cursor down one line inside the window, scrolling at the bottom.
void line_feed() {
    auto& s = state();
    if (cursor_y() >= s.bottom) {
        scroll_window_up();
        set_cursor(cursor_x(), s.bottom);
    } else {
        set_cursor(cursor_x(), cursor_y() + 1);
    }
}

void put_one(unsigned char c) {
    auto& s = state();
    switch (c) {
        case '\n':
            line_feed();
            return;
        case '\r':
            set_cursor(s.left, cursor_y());
            return;
        case '\b':
            if (cursor_x() > s.left) set_cursor(cursor_x() - 1, cursor_y());
            return;
        case '\a':
            return;
        default:
            break;
    }
    cell(cursor_x(), cursor_y()) = {c, s.attribute};
    if (cursor_x() >= s.right) {
        set_cursor(s.left, cursor_y());
        line_feed();
    } else {
        set_cursor(cursor_x() + 1, cursor_y());
    }
}

}  // namespace

void reset() {
    auto& s = state();
    s = State{};
    s.bottom = rows();
    s.mode = rows() > 25 ? C4350 : C80;
    s.last_mode = s.mode;
    set_cursor(1, 1);
}

void gettextinfo(text_info* info) {
    auto& s = state();
    info->winleft = static_cast<std::uint8_t>(s.left);
    info->wintop = static_cast<std::uint8_t>(s.top);
    info->winright = static_cast<std::uint8_t>(s.right);
    info->winbottom = static_cast<std::uint8_t>(s.bottom);
    info->attribute = s.attribute;
    info->normattr = s.normattr;
    info->currmode = static_cast<std::uint8_t>(s.mode);
    info->screenheight = static_cast<std::uint8_t>(rows());
    info->screenwidth = host::kColumns;
    info->curx = static_cast<std::uint8_t>(cursor_x() - s.left + 1);
    info->cury = static_cast<std::uint8_t>(cursor_y() - s.top + 1);
}

void window(int left, int top, int right, int bottom) {
    if (!on_screen(left, top, right, bottom)) return;
    auto& s = state();
    s.left = left;
    s.top = top;
    s.right = right;
    s.bottom = bottom;
    set_cursor(left, top);
}

void textattr(int attr) {
    state().attribute = static_cast<std::uint8_t>(attr);
}
void textcolor(int color) {
    auto& a = state().attribute;
    a = static_cast<std::uint8_t>((a & 0x70) | (color & 0x8F));
}
void textbackground(int color) {
    auto& a = state().attribute;
    a = static_cast<std::uint8_t>((a & 0x8F) | ((color & 0x07) << 4));
}
void normvideo() {
    state().attribute = state().normattr;
}

void textmode(int mode) {
    auto& s = state();
    if (mode == LASTMODE) mode = s.last_mode;
    // 43 or 50 rows: as many as the screen can show, which the machine was booted with.
    int new_rows = mode == C4350 ? host::booted_rows() : 25;
    s.last_mode = s.mode;
    s.mode = mode == C4350 ? C4350 : C80;
    host::bios().video_mode = 3;
    if (new_rows != rows()) host::set_screen_rows(new_rows);
    s.left = 1;
    s.top = 1;
    s.right = host::kColumns;
    s.bottom = rows();
    s.attribute = s.normattr;
    for (int i = 0; i < host::kColumns * rows(); ++i) host::video_page()[i] = {' ', s.normattr};
    set_cursor(1, 1);
}

void gotoxy(int x, int y) {
    auto& s = state();
    int ax = s.left + x - 1, ay = s.top + y - 1;
    if (x < 1 || y < 1 || ax > s.right || ay > s.bottom) return;
    set_cursor(ax, ay);
}

int wherex() {
    return cursor_x() - state().left + 1;
}
int wherey() {
    return cursor_y() - state().top + 1;
}

void clrscr() {
    auto& s = state();
    for (int y = s.top; y <= s.bottom; ++y)
        for (int x = s.left; x <= s.right; ++x) cell(x, y) = {' ', s.attribute};
    set_cursor(s.left, s.top);
}

void clreol() {
    auto& s = state();
    for (int x = cursor_x(); x <= s.right; ++x) cell(x, cursor_y()) = {' ', s.attribute};
}

int putch(int c) {
    put_one(static_cast<unsigned char>(c));
    host::present_soon();
    return c & 0xFF;
}

int cputs(const char* text) {
    unsigned char last = 0;
    for (const char* p = text; *p; ++p) put_one(last = static_cast<unsigned char>(*p));
    host::present_soon();
    return last;
}

int cprintf(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) {
        va_end(ap);
        return n;
    }
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, ap);
    va_end(ap);
    cputs(text.data());
    return n;
}

int gettext(int left, int top, int right, int bottom, void* cells) {
    if (!on_screen(left, top, right, bottom)) return 0;
    auto* out = static_cast<host::Cell*>(cells);
    int w = right - left + 1;
    for (int y = top; y <= bottom; ++y)
        std::memcpy(out + (y - top) * w, &cell(left, y), sizeof(host::Cell) * std::size_t(w));
    return 1;
}

int puttext(int left, int top, int right, int bottom, const void* cells) {
    if (!on_screen(left, top, right, bottom)) return 0;
    auto* in = static_cast<const host::Cell*>(cells);
    int w = right - left + 1;
    for (int y = top; y <= bottom; ++y)
        std::memcpy(&cell(left, y), in + (y - top) * w, sizeof(host::Cell) * std::size_t(w));
    host::present_soon();
    return 1;
}

int movetext(int left, int top, int right, int bottom, int destleft, int desttop) {
    int w = right - left + 1, h = bottom - top + 1;
    if (!on_screen(left, top, right, bottom) ||
        !on_screen(destleft, desttop, destleft + w - 1, desttop + h - 1))
        return 0;
    std::vector<host::Cell> buf(std::size_t(w) * std::size_t(h));
    gettext(left, top, right, bottom, buf.data());
    puttext(destleft, desttop, destleft + w - 1, desttop + h - 1, buf.data());
    return 1;
}

int kbhit() {
    if (state().pending_scan >= 0) return 1;
    host::poll();
    // Hand over bytes until one of them leaves a key in the BIOS buffer.
    while (!host::bios_key_ready() && host::deliver_keyboard_byte()) {
    }
    return host::bios_key_ready() ? 1 : 0;
}

int getch() {
    auto& s = state();
    if (s.pending_scan >= 0) {
        int scan = s.pending_scan;
        s.pending_scan = -1;
        return scan;
    }
    while (!kbhit()) host::idle();
    std::uint16_t key = host::bios_key_take();
    int ch = key & 0xFF;
    if (ch == 0) s.pending_scan = key >> 8;  // extended key: 0 now, its scan code next
    return ch;
}

void delay(unsigned ms) {
    host::delay(static_cast<int>(ms));
}

long clock_ticks() {
    return static_cast<long>(host::bios().ticks);
}

}  // namespace console
