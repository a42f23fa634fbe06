#include "host/terminal/held_output.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "host/cp866.h"

namespace host::terminal::held {

namespace {

// One held stream: fd 1 or 2, the real file it was, the temporary file it goes to now.
struct Stream {
    int fd = -1;
    int real = -1;  // a duplicate of the original fd
    int file = -1;  // the temporary file (shared when both fds are the same terminal)
    bool owns_file = false;
};
Stream streams[2];
int stream_count = 0;
volatile bool redirected = false;

int make_temp_file() {
    int fd = ::memfd_create("held-output", MFD_CLOEXEC);
    if (fd >= 0) return fd;
    const char* dir = std::getenv("TMPDIR");
    char path[4096];
    std::snprintf(path, sizeof path, "%s/held-output-XXXXXX", dir && *dir ? dir : "/tmp");
    fd = ::mkostemp(path, O_CLOEXEC);
    if (fd >= 0) ::unlink(path);
    return fd;
}

// Characters that text written in UTF-8 by a library (a localized system error message, say)
// is made of: Latin, Greek and Cyrillic, punctuation, letter-like signs and arrows, box
// drawing. CP866 text seldom forms valid UTF-8, and then hardly ever these.
bool plausible(char32_t u) {
    return (u >= 0xA0 && u <= 0x52F) || (u >= 0x2000 && u <= 0x206F) ||
           (u >= 0x2100 && u <= 0x21FF) || (u >= 0x2500 && u <= 0x25FF);
}

bool valid_utf8_with_multibyte(const unsigned char* s, std::size_t n) {
    bool multibyte = false;
    for (std::size_t i = 0; i < n;) {
        unsigned char b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int extra = (b >= 0xC2 && b <= 0xDF)   ? 1
                    : (b >= 0xE0 && b <= 0xEF) ? 2
                    : (b >= 0xF0 && b <= 0xF4) ? 3
                                               : -1;
        if (extra < 0 || i + std::size_t(extra) >= n) return false;
        for (int k = 1; k <= extra; ++k)
            if ((s[i + std::size_t(k)] & 0xC0) != 0x80) return false;
        char32_t u = b & (extra == 1 ? 0x1F : 0x0F);
        for (int k = 1; k <= extra; ++k) u = (u << 6) | (s[i + std::size_t(k)] & 0x3F);
        if (!plausible(u)) return false;  // also rules out overlong forms
        multibyte = true;
        i += std::size_t(extra) + 1;
    }
    return multibyte;
}

void write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= std::size_t(w);
    }
}

// Writes the whole held file to `to`, line by line (long lines in pieces).
void copy_converted(int from, int to) {
    constexpr std::size_t kLine = 2048;
    char line[kLine];
    char out[3 * kLine];
    char chunk[4096];
    std::size_t used = 0;
    off_t offset = 0;
    for (;;) {
        ssize_t got = ::pread(from, chunk, sizeof chunk, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        offset += got;
        for (ssize_t i = 0; i < got; ++i) {
            line[used++] = chunk[i];
            if (chunk[i] == '\n' || used == kLine) {
                write_all(to, out, line_to_utf8(line, used, out));
                used = 0;
            }
        }
    }
    if (used) write_all(to, out, line_to_utf8(line, used, out));
}

}  // namespace

std::size_t line_to_utf8(const char* in, std::size_t n, char* out) {
    auto bytes = reinterpret_cast<const unsigned char*>(in);
    if (valid_utf8_with_multibyte(bytes, n)) {
        std::memcpy(out, in, n);
        return n;
    }
    std::size_t o = 0;
    for (std::size_t i = 0; i < n; ++i) {
        char32_t u = cp866::to_unicode(bytes[i]);
        if (u < 0x80) {
            out[o++] = static_cast<char>(u);
        } else if (u < 0x800) {
            out[o++] = static_cast<char>(0xC0 | (u >> 6));
            out[o++] = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            out[o++] = static_cast<char>(0xE0 | (u >> 12));
            out[o++] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out[o++] = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return o;
}

bool hold() {
    if (stream_count) return true;
    struct stat seen[2];
    for (int fd = 1; fd <= 2; ++fd) {
        if (!::isatty(fd)) continue;
        Stream s;
        s.fd = fd;
        s.real = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
        if (s.real < 0) continue;
        struct stat st;
        ::fstat(fd, &st);
        // Both fds on the same terminal share one file, so their order is kept.
        for (int i = 0; i < stream_count; ++i)
            if (seen[i].st_rdev == st.st_rdev) s.file = streams[i].file;
        if (s.file < 0) {
            s.file = make_temp_file();
            s.owns_file = true;
        }
        if (s.file < 0) {
            ::close(s.real);
            continue;
        }
        seen[stream_count] = st;
        streams[stream_count++] = s;
    }
    resume();
    return stream_count > 0;
}

void pause() {
    if (!redirected) return;
    for (int i = 0; i < stream_count; ++i) ::dup2(streams[i].real, streams[i].fd);
    redirected = false;
}

void resume() {
    if (redirected) return;
    for (int i = 0; i < stream_count; ++i) ::dup2(streams[i].file, streams[i].fd);
    redirected = stream_count > 0;
}

void release() {
    pause();
    int count = stream_count;
    stream_count = 0;
    for (int i = 0; i < count; ++i) {
        Stream& s = streams[i];
        if (s.owns_file) copy_converted(s.file, s.real);
        if (s.owns_file) ::close(s.file);
        ::close(s.real);
    }
}

}  // namespace host::terminal::held
