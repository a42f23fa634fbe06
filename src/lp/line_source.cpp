#include "lp/line_source.h"

#include <unistd.h>

#include <cerrno>

#include "host/dos_files.h"

namespace lp {

host::ReadOpen LineSource::Open(const char* filename) {
    text_.clear();
    pos_ = 0;
    line_number_ = 0;
    host::ReadOpen result;
    int fd = host::dos::open_regular(filename, result);
    if (fd < 0) return result;
    char chunk[65536];
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) {
            text_.append(chunk, std::size_t(got));
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            ok = false;
            break;
        }
    }
    ::close(fd);
    if (!ok) {
        text_.clear();
        return host::ReadOpen::kCannotOpen;
    }
    return host::ReadOpen::kOk;
}

void LineSource::ReadLine(std::string& line) {
    line.clear();
    std::size_t lf = text_.find('\n', pos_);
    std::size_t end = lf == std::string::npos ? text_.size() : lf;
    line.assign(text_, pos_, end - pos_);
    // A CR that ends a line belongs to the line break, as in a DOS text stream.
    if (lf != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
    pos_ = lf == std::string::npos ? text_.size() : lf + 1;
    ++line_number_;
}

bool LineSource::cr_only_line_ends() const {
    return text_.find('\n') == std::string::npos && text_.find('\r') != std::string::npos;
}

}  // namespace lp
