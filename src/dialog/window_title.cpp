// Titles in a window's frame: writing them and removing them again.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "dialog/cursor_state.h"
#include "dialog/window.h"
#include "host/console.h"
#include "host/machine.h"

namespace dialog {

void PutTitle(WinRec* w, std::uint8_t attr, int place, const char* text) {
    console::text_info ti;
    console::gettextinfo(&ti);
    std::string title = text ? text : "";
    if (title.size() > 79) title.resize(79);
    int len = static_cast<int>(title.size());
    const int inner = w->right - w->left - 1;
    int row = w->top, col;
    switch (place) {
        case 1:
            col = w->left + 1;
            break;
        case 3:
            col = w->right - len;
            break;
        case 7:
            row = w->bottom, col = w->left + 1;
            break;
        case 8:
            row = w->bottom, col = w->left + (w->right - w->left + 1) / 2 - len / 2;
            break;
        case 9:
            row = w->bottom, col = w->right - len;
            break;
        default:
            col = w->left + (w->right - w->left + 1) / 2 - len / 2;
            break;
    }
    if (len > inner) {
        len = std::max(inner, 0);
        title.resize(len);
        col = w->left + 1;
    }
    if (len > 0) PutString(title.c_str(), col, row, len, attr ? attr : w->attr);
    console::textattr(ti.attribute);
}

// Removing titles from a window's frame: the border line comes back under them.
namespace {

void clear_one(WinRec* w, int place) {
    const bool bottom = place == 7 || place == 8 || place == 9;
    const int row = bottom ? w->bottom : w->top;
    const std::uint8_t line = bottom ? w->bchar : w->tchar;
    const std::uint8_t restore = line == ' ' ? w->attr : w->battr;
    const int inner = w->right - w->left - 1;
    if (inner <= 0) return;
    std::vector<host::Cell> cells;
    resize_or_memerr(cells, std::size_t(inner), "ClearTitle");
    console::gettext(w->left + 1, row, w->right - 1, row, cells.data());
    auto ch = [&](int i) -> std::uint8_t& { return cells[i].ch; };
    auto at = [&](int i) -> std::uint8_t& { return cells[i].attr; };
    auto reset = [&](int i) { ch(i) = line, at(i) = restore; };
    const int n = inner % 2 ? inner : inner - 1;
    if (place == 1 || place == 7) {
        for (int i = 0; i < inner && ch(i) != line; ++i) reset(i);
    } else if (place == 3 || place == 9) {
        for (int i = inner - 1; i >= 0 && at(i) != restore; --i) reset(i);
    } else {
        for (int i = (n - 1) / 2; i >= 0 && i < inner && ch(i) != line; ++i) reset(i);
        for (int i = (n - 3) / 2; i >= 0 && ch(i) != line; --i) reset(i);
    }
    console::puttext(w->left + 1, row, w->right - 1, row, cells.data());
}

}  // namespace

void ClearTitle(WinRec* w, int place) {
    const int x = console::wherex(), y = console::wherey();
    CursorHidden hidden;
    if (place == 10) {
        for (int p : {3, 9, 1, 7, 2, 8}) clear_one(w, p);
    } else {
        clear_one(w, place);
    }
    console::gotoxy(x, y);
}

}  // namespace dialog
