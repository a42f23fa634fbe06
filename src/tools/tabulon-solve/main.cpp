// tabulon-solve PROBLEM [--output FILE]: the batch sibling of the interactive program. The
// same reader and solve run write the results file; every message the interactive program
// would show in a box goes to standard error as UTF-8; standard output gets the verdict and
// the last iteration block. It never waits for a key and never touches the terminal.
// Exit status: 0 optimal, 2 unbounded, 1 any failure.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/cp866.h"
#include "lp/gerror.h"
#include "lp/problem_data.h"
#include "lp/problem_reader.h"
#include "lp/progress.h"
#include "lp/results_file.h"
#include "lp/simplex.h"

namespace {

constexpr int kOptimal = 0;
constexpr int kFailure = 1;
constexpr int kUnbounded = 2;

void Usage(std::FILE* to) {
    std::fputs(
        "usage: tabulon-solve PROBLEM [--output FILE]\n"
        "Solves the linear programme in the problem file PROBLEM and writes the results file\n"
        "(default TABULON.RES in the current directory). Prints the verdict and the last\n"
        "iteration block; messages go to standard error.\n"
        "Exit status: 0 optimal, 2 unbounded, 1 failure.\n",
        to);
}

void PrintUtf8(const std::string& cp866_text) {
    std::string utf8 = cp866::to_utf8(cp866_text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const char* problem = nullptr;
    const char* output = "TABULON.RES";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            Usage(stdout);
            return kOptimal;
        }
        if (std::strcmp(argv[i], "--output") == 0) {
            if (i + 1 >= argc) {
                std::fputs("tabulon-solve: --output needs a file name\n", stderr);
                return kFailure;
            }
            output = argv[++i];
        } else if (std::strncmp(argv[i], "--output=", 9) == 0) {
            output = argv[i] + 9;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "tabulon-solve: unknown option %s\n", argv[i]);
            Usage(stderr);
            return kFailure;
        } else if (problem) {
            std::fputs("tabulon-solve: only one problem file\n", stderr);
            Usage(stderr);
            return kFailure;
        } else {
            problem = argv[i];
        }
    }
    if (!problem) {
        Usage(stderr);
        return kFailure;
    }
    SetGlobalErrorSink(GlobalErrorToStderr);
    SetIterationDisplay(nullptr);
    OutFile = output;
    if (LoadInputData(problem) != 1) return kFailure;
    if (MSimplex() != 1) return kFailure;
    const bool optimal = LastVerdict == SimplexVerdict::Optimal;
    PrintUtf8(optimal ? "Данное решение является оптимальным!\n"_cp866
                      : "Оптимум неограничен...!\n"_cp866);
    PrintUtf8(LastIterationBlock);
    std::fflush(stdout);
    UnLoadData();
    return optimal ? kOptimal : kUnbounded;
}
