#include "host/dos_find.h"

#include <cstring>

#include "host/dos_names.h"
#include "host/dos_path.h"

namespace host::dos {
namespace {

bool wanted(const DirEntry& e, std::string_view pattern, int attrib) {
    int special = e.attr & (kHidden | kSystem | kDirectory);
    if (special & ~attrib) return false;
    return wildcard_match(pattern, e.dos);
}

}  // namespace

int findfirst(std::string_view pattern, ffblk* block, int attrib) {
    std::string_view dir, leaf;
    split_leaf(pattern, dir, leaf);
    Location where;
    std::vector<DirEntry> entries;
    block->found.reset();
    if (resolve_dir(dir, where) != kPathOk || read_location(where, entries) != kPathOk) return -1;
    auto found = std::make_shared<std::vector<DirEntry>>();
    if (!where.parts.empty()) {
        for (const char* dot : {".", ".."}) {
            DirEntry e{dot, dot, kDirectory, 0};
            if (wanted(e, leaf, attrib)) found->push_back(e);
        }
    }
    for (const DirEntry& e : entries)
        if (wanted(e, leaf, attrib)) found->push_back(e);
    block->found = found;
    block->next = 0;
    block->host_dir = where.host();
    return findnext(block);
}

int findnext(ffblk* block) {
    if (!block->found || block->next >= block->found->size()) return -1;
    const DirEntry& e = (*block->found)[block->next++];
    block->ff_attrib = e.attr;
    block->ff_fsize = e.size;
    std::memset(block->ff_name, 0, sizeof block->ff_name);
    std::memcpy(block->ff_name, e.dos.data(), std::min<std::size_t>(e.dos.size(), 12));
    std::string base = block->host_dir;
    if (base.back() != '/') base += '/';
    block->ff_host = base + e.host;
    return 0;
}

}  // namespace host::dos
