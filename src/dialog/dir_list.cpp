// The current directory as the file dialog's list: loading, order, column layout,
// the ".." test and changing drive and directory in one step.
#include "dialog/dir_list.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "dialog/disk_error_box.h"
#include "host/cp866.h"
#include "host/dos_drives.h"
#include "host/dos_find.h"
#include "host/dos_names.h"
#include "host/dos_path.h"

namespace dialog {

namespace {

constexpr int kDirMask = 0x37;   // read-only, hidden, system, directory, archive
constexpr int kFileMask = 0x27;  // the same without directories

void store(MenuItem& item, const char* name, std::uint8_t attr, std::uint8_t kind) {
    std::memset(item.text, 0, kEntrySize);
    std::memcpy(item.text, name, std::min<std::size_t>(std::strlen(name), 12));
    item.text[13] = static_cast<char>(attr);
    item.kind = kind;
}

}  // namespace

MenuRec* dirload(const char* mask) {
    const bool dir_mode = std::strcmp(mask, "...") == 0;
    const char* pattern = dir_mode ? "*.*" : mask;
    // Every entry is listed: the old limit of 255 was the DOS program's memory, not a rule.
    host::dos::ffblk f;

    std::size_t count = 1;
    bool files_found = false;
    if (!disk_error) {
        for (int r = host::dos::findfirst("*.*", &f, kDirMask); r == 0; r = host::dos::findnext(&f))
            if (f.ff_attrib & host::dos::kDirectory) ++count;
    }
    // One Abort is enough: the file search does not ask about the same drive again.
    if (!disk_error) {
        for (int r = host::dos::findfirst(pattern, &f, kFileMask); r == 0;
             r = host::dos::findnext(&f)) {
            ++count;
            files_found = true;
        }
    }
    const bool here = dir_mode && (!files_found || disk_error);
    if (here) ++count;

    MenuRec* list = CreateMenu(static_cast<std::int32_t>(count), count * kEntrySize);
    if (!list) memerr("dirload");  // the dialog cannot go on without its list
    for (std::size_t i = 0; i < count; ++i)
        list->items[i].text = list->items[0].text + i * kEntrySize;

    // The storing pass keeps to the counted room: entries that appeared in between wait for
    // the next listing.
    std::size_t n = 0;
    store(list->items[n++], " ** DISK ** ", host::dos::kDirectory, kKindMark);
    const std::size_t room = here ? count - 1 : count;
    if (!disk_error) {
        bool first = true;
        for (int r = host::dos::findfirst("*.*", &f, kDirMask); r == 0 && n < room;
             r = host::dos::findnext(&f)) {
            if (!(f.ff_attrib & host::dos::kDirectory)) continue;
            bool dots =
                first ? std::strcmp(f.ff_name, ".") == 0 : std::strcmp(f.ff_name, "..") == 0;
            store(list->items[n++], f.ff_name, f.ff_attrib, dots ? kKindDots : kKindDir);
            first = false;
        }
        for (int r = host::dos::findfirst(pattern, &f, kFileMask); r == 0 && n < room;
             r = host::dos::findnext(&f)) {
            std::string lower = host::dos::to_lower(f.ff_name);
            store(list->items[n++], lower.c_str(), f.ff_attrib, kKindFile);
        }
    }
    if (here) store(list->items[n++], "─** HERE **─"_cp866, host::dos::kDirectory, kKindMark);
    list->count = static_cast<std::int32_t>(n);

    const std::size_t s = disk_error ? 1 : std::size_t(RootDir()) + 1;
    if (s < n)
        std::stable_sort(list->items + s, list->items + n,
                         [](const MenuItem& a, const MenuItem& b) { return FileSort(&a, &b) < 0; });
    list->current = static_cast<std::int32_t>(std::min(s, n) - 1);
    return list;
}

int FileSort(const MenuItem* a, const MenuItem* b) {
    const bool da = a->text[13] & host::dos::kDirectory, db = b->text[13] & host::dos::kDirectory;
    if (da != db) return da ? -1 : 1;
    const char* ea = std::strchr(a->text, '.');
    const char* eb = std::strchr(b->text, '.');
    if (!ea != !eb) return ea ? 1 : -1;
    auto compare = [](const char* x, const char* y) {
        for (;; ++x, ++y) {
            auto cx = static_cast<unsigned char>(*x), cy = static_cast<unsigned char>(*y);
            if (cx != cy) return cx < cy ? -1 : 1;
            if (cx == 0) return 0;
        }
    };
    if (ea && eb) {
        int by_ext = compare(ea, eb);
        if (by_ext != 0) return by_ext;
    }
    return compare(a->text, b->text);
}

// Is the current directory a subdirectory (has it a ".." entry)?
int RootDir() {
    host::dos::ffblk f;
    for (int r = host::dos::findfirst("*", &f, 0x37); r == 0; r = host::dos::findnext(&f))
        if (std::strcmp(f.ff_name, "..") == 0) return 2;
    return 0;
}

// Slot positions of the file list's columns inside its window.
void MenuLock_file(MenuRec* menu, const WinRec* win) {
    const int columns = (win->right - win->left) / 13;
    const int rows = win->bottom - win->top - 1;
    if (columns <= 0 || rows <= 0) return;
    const int slots = std::min<int>(menu->count, columns * rows);
    for (int s = 0; s < slots; ++s) {
        menu->items[s].x = static_cast<std::uint8_t>(13 * (s / rows) + 1);
        menu->items[s].y = static_cast<std::uint16_t>(s % rows + 1);
    }
}

// Changing drive and directory in one step.
int ChangeCurrent(const char* path) {
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        const auto letter = static_cast<unsigned char>(rest[0]);
        const int drive = letter > 0x60 ? letter - 'a' : letter - 'A';
        if (drive < 0) return 1;
        if (drive >= host::dos::setdisk(drive)) return 1;
        rest.erase(0, 2);
    }
    if (rest.empty()) return 0;  // only the drive was named
    if (rest.size() > 1 && (rest.back() == '\\' || rest.back() == '/')) rest.pop_back();
    return host::dos::chdir(rest) == 0 ? 0 : 1;
}

}  // namespace dialog
