#include "problem_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/cp866.h"
#include "host/dos_files.h"
#include "lp/gerror.h"
#include "lp/matrix.h"
#include "lp/problem_data.h"
#include "lp/problem_reader.h"
#include "lp/progress.h"
#include "lp/results_file.h"
#include "lp/simplex.h"

namespace {

constexpr int kOptimal = 0;
constexpr int kFailure = 1;
constexpr int kUnbounded = 2;

// CP866 text to standard error as UTF-8, a character at a time: this also serves the matrix's
// out-of-memory message, so it must not allocate.
void WriteUtf8ToStderr(const char* cp866_text) {
    for (const char* p = cp866_text; *p; ++p) {
        char32_t u = cp866::to_unicode(static_cast<std::uint8_t>(*p));
        char bytes[4];
        std::size_t len = 0;
        if (u < 0x80) {
            bytes[len++] = char(u);
        } else if (u < 0x800) {
            bytes[len++] = char(0xC0 | (u >> 6));
            bytes[len++] = char(0x80 | (u & 0x3F));
        } else {
            bytes[len++] = char(0xE0 | (u >> 12));
            bytes[len++] = char(0x80 | ((u >> 6) & 0x3F));
            bytes[len++] = char(0x80 | (u & 0x3F));
        }
        std::fwrite(bytes, 1, len, stderr);
    }
    std::fflush(stderr);
}

// A message of the reader names the file and the line it stands on, as compilers do; the
// line break the message starts with is not needed after that.
const char* shown_problem = nullptr;  // the name messages give the problem file

void ProblemMessage(const char* cp866_text) {
    lp::ReaderPlace place;
    if (lp::CurrentReaderPlace(place)) {
        const char* file = shown_problem ? shown_problem : place.file;
        if (place.line > 0)
            std::fprintf(stderr, "%s:%lld: ", file, static_cast<long long>(place.line));
        else
            std::fprintf(stderr, "%s: ", file);
        if (*cp866_text == '\n') ++cp866_text;
    }
    WriteUtf8ToStderr(cp866_text);
}

bool SameFile(const char* a, const char* b) {
    std::string host_a = host::dos::resolve_for_open(a), host_b = host::dos::resolve_for_open(b);
    struct stat sa {
    }, sb{};
    return !host_a.empty() && !host_b.empty() && ::stat(host_a.c_str(), &sa) == 0 &&
           ::stat(host_b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void PrintUtf8(const std::string& cp866_text) {
    std::string utf8 = cp866::to_utf8(cp866_text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

// --verbose: each iteration's number, in the words of the results file.
void LogIteration(std::int64_t iteration) {
    char line[48];
    std::snprintf(line, sizeof line, "%s%lld\n", "Итерация N"_cp866,
                  static_cast<long long>(iteration));
    WriteUtf8ToStderr(line);
}

}  // namespace

int RunProblem(const char* problem, const char* output, const char* shown, bool log) {
    shown_problem = shown;
    if (log) {
        std::string line = "Файл результатов: "_cp866 + std::string(output) + "\n";
        WriteUtf8ToStderr(line.c_str());
    }
    if (SameFile(problem, output)) {
        std::fprintf(stderr, "tabulon-solve: %s is the problem file itself: results not written\n",
                     output);
        return kFailure;
    }
    lp::SetGlobalErrorSink(ProblemMessage);
    lp::SetMatrixFailureSink(WriteUtf8ToStderr);
    lp::SetIterationDisplay(log ? LogIteration : nullptr);
    lp::OutFile = output;
    if (lp::LoadInputData(problem) != 1) {
        if (lp::LastFileHadCrOnlyLineEnds())
            std::fprintf(stderr,
                         "%s: its lines end with CR alone, so it reads as one line; save it with "
                         "LF or CR LF line ends (tr '\\r' '\\n' converts it)\n",
                         shown);
        return kFailure;
    }
    if (lp::MSimplex() != 1) return kFailure;
    const bool optimal = lp::LastVerdict == lp::SimplexVerdict::Optimal;
    PrintUtf8(optimal ? "Данное решение является оптимальным!\n"_cp866
                      : "Оптимум неограничен...!\n"_cp866);
    PrintUtf8(lp::LastIterationBlock);
    lp::UnLoadData();
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tabulon-solve: cannot write the standard output: %s\n",
                     std::strerror(errno));
        return kFailure;
    }
    return optimal ? kOptimal : kUnbounded;
}
