// One host folder read as a DOS directory: every entry with its DOS name (8.3 or alias) and
// its DOS attribute byte.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host::dos {

inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kHidden = 0x02;
inline constexpr std::uint8_t kSystem = 0x04;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;

struct DirEntry {
    std::string host;  // the host name (UTF-8)
    std::string dos;   // the DOS name (CP866, upper case)
    std::uint8_t attr = 0;
    std::uint32_t size = 0;
};

// The attribute byte of a host file: directory 10h, regular file 20h, hidden 02h for names
// beginning with a dot, read-only 01h when the user cannot write it. Other kinds of file
// (devices, pipes, sockets, broken links) are not DOS files: -1.
int host_attributes(const std::string& host_path, const std::string& host_name);

enum ReadResult { kReadOk = 0, kReadNotFound = -1 };
// Reads `host_dir` in the byte order of the host names ("." and ".." left out). Returns
// kReadOk, kReadNotFound (no such folder, or not allowed), or the critical error code of a
// host I/O fault (11 read fault, 12 general failure).
int read_dir(const std::string& host_dir, std::vector<DirEntry>& out);
// How many folders read_dir has listed: a name that is an exact host path needs none.
std::uint64_t read_dir_count();

}  // namespace host::dos
