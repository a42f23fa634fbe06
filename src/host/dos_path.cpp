#include "host/dos_path.h"

#include <sys/stat.h>

#include "host/cp866.h"
#include "host/dos_drives.h"
#include "host/dos_names.h"
#include "host/hard_error.h"

namespace host::dos {
namespace {

constexpr int kDriveNotReady = 2;

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// Reports a critical error on `drive`; true when the handler asks for a retry.
bool retry_after(int code, int drive) {
    return raise_critical_error(code, drive & 0xFF, 0, 0) == kHardRetry;
}

bool drive_ready(int drive) {
    if (!mounted(drive)) return false;
    struct stat st {};
    return ::stat(mount_root(drive).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string_view> components(std::string_view rest) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || is_separator(rest[i])) {
            if (i > start) out.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    return out;
}

// One attempt at walking the path; a positive result is a critical error code.
int walk(int drive, bool absolute, const std::vector<std::string_view>& comps, Location& out) {
    if (!drive_ready(drive)) return kDriveNotReady;
    out.drive = drive;
    out.parts = absolute ? std::vector<std::string>{} : current_parts(drive);
    std::vector<DirEntry> entries;
    for (std::string_view c : comps) {
        if (c == ".") continue;
        if (c == "..") {
            if (!out.parts.empty()) out.parts.pop_back();
            continue;
        }
        // A component that is the exact host name needs no listing of the folder (find_entry
        // would pick the exact name first as well).
        std::string literal = out.host();
        if (literal.back() != '/') literal += '/';
        literal += c;
        struct stat st {};
        if (::stat(literal.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            out.parts.emplace_back(c);
            continue;
        }
        int r = read_dir(out.host(), entries);
        if (r != kReadOk) return r == kReadNotFound ? kNoPath : r;
        const DirEntry* e = find_entry(entries, c);
        if (!e || !(e->attr & kDirectory)) return kNoPath;
        out.parts.push_back(e->host);
    }
    return kPathOk;
}

}  // namespace

std::string Location::host() const {
    return host_join(drive, parts);
}

bool looks_like_utf8(std::string_view text) {
    bool wide = false;
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t start = i;
        char32_t u = cp866::decode_utf8(text, i);
        if (u == 0xFFFD) return false;
        std::size_t len = i - start;
        // Overlong forms are not UTF-8 a host would write.
        if ((len == 2 && u < 0x80) || (len == 3 && u < 0x800) || (len == 4 && u < 0x10000))
            return false;
        if (b >= 0x80) wide = true;
    }
    return wide;
}

void split_leaf(std::string_view path, std::string_view& dir, std::string_view& leaf) {
    std::size_t sep = path.find_last_of("\\/");
    if (sep != std::string_view::npos) {
        dir = path.substr(0, sep + 1);
        leaf = path.substr(sep + 1);
    } else if (path.size() >= 2 && path[1] == ':') {
        dir = path.substr(0, 2);
        leaf = path.substr(2);
    } else {
        dir = {};
        leaf = path;
    }
}

int resolve_dir(std::string_view path, Location& out) {
    int drive = getdisk();
    if (path.size() >= 2 && path[1] == ':') {
        char letter = to_upper(path[0]);
        if (letter < 'A' || letter > 'Z' || letter - 'A' >= drive_count()) return kBadDrive;
        drive = letter - 'A';
        path.remove_prefix(2);
    }
    bool absolute = !path.empty() && is_separator(path[0]);
    auto comps = components(path);
    for (;;) {
        int r = walk(drive, absolute, comps, out);
        if (r <= 0) return r;
        if (!retry_after(r, drive)) return kNotReady;
    }
}

int read_location(const Location& where, std::vector<DirEntry>& out) {
    for (;;) {
        int r = drive_ready(where.drive) ? read_dir(where.host(), out) : kDriveNotReady;
        if (r == kReadOk) return kPathOk;
        if (r == kReadNotFound) return kNoPath;
        if (!retry_after(r, where.drive)) return kNotReady;
    }
}

const DirEntry* find_entry(const std::vector<DirEntry>& entries, std::string_view component) {
    for (const DirEntry& e : entries)
        if (e.host == component) return &e;
    std::string as_cp866 =
        looks_like_utf8(component) ? cp866::from_utf8(component, '\x01') : std::string(component);
    for (const DirEntry& e : entries)
        if (same_name(e.dos, as_cp866)) return &e;
    for (const DirEntry& e : entries)
        if (same_name(cp866::from_utf8(e.host, '\x01'), as_cp866)) return &e;
    return nullptr;
}

int chdir(std::string_view path) {
    if (path.empty()) return -1;
    Location where;
    if (resolve_dir(path, where) != kPathOk) return -1;
    set_current_parts(where.drive, where.parts);
    return 0;
}

std::string current_directory(int drive) {
    if (drive < 0) drive = getdisk();
    std::string out = std::string(1, static_cast<char>('A' + drive)) + ":\\";
    const std::vector<std::string>& parts = current_parts(drive);
    Location parent{drive, {}};
    std::vector<DirEntry> entries;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) out += '\\';
        const DirEntry* e = nullptr;
        if (drive_ready(drive) && read_dir(parent.host(), entries) == kReadOk)
            e = find_entry(entries, parts[i]);
        out += e ? e->dos : dos_names({parts[i]})[0];
        parent.parts.push_back(parts[i]);
    }
    return out;
}

}  // namespace host::dos
