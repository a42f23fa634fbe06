// The drive menu.
#include <cstring>
#include <memory>

#include "dialog/cursor_state.h"
#include "dialog/dir_list.h"
#include "host/dos_drives.h"

namespace dialog {

int SelDrive(WinRec* win, const char* title, std::uint8_t attr, int horizontal) {
    CursorHidden hidden;
    const int current = host::dos::getdisk();
    const int n = host::dos::setdisk(current);
    MenuRec* menu = CreateMenu(static_cast<std::uint16_t>(n), static_cast<std::uint16_t>(4 * n));
    if (!menu) return current;
    // Released on every way out, the unwinding of a mode change included.
    std::unique_ptr<MenuRec, void (*)(MenuRec*)> owned(menu, CloseMenu);
    menu->current = static_cast<std::int32_t>(current);
    MenuColor(menu, attr, 0);
    if (horizontal == 1) {
        int width = 3 * n + 2;
        const int title_len = static_cast<int>(std::strlen(title));
        if (width < title_len) width = title_len + 2;
        LocWindow(win, win->left, win->top, width, 3, 1);
        OpenWindow(win);
        PutTitle(win, win->attr, 2, title);
    } else {
        LocWindow(win, win->left, win->top, 5, n + 2, 1);
        OpenWindow(win);
    }
    for (int i = 0; i < n; ++i) {
        const char text[4] = {' ', static_cast<char>('A' + i), ' ', '\0'};
        if (horizontal == 1)
            CopyItem(menu, 3 * i + 1, 1, text, nullptr);
        else
            CopyItem(menu, 1, i + 1, text, nullptr);
    }
    MenuLink(menu);
    const int chosen = MenuExec(menu) == kMenuExecEnter ? menu->current : current;
    CloseWindow(win);
    return chosen;
}

}  // namespace dialog
