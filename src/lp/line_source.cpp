#include "lp/line_source.h"

#include <cstdio>

#include "host/dos_files.h"

namespace lp {

bool LineSource::Open(const char* filename) {
    text_.clear();
    pos_ = 0;
    std::FILE* f = host::dos::fopen(filename, "rb");
    if (!f) return false;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) text_.append(chunk, got);
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) text_.clear();
    return ok;
}

void LineSource::ReadLine(char* buf) {
    std::size_t len = 0;
    while (pos_ < text_.size() && len < kMaxLine) {
        char c = text_[pos_];
        if (c == '\n') {
            ++pos_;
            break;
        }
        // A CR that ends a line belongs to the line break, as in a DOS text stream.
        if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            pos_ += 2;
            break;
        }
        buf[len++] = c;
        ++pos_;
    }
    buf[len] = '\0';
}

}  // namespace lp
