// Names of list entries: the 12-character display form and back, joining a directory and a
// name, shortening a path to a width.
#include <algorithm>
#include <cstring>
#include <new>

#include "dialog/dir_list.h"
#include "host/dos_dir.h"
#include "host/dos_names.h"

namespace dialog {

namespace {

constexpr char kShade = '\xB0';

bool hidden_or_system(std::uint8_t attr) {
    return attr & (host::dos::kHidden | host::dos::kSystem);
}
bool directory(std::uint8_t attr) {
    return attr & host::dos::kDirectory;
}

}  // namespace

char* FileAlign(const char* entry, char* cell) {
    std::memcpy(cell, entry, kEntrySize);
    const auto attr = static_cast<std::uint8_t>(cell[13]);
    char* dot = std::strchr(cell, '.');
    if (dot && std::strcmp(cell, ".") != 0 && std::strcmp(cell, "..") != 0) {
        char ext[4] = "   ";
        for (int i = 0; i < 3 && dot[1 + i]; ++i) ext[i] = dot[1 + i];
        for (char* p = dot; p < cell + 12; ++p) *p = ' ';
        std::memcpy(cell + 9, ext, 3);
    } else {
        if (std::strcmp(cell, ".") == 0) cell[0] = '\\';
        std::size_t len = std::strlen(cell);
        std::memset(cell + len, ' ', 12 - len);
    }
    cell[12] = '\0';
    for (int i = 0; i < 12; ++i)
        cell[i] = directory(attr) ? host::dos::to_upper(cell[i]) : host::dos::to_lower(cell[i]);
    if (hidden_or_system(attr)) {
        cell[8] = kShade;
        if (!directory(attr)) cell[0] = static_cast<char>(cell[0] - 0x20);
    }
    return cell;
}

char* FilePress(char* cell) {
    const auto attr = static_cast<std::uint8_t>(cell[13]);
    cell[8] = '.';
    char* out = cell;
    for (const char* in = cell; *in; ++in)
        if (*in != ' ') *out++ = *in;
    *out = '\0';
    if (out > cell && out[-1] == '.') *--out = '\0';
    if (hidden_or_system(attr) && !directory(attr)) cell[0] = static_cast<char>(cell[0] + 0x20);
    return cell;
}

// Joining a directory and a name with one backslash.
namespace {

bool ends_in_separator(const char* s) {
    std::size_t n = std::strlen(s);
    return n > 0 && (s[n - 1] == '\\' || s[n - 1] == '/');
}

}  // namespace

char* FullName(const char* dirpath, const char* name) {
    const std::size_t size =
        std::strlen(dirpath) + std::max<std::size_t>(14, std::strlen(name) + 2);
    char* out = new (std::nothrow) char[size];
    if (!out) memerr("FullName");
    if (*dirpath == '\0') {
        std::strcpy(out, name);
        return out;
    }
    std::strcpy(out, dirpath);
    if (!ends_in_separator(out)) std::strcat(out, "\\");
    std::strcat(out, name);
    return out;
}

char* FullName1(char* dirpath, const char* name) {
    if (*dirpath == '\0') return const_cast<char*>(name);
    if (!ends_in_separator(dirpath)) std::strcat(dirpath, "\\");
    std::strcat(dirpath, name);
    return dirpath;
}

// Shortening a path to a width: "C:\..." and the path's end.
char* PressPath(const char* text, char* dst, int width) {
    const int len = static_cast<int>(std::strlen(text));
    if (len <= width) {
        std::strcpy(dst, text);
        return dst;
    }
    dst[0] = '\0';
    if (width < 6) return dst;
    int drive = static_cast<int>(std::strcspn(text, "\\/"));
    if (drive > width - 4) drive = width - 4;  // a path without an early separator
    std::memcpy(dst, text, drive);
    std::memcpy(dst + drive, "\\...", 4);
    int used = drive + 4;
    if (width >= 7) {
        int tail = width - used;
        std::memcpy(dst + used, text + len - tail, tail);
        used += tail;
    }
    dst[used] = '\0';
    return dst;
}

}  // namespace dialog
