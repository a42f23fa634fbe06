// Shortening a path to a width: "C:\..." and the path's end.
#include <cstring>

#include "dialog/dirlist.h"

namespace dialog {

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
