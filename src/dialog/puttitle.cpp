// Titles written into a window's frame.
#include <cstring>
#include <string>

#include "dialog/window.h"
#include "host/console.h"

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

}  // namespace dialog
