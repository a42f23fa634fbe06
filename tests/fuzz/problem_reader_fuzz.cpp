// The problem file reader on arbitrary bytes, and a short solve run on what it accepts: no
// crash, no undefined behaviour, no leak, and every run ends.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>
#include <string>

#include "lp/gerror.h"
#include "lp/problem_data.h"
#include "lp/problem_reader.h"
#include "lp/progress.h"
#include "lp/simplex.h"

namespace {

void Ignore(const char*) {}

// A stream that drops what it is given.
class NullBuf : public std::streambuf {
  protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

// The reader takes a file name: each input goes into one file in memory, named through
// /proc (a file on disk would cost a flush per input on some file systems).
int MemoryFile() {
    static const int fd = ::memfd_create("problem", MFD_CLOEXEC);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    lp::SetGlobalErrorSink(Ignore);
    lp::SetIterationDisplay(nullptr);
    const int fd = MemoryFile();
    if (fd < 0 || ::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    const std::string name = "/proc/self/fd/" + std::to_string(fd);
    // n and m outlive a load: each input starts from none.
    lp::UnLoadData();
    lp::n = 0;
    lp::m = 0;
    if (lp::LoadInputData(name.c_str()) == 1 && std::int64_t(lp::n) * lp::m <= 4096) {
        NullBuf null;
        std::ostream out(&null);
        try {
            lp::RunSimplex(out, 2000);
        } catch (const lp::SolveRunAbandoned&) {
            lp::AfterTimeWork();
        }
    }
    lp::UnLoadData();
    return 0;
}
