#include "host/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "host/machine.h"

namespace host {
namespace {

// The file a link leads to: the rename must replace that file, not the link.
std::string follow_links(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

mode_t current_umask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

}  // namespace

std::FILE* ReplacingFile::open(const std::string& target) {
    abandon();
    present_before_blocking();  // a FIFO blocks the open until a reader comes
    target_ = follow_links(target);
    temp_.clear();
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return nullptr;
    if (exists && !S_ISREG(st.st_mode)) {
        file_ = std::fopen(target_.c_str(), "wb");
        return file_;
    }
    // A file the user may not write stays as it is, even though its folder would allow a
    // rename over it.
    if (exists && ::access(target_.c_str(), W_OK) != 0) return nullptr;
    std::string dir = ".";
    std::string leaf = target_;
    if (auto slash = target_.rfind('/'); slash != std::string::npos) {
        dir = slash == 0 ? "/" : target_.substr(0, slash);
        leaf = target_.substr(slash + 1);
    }
    std::string pattern = (dir == "/" ? "" : dir) + "/." + leaf + ".XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0) {
        // No room for a second file in that folder (not writable): write the target itself.
        file_ = std::fopen(target_.c_str(), "wb");
        return file_;
    }
    ::fchmod(fd, exists ? (st.st_mode & 07777) : (0666 & ~current_umask()));
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        ::unlink(name.data());
        return nullptr;
    }
    temp_ = name.data();
    return file_;
}

bool ReplacingFile::commit(bool writes_failed) {
    if (!file_) return false;
    bool ok = !writes_failed && std::fflush(file_) == 0 && !std::ferror(file_);
    // Space on some file systems is only claimed when the data is written back.
    if (ok && !temp_.empty() && ::fsync(::fileno(file_)) != 0) ok = false;
    if (std::fclose(file_) != 0) ok = false;
    file_ = nullptr;
    if (temp_.empty()) return ok;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0) ok = false;
    if (!ok) ::unlink(temp_.c_str());
    temp_.clear();
    return ok;
}

void ReplacingFile::abandon() {
    if (!file_) return;
    std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

}  // namespace host
