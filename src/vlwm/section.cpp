#include "vlwm/section.h"

#include <cstring>
#include <new>

namespace vlwm {

namespace {
constexpr int kLineBytes = 512;  // the line reader gives at most 511 bytes and a zero

// Drops, in this order and each at most once, an end-of-file mark, a LF and a CR.
void strip_line_end(char* line) {
    std::size_t n = std::strlen(line);
    if (n && line[n - 1] == '\x1A') line[--n] = 0;
    if (n && line[n - 1] == '\n') line[--n] = 0;
    if (n && line[n - 1] == '\r') line[--n] = 0;
}
}  // namespace

SectionRead ReadSection(std::FILE* file, const char* label, int width,
                        std::vector<std::string>& lines) {
    const std::size_t len = label ? std::strlen(label) : 0;
    char buf[kLineBytes];
    if (len > 0) {
        for (;;) {
            if (!std::fgets(buf, sizeof buf, file)) return SectionRead::kNoLabel;
            if (std::strncmp(buf, label, len) == 0) break;
        }
    }
    lines.clear();
    try {
        while (std::fgets(buf, sizeof buf, file)) {
            if (len > 0 && buf[0] == label[0]) break;
            strip_line_end(buf);
            const std::size_t n = std::strlen(buf);
            lines.emplace_back(buf, n > static_cast<std::size_t>(width) ? width : n);
        }
    } catch (const std::bad_alloc&) {
        // What is stored so far is shown; with nothing stored the viewer reports it.
        if (lines.empty()) return SectionRead::kNoMemory;
    }
    return SectionRead::kOk;
}

}  // namespace vlwm
