// Joining a directory and a name with one backslash.
#include <algorithm>
#include <cstring>
#include <new>

#include "dialog/dirlist.h"

namespace dialog {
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

}  // namespace dialog
