#include "lp/dos_text_file.h"

#include <cstring>
#include <string>

#include "host/dos_files.h"

namespace lp {

DosTextBuf::DosTextBuf() = default;

DosTextBuf::~DosTextBuf() {
    close();
}

bool DosTextBuf::open(const char* name) {
    close();
    failed_ = false;
    used_ = 0;
    std::string host = host::dos::resolve_for_open(name, true);
    file_ = host.empty() ? nullptr : out_.open(host);
    return file_ != nullptr;
}

bool DosTextBuf::close() {
    if (!file_) return !failed_;
    Drain();
    if (!out_.commit(failed_)) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

bool DosTextBuf::Drain() {
    if (used_ > 0 && file_ && std::fwrite(buffer_, 1, used_, file_) != used_) failed_ = true;
    used_ = 0;
    return !failed_;
}

bool DosTextBuf::Put(const char* s, std::size_t len) {
    if (!file_) return false;
    while (len > 0) {
        // Room for the longest step: one byte, or CR LF for a line feed.
        if (sizeof buffer_ - used_ <= 2 && !Drain()) return false;
        const char* lf = static_cast<const char*>(std::memchr(s, '\n', len));
        std::size_t plain = lf ? std::size_t(lf - s) : len;
        std::size_t room = sizeof buffer_ - used_ - 2;
        if (plain > room) plain = room;
        std::memcpy(buffer_ + used_, s, plain);
        used_ += plain;
        s += plain;
        len -= plain;
        if (len > 0 && *s == '\n') {
            buffer_[used_++] = '\r';
            buffer_[used_++] = '\n';
            ++s;
            --len;
        }
    }
    return !failed_;
}

DosTextBuf::int_type DosTextBuf::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    char c = traits_type::to_char_type(ch);
    return Put(&c, 1) ? ch : traits_type::eof();
}

std::streamsize DosTextBuf::xsputn(const char* s, std::streamsize count) {
    return Put(s, std::size_t(count)) ? count : 0;
}

int DosTextBuf::sync() {
    return Drain() && (!file_ || std::fflush(file_) == 0) ? 0 : -1;
}

DosTextFile::DosTextFile() : std::ostream(&buf_) {}

void DosTextFile::open(const char* name) {
    clear();
    if (!buf_.open(name)) setstate(std::ios::failbit);
}

void DosTextFile::close() {
    if (!buf_.close()) setstate(std::ios::badbit);
}

}  // namespace lp
