#include "standard_input.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

StandardInputCopy::~StandardInputCopy() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool StandardInputCopy::Make(std::string& error) {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/tabulon-solve-XXXXXX";
    std::vector<char> buf(name.begin(), name.end());
    buf.push_back('\0');
    const int fd = ::mkstemp(buf.data());
    if (fd < 0) {
        error = "cannot make a copy of the standard input in " + name.substr(0, name.rfind('/')) +
                ": " + std::strerror(errno);
        return false;
    }
    path_ = buf.data();
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(0, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot read the standard input: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(fd, chunk + done, std::size_t(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                error = "cannot copy the standard input to " + path_ + ": " + std::strerror(errno);
                ::close(fd);
                return false;
            }
            done += put;
        }
    }
    if (::close(fd) != 0) {
        error = "cannot copy the standard input to " + path_ + ": " + std::strerror(errno);
        return false;
    }
    return true;
}
