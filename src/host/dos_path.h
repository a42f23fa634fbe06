// DOS paths on the host: "\" and "/" both separate, a drive prefix selects the drive, a path
// without a leading separator starts in that drive's current directory, and every component
// matches case-insensitively by its DOS name (8.3 or alias), by its host name or by the host
// name in CP866. Touching a drive that is not ready raises the critical error "drive not
// ready" (code 2), a host I/O fault "read fault" (11) or "general failure" (12), through the
// hard-error hook; a retry answer repeats the step, any other answer fails it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/dos_dir.h"

namespace host::dos {

enum PathResult { kPathOk = 0, kNoPath = -1, kBadDrive = -2, kNotReady = -3 };

struct Location {
    int drive = 0;
    std::vector<std::string> parts;  // host folder names below the drive's root
    std::string host() const;
};

// The directory a path names.
int resolve_dir(std::string_view path, Location& out);
// A path cut before its last component: "D:\SUB\X.DAT" → "D:\SUB\" and "X.DAT";
// "D:X.DAT" → "D:" and "X.DAT"; "X.DAT" → "" and "X.DAT".
void split_leaf(std::string_view path, std::string_view& dir, std::string_view& leaf);
// The entries of a directory, read with the critical-error rule above.
int read_location(const Location& where, std::vector<DirEntry>& out);
// The entry of `entries` a path component names, or null.
const DirEntry* find_entry(const std::vector<DirEntry>& entries, std::string_view component);

// Changes the current directory of the path's drive (the current drive stays): 0 or -1.
int chdir(std::string_view path);
// The current directory of `drive` (the current drive when -1) in DOS form: "C:\HOME\ANNA".
std::string current_directory(int drive = -1);

// True for text that is well-formed UTF-8 with at least one non-ASCII character.
bool looks_like_utf8(std::string_view text);

}  // namespace host::dos
