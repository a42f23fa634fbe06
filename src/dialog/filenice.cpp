// The 12-character display form of a list entry and the name back from it.
#include <cstring>

#include "dialog/dirlist.h"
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

}  // namespace dialog
