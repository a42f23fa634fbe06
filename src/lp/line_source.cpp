#include "lp/line_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include "host/dos_files.h"

namespace lp {

LineSource::Opened LineSource::Open(const char* filename) {
    text_.clear();
    pos_ = 0;
    line_number_ = 0;
    host::ReadOpen result;
    int fd = host::dos::open_regular(filename, result);
    if (fd < 0)
        return result == host::ReadOpen::kNotRegular ? Opened::kNotRegular : Opened::kCannotOpen;
    Opened opened = Opened::kOk;
    try {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) text_.reserve(std::size_t(st.st_size));
        char chunk[65536];
        for (;;) {
            ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got > 0) {
                text_.append(chunk, std::size_t(got));
            } else if (got == 0) {
                break;
            } else if (errno != EINTR) {
                opened = Opened::kCannotOpen;
                break;
            }
        }
    } catch (const std::bad_alloc&) {
        opened = Opened::kNoMemory;
    } catch (const std::length_error&) {
        opened = Opened::kNoMemory;
    }
    ::close(fd);
    if (opened != Opened::kOk) std::string().swap(text_);
    return opened;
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
