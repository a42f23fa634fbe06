#include "host/dos_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "host/cp866.h"
#include "host/dos_drives.h"
#include "host/dos_path.h"
#include "host/machine.h"

namespace host::dos {
namespace {

bool exists(const std::string& host) {
    struct stat st {};
    return !host.empty() && ::stat(host.c_str(), &st) == 0;
}

// DOS opens no directory as a file; the host would open one for reading and then fail every
// read, so a viewer or the reader would see an empty "file".
bool is_directory(const std::string& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Reading wants a regular file: a FIFO or a terminal would block the open or the reads, and
// /dev/zero never ends.
bool readable_kind(const std::string& host) {
    return is_regular_file(host);
}

// A name only DOS could mean: a drive prefix or a backslash. Such a name is never taken as
// a literal host name.
bool dos_only(std::string_view name) {
    return (name.size() >= 2 && name[1] == ':') || name.find('\\') != std::string_view::npos;
}

// `name` as a host path, a relative one taken from the current directory of the current drive.
std::string literal_path(std::string_view name) {
    if (name.front() == '/') return std::string(name);
    std::string path = host_join(getdisk(), current_parts(getdisk()));
    if (path.back() != '/') path += '/';
    return path + std::string(name);
}

}  // namespace

std::string resolve_for_open(std::string_view name, bool create) {
    if (name.empty()) return {};
    // A name that is the exact host path of a file opens without listing its folder (which
    // would also pick the exact name first). Folders take the longer way, as before.
    if (!dos_only(name)) {
        std::string literal = literal_path(name);
        if (exists(literal) && !is_directory(literal)) return literal;
    }
    std::string_view dir, leaf;
    split_leaf(name, dir, leaf);
    Location where;
    std::vector<DirEntry> entries;
    bool folder = !leaf.empty() && resolve_dir(dir, where) == kPathOk &&
                  read_location(where, entries) == kPathOk;
    if (folder) {
        if (const DirEntry* e = find_entry(entries, leaf)) return where.host() + "/" + e->host;
    }
    if (!dos_only(name)) {
        std::string literal(name);
        if (exists(literal)) return literal;
        std::string converted = cp866::to_utf8(name);
        if (!looks_like_utf8(name) && exists(converted)) return converted;
    }
    if (create && folder) {
        std::string host_leaf = looks_like_utf8(leaf) ? std::string(leaf) : cp866::to_utf8(leaf);
        std::string base = where.host();
        if (base.back() != '/') base += '/';
        return base + host_leaf;
    }
    return {};
}

std::FILE* fopen(std::string_view name, const char* mode) {
    bool create = std::strpbrk(mode, "wa") != nullptr;
    std::string host = resolve_for_open(name, create);
    if (host.empty()) {
        errno = ENOENT;
        return nullptr;
    }
    if (is_directory(host)) {
        errno = EACCES;
        return nullptr;
    }
    if (!create && std::strchr(mode, '+') == nullptr && !readable_kind(host)) {
        errno = EINVAL;
        return nullptr;
    }
    present_before_blocking();
    return std::fopen(host.c_str(), mode);
}

bool open(std::ifstream& in, std::string_view name, std::ios::openmode mode) {
    std::string host = resolve_for_open(name, false);
    if (host.empty() || is_directory(host) || !readable_kind(host)) return false;
    present_before_blocking();
    in.open(host, mode);
    return in.is_open();
}

bool open(std::ofstream& out, std::string_view name, std::ios::openmode mode) {
    std::string host = resolve_for_open(name, true);
    if (host.empty() || is_directory(host)) return false;
    present_before_blocking();
    out.open(host, mode);
    return out.is_open();
}

int open_regular(std::string_view name, ReadOpen& result) {
    std::string host = resolve_for_open(name, false);
    if (host.empty()) {
        result = ReadOpen::kCannotOpen;
        return -1;
    }
    return host::open_regular(host, result);
}

}  // namespace host::dos
