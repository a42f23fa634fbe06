// The file selection dialog: the browse loop and the executor of the file list.
#include "dialog/file_dialog.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialog/cursor_state.h"
#include "dialog/dir_list.h"
#include "dialog/disk_error_box.h"
#include "dialog/message_box.h"
#include "host/console.h"
#include "host/cp866.h"
#include "host/dos_drives.h"
#include "host/dos_path.h"
#include "host/hard_error.h"
#include "host/machine.h"
#include "host/scan_codes.h"

namespace dialog {

WinRec wtf{0x1F, 2, 0x1F, 9, ' ', 50};
WinRec wdf{0x31, 2, 0x31, 9, ' ', 50};

namespace {

constexpr int kCell = 12;

// Draws item `i` of the list in slot `i - first`.
void draw_item(const MenuRec* list, const WinRec* win, int i, int first, int attr) {
    char cell[kEntrySize];
    FileAlign(list->items[i].text, cell);
    const MenuItem& slot = list->items[i - first];
    PutString(cell, win->left + slot.x, win->top + slot.y, kCell, attr);
}

// Blanks every cell of the page, then draws the items that fall on it.
void draw_page(const MenuRec* list, const WinRec* win, int first, int page) {
    const int rows = win->bottom - win->top - 1;
    for (int s = 0; s < page; ++s)
        PutString("", win->left + 13 * (s / rows) + 1, win->top + s % rows + 1, kCell, win->attr);
    for (int i = first; i < list->count && i < first + page; ++i)
        draw_item(list, win, i, first, win->attr);
}

// The separator columns between the cell columns, joined to the frame.
void draw_separators(const WinRec* win) {
    std::uint8_t top = ' ', bottom = ' ', mid = 0xB3;
    switch (win->style) {
        case 0:
        case 5:
            top = bottom = ' ';
            break;
        case 2:
        case 4:
            top = 0xD1, bottom = 0xCF;
            break;
        default:
            top = 0xC2, bottom = 0xC1;
            break;
    }
    const int height = win->bottom - win->top + 1;
    std::vector<host::Cell> cells(height);
    for (int r = 0; r < height; ++r)
        cells[r] = {r == 0 ? top : r == height - 1 ? bottom : mid, win->battr};
    for (int col = win->left + 13; col < win->right - 12; col += 13)
        console::puttext(col, win->top, col, win->bottom, cells.data());
}

std::string last_component(const std::string& dir) {
    std::size_t sep = dir.find_last_of('\\');
    return sep == std::string::npos ? dir : dir.substr(sep + 1);
}

}  // namespace

std::int16_t MenuExec_file(MenuRec* list, WinRec* win, FileCallback* table) {
    const int columns = (win->right - win->left) / 13;
    const int rows = win->bottom - win->top - 1;
    const int page = columns * rows;
    const int count = list->count;
    const int last = count - 1;

    if (count > 1 && list->items[1].text[0] == '.' && list->items[1].text[1] != '\0')
        std::strcpy(list->items[1].text, "\\");
    int cur = list->current;
    int first = std::max(0, cur - (page - 1));
    draw_page(list, win, first, page);
    if (count > 0) draw_item(list, win, cur, first, list->curattr);

    int result = 1;  // none yet
    while (result == 1) {
        int old_cur = cur, old_first = first;
        int key = console::getch();
        if (key == host::keys::kEnterChar) {
            result = 0;
        } else if (key == host::keys::kEscChar) {
            result = -1;
        } else if (key == 0) {
            int scan = console::getch();
            switch (scan) {
                case host::keys::kHome:
                    first = 0;
                    cur = !disk_error && RootDir() ? 2 : 0;
                    break;
                case host::keys::kUp:
                    if (--cur < first) --first;
                    break;
                case host::keys::kDown:
                    if (++cur > first + page - 1) ++first;
                    break;
                case host::keys::kLeft:
                    cur -= rows;
                    if (cur < first) first -= rows;
                    break;
                case host::keys::kRight:
                    cur += rows;
                    if (cur > first + page - 1) first += rows;
                    break;
                case host::keys::kPgUp:
                    cur -= page, first -= page;
                    break;
                case host::keys::kPgDn:
                    cur += page, first += page;
                    break;
                case host::keys::kEnd:
                    cur = last, first = count - page;
                    break;
                default:
                    if (host::keys::is_f1_to_f10(scan) && table[scan - host::keys::kF1] &&
                        count > 0) {
                        auto answer = static_cast<std::int8_t>(
                            table[scan - host::keys::kF1](list->items[cur].text));
                        if (answer < 0)
                            result = -1;
                        else if (answer == 5)
                            result = -5;
                        else if (answer == 6)
                            result = -6;
                    }
                    break;
            }
        }
        if (cur > last) cur = last, first = count - page;
        if (cur < 0) cur = 0, first = 0;
        if (first > count - page) first = count - page;
        if (first < 0) first = 0;
        if (cur != old_cur || first != old_first) {
            if (old_cur - old_first >= 0 && old_cur - old_first < page && old_cur < count) {
                const MenuItem& slot = list->items[old_cur - old_first];
                chattrline(win->left + slot.x, win->top + slot.y, kCell, win->attr);
            }
            if (first != old_first) draw_page(list, win, first, page);
            draw_item(list, win, cur, first, list->curattr);
            list->current = static_cast<std::int32_t>(cur);
        }
    }
    list->current = static_cast<std::int32_t>(cur);
    return static_cast<std::int16_t>(result);
}

namespace {

enum { kGoOn = 1, kChosen = 0, kCancelled = -1 };

// The pairs of a key number 1..10 and a callback that follow `key`, ended by the number 0.
void read_callbacks(FileCallback* table, int key, va_list ap) {
    for (int k = key; k != 0; k = va_arg(ap, int)) {
        FileCallback cb = va_arg(ap, FileCallback);
        if (k >= 1 && k <= 10) table[k - 1] = cb;
    }
}

// One run of the dialog: where it browses and what it remembers between lists.
struct Browse {
    WinRec* win;
    WinRec* drvwin;
    std::uint8_t drvattr;
    bool dir_mode;
    std::string curdir;
    std::string remembered;  // the directory just left, to be highlighted in its parent

    // Makes `path` current, offering the drive menu while it does not exist; false when the
    // user gives up (Esc on the message), with `start` current again.
    bool enter(std::string& path, const std::string& start) {
        if (path.empty()) return true;
        while (ChangeCurrent(path.c_str()) != 0) {
            if (Warning("Нет такой директории:"_cp866, path.c_str(), nullptr) ==
                host::keys::kEscChar) {
                ChangeCurrent(start.c_str());
                return false;
            }
            host::dos::setdisk(SelDrive(drvwin, " Диск "_cp866, drvattr, 1));
            path = host::dos::current_directory();
        }
        return true;
    }

    // Starts the list on the remembered directory when it is listed.
    void highlight_remembered(MenuRec* list) {
        if (remembered.empty()) return;
        for (int i = 1; i < list->count; ++i)
            if (remembered == list->items[i].text) {
                list->current = static_cast<std::int32_t>(i);
                break;
            }
        remembered.clear();
    }

    // The directory and mask, shortened to the frame, as the window's title.
    void show_title(const std::string& mask) const {
        std::unique_ptr<char[]> full(FullName(curdir.c_str(), mask.c_str()));
        const int inner = win->right - win->left - 1;
        std::vector<char> title(std::strlen(full.get()) + 1);
        PressPath(full.get(), title.data(), inner);
        ClearTitle(win, 2);
        PutTitle(win, 0, 2, title.data());
    }

    // Enter on an entry: a file is chosen, the drive item opens the drive menu, the HERE
    // item chooses the directory, a directory is entered. The state that follows.
    int enter_entry(const MenuRec* list, std::string& mask) {
        const MenuItem& item = list->items[list->current];
        switch (item.kind) {
            case kKindFile:
                mask = item.text;
                return kChosen;
            case kKindMark:
                if (list->current != 0) return kChosen;
                {
                    const int drive = SelDrive(drvwin, " Диск "_cp866, drvattr, 1);
                    curdir = std::string(1, static_cast<char>('A' + drive)) + ":";
                    disk_error = 0;
                    host::dos::setdisk(drive);
                    remembered.clear();
                }
                return kGoOn;
            case kKindDots:
                if (std::strcmp(item.text, "..") == 0) {
                    remembered = last_component(curdir);
                    host::dos::chdir("..");
                } else {
                    host::dos::chdir("\\");
                }
                return kGoOn;
            case kKindDir:
                host::dos::chdir(item.text);
                return kGoOn;
            default:
                return kGoOn;
        }
    }

    // One list of the current directory, shown and run; the state that follows.
    int run_list(std::uint8_t curattr, std::string& mask, FileCallback* table) {
        MenuRec* list = dirload(mask.c_str());
        // Released on every way out, the unwinding of a mode change included.
        std::unique_ptr<MenuRec, void (*)(MenuRec*)> owned(list, CloseMenu);
        list->curattr = curattr;
        highlight_remembered(list);
        MenuLock_file(list, win);
        show_title(mask);
        const int rc = MenuExec_file(list, win, table);
        if (!disk_error) curdir = host::dos::current_directory();
        int state = kGoOn;
        if (rc == -6) {
            if (!dir_mode) mask = list->items[list->current].text;
        } else if (rc == -1) {
            state = kCancelled;
        } else if (rc == 0) {
            state = enter_entry(list, mask);
        }
        owned.reset();
        if (!disk_error) curdir = host::dos::current_directory();
        return state;
    }
};

}  // namespace

std::int16_t SelectFile(WinRec* win, std::uint8_t curattr, WinRec* drvwin, std::uint8_t drvattr,
                        std::string& path, std::string& mask, int key, ...) {
    const std::string start = host::dos::current_directory();
    CursorHidden hidden;
    drvwin->left = static_cast<std::int8_t>(win->left + 2);
    drvwin->top = static_cast<std::int8_t>(win->top + 1);

    FileCallback table[10] = {};
    va_list ap;
    va_start(ap, key);
    read_callbacks(table, key, ap);
    va_end(ap);

    host::harderr(error_handler);
    Browse browse{win, drvwin, drvattr, mask == "...", {}, {}};
    if (!browse.enter(path, start)) return -1;
    browse.curdir = host::dos::current_directory();
    OpenWindow(win);
    draw_separators(win);

    int state = kGoOn;
    while (state == kGoOn) state = browse.run_list(curattr, mask, table);
    path = browse.curdir;
    ChangeCurrent(start.c_str());
    CloseWindow(win);
    return static_cast<std::int16_t>(state);
}

}  // namespace dialog
