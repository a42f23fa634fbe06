#include "host/dos_dir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/dos_names.h"
#include "host/machine.h"

namespace host::dos {
namespace {

int critical_code(int err) {
    switch (err) {
        case ENOENT:
        case ENOTDIR:
        case EACCES:
        case EPERM:
        case ENAMETOOLONG:
        case ELOOP:
            return kReadNotFound;
        case EIO:
            return 11;  // read fault
        default:
            return 12;  // general failure
    }
}

}  // namespace

int host_attributes(const std::string& host_path, const std::string& host_name) {
    struct stat st {};
    if (::stat(host_path.c_str(), &st) != 0) return -1;
    int attr;
    if (S_ISDIR(st.st_mode))
        attr = kDirectory;
    else if (S_ISREG(st.st_mode))
        attr = kArchive;
    else
        return -1;
    if (!host_name.empty() && host_name[0] == '.') attr |= kHidden;
    if (::access(host_path.c_str(), W_OK) != 0) attr |= kReadOnly;
    return attr;
}

namespace {
std::uint64_t listings = 0;
}  // namespace

std::uint64_t read_dir_count() {
    return listings;
}

int read_dir(const std::string& host_dir, std::vector<DirEntry>& out) {
    ++listings;
    present_before_blocking();
    out.clear();
    DIR* dir = ::opendir(host_dir.c_str());
    if (!dir) return critical_code(errno);
    std::vector<std::string> names;
    errno = 0;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    int err = errno;
    ::closedir(dir);
    if (err != 0) return critical_code(err) == kReadNotFound ? kReadNotFound : 11;
    std::sort(names.begin(), names.end());
    std::string base = host_dir.back() == '/' ? host_dir : host_dir + "/";
    std::vector<std::string> kept;
    std::vector<std::uint8_t> attrs;
    std::vector<std::uint32_t> sizes;
    for (const std::string& name : names) {
        std::string path = base + name;
        int attr = host_attributes(path, name);
        if (attr < 0) continue;
        struct stat st {};
        ::stat(path.c_str(), &st);
        kept.push_back(name);
        attrs.push_back(static_cast<std::uint8_t>(attr));
        sizes.push_back(static_cast<std::uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF)));
    }
    std::vector<std::string> dos = dos_names(kept);
    for (std::size_t i = 0; i < kept.size(); ++i)
        out.push_back({kept[i], dos[i], attrs[i], sizes[i]});
    return kReadOk;
}

}  // namespace host::dos
