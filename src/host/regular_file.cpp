#include "host/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/machine.h"

namespace host {

int open_regular(const std::string& host_path, ReadOpen& result) {
    present_before_blocking();
    // A device is not even opened: opening some of them acts on the hardware.
    struct stat st {};
    if (::stat(host_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        result = ReadOpen::kNotRegular;
        return -1;
    }
    int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        result = ReadOpen::kCannotOpen;
        return -1;
    }
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        result = ReadOpen::kCannotOpen;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        result = ReadOpen::kNotRegular;
        return -1;
    }
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    result = ReadOpen::kOk;
    return fd;
}

bool is_regular_file(const std::string& host_path) {
    struct stat st {};
    return ::stat(host_path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace host
