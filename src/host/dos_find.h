// Directory search as DOS offers it: find first with a path, a wildcard pattern and an
// attribute mask, then find next. Plain files (no hidden, system or directory bit) are always
// found; entries with those bits only when the mask has them. In a subdirectory "." and ".."
// come first. Names are DOS names (CP866, upper case).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/dos_dir.h"

namespace host::dos {

struct ffblk {
    std::uint8_t ff_attrib = 0;
    std::uint32_t ff_fsize = 0;
    char ff_name[13] = {};
    std::string ff_host;  // the host path of the entry found

    // The search: the entries still to deliver.
    std::shared_ptr<std::vector<DirEntry>> found;
    std::size_t next = 0;
    std::string host_dir;
};

// 0 and the first entry, or -1 when nothing matches or the path cannot be searched (a
// critical error answered with ignore ends the search here too).
int findfirst(std::string_view pattern, ffblk* block, int attrib);
int findnext(ffblk* block);

}  // namespace host::dos
