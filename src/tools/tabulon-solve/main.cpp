// tabulon-solve PROBLEM [--output FILE]: the batch sibling of the interactive program. The
// same reader and solve run write the results file; every message the interactive program
// would show in a box goes to standard error as UTF-8; standard output gets the verdict and
// the last iteration block. It never waits for a key and never touches the terminal.
// Exit status: 0 optimal, 2 unbounded, 1 any failure.
// tabulon-solve --mps MODEL (or a name ending in .mps or .mps.gz) solves an MPS model instead
// (exit status 3 infeasible, 4 time limit, 5 iteration limit, 6 interrupted).
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/cp866.h"
#include "lp/gerror.h"
#include "lp/problem_data.h"
#include "lp/problem_reader.h"
#include "lp/progress.h"
#include "lp/results_file.h"
#include "lp/simplex.h"
#include "mps_run.h"
#include "problem_run.h"

using namespace lp;

namespace {

constexpr int kOptimal = 0;
constexpr int kFailure = 1;

bool EndsWith(const std::string& s, const char* tail) {
    std::string t(tail);
    if (s.size() < t.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - t.size() + i])) != t[i])
            return false;
    return true;
}

void Usage(std::FILE* to) {
    std::fputs(
        "usage: tabulon-solve PROBLEM [--output FILE]\n"
        "       tabulon-solve --mps MODEL [--solution FILE] [--results FILE] [--quiet]\n"
        "                     [--refactor K] [--no-scale] [--engine pfi]\n"
        "                     [--time-limit SECONDS] [--iteration-limit N]\n"
        "Solves the linear programme in the problem file PROBLEM and writes the results file\n"
        "(default TABULON.RES in the current directory). Prints the verdict and the last\n"
        "iteration block; messages go to standard error.\n"
        "With --mps (or a MODEL named *.mps or *.mps.gz) it reads an MPS model (fixed or free\n"
        "format, plain or gzip), solves it and prints the status, the objective, the iterations\n"
        "of each phase, the largest residuals of the point and the time; --solution writes one\n"
        "line per column (name and value), then \"rows\" and one line per row (name and\n"
        "activity). --engine pfi solves the canonical form by the product-form iteration:\n"
        "--results writes its every iteration block, the model is scaled (unless --no-scale)\n"
        "and the eta file rebuilt every K pivots (--refactor; 0 never; by default\n"
        "K = max(100, rows / 8)). --time-limit and --iteration-limit end the run at that\n"
        "point, as Ctrl+C does.\n"
        "Exit status: 0 optimal, 2 unbounded, 3 infeasible (MPS), 4 time limit, 5 iteration\n"
        "limit, 6 interrupted, 1 failure.\n",
        to);
}

}  // namespace

int main(int argc, char** argv) {
    const char* problem = nullptr;
    const char* output = "TABULON.RES";
    bool mps = false;
    MpsRunOptions mps_options;
    // Options that take a file name: --name FILE or --name=FILE.
    auto value_of = [&](int& i, const char* name, std::string& into) {
        std::size_t len = std::strlen(name);
        if (std::strcmp(argv[i], name) == 0) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tabulon-solve: %s needs a file name\n", name);
                std::exit(kFailure);
            }
            into = argv[++i];
            return true;
        }
        if (std::strncmp(argv[i], name, len) == 0 && argv[i][len] == '=') {
            into = argv[i] + len + 1;
            return true;
        }
        return false;
    };
    for (int i = 1; i < argc; ++i) {
        if (value_of(i, "--mps", mps_options.model)) {
            mps = true;
            continue;
        }
        if (value_of(i, "--solution", mps_options.solution) ||
            value_of(i, "--results", mps_options.results))
            continue;
        if (std::strcmp(argv[i], "--quiet") == 0) {
            mps_options.quiet = true;
            continue;
        }
        if (std::strcmp(argv[i], "--no-scale") == 0) {
            mps_options.scale = false;
            continue;
        }
        std::string engine, limit;
        if (value_of(i, "--engine", engine)) {
            if (engine != "pfi") {
                std::fprintf(stderr, "tabulon-solve: --engine needs pfi\n");
                return kFailure;
            }
            mps_options.engine = MpsEngine::kPfi;
            continue;
        }
        if (value_of(i, "--time-limit", limit)) {
            char* end = nullptr;
            double seconds = std::strtod(limit.c_str(), &end);
            if (limit.empty() || *end != '\0' || !(seconds >= 0) || seconds > 1e9) {
                std::fprintf(stderr, "tabulon-solve: --time-limit needs seconds from 0 to 1e9\n");
                return kFailure;
            }
            mps_options.time_limit = seconds;
            continue;
        }
        if (value_of(i, "--iteration-limit", limit)) {
            char* end = nullptr;
            long long n = std::strtoll(limit.c_str(), &end, 10);
            if (limit.empty() || *end != '\0' || n < 0) {
                std::fprintf(stderr, "tabulon-solve: --iteration-limit needs a count from 0\n");
                return kFailure;
            }
            mps_options.iteration_limit = n;
            continue;
        }
        std::string refactor;
        if (value_of(i, "--refactor", refactor)) {
            char* end = nullptr;
            long k = std::strtol(refactor.c_str(), &end, 10);
            if (refactor.empty() || *end != '\0' || k < 0 || k > 1000000) {
                std::fprintf(stderr, "tabulon-solve: --refactor needs a count from 0 to 1000000\n");
                return kFailure;
            }
            mps_options.refactor = int(k);
            continue;
        }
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
    if (problem && !mps && (EndsWith(problem, ".mps") || EndsWith(problem, ".mps.gz"))) {
        mps = true;
        mps_options.model = problem;
        problem = nullptr;
    }
    if (mps) {
        if (problem) {
            std::fputs("tabulon-solve: only one problem file\n", stderr);
            return kFailure;
        }
        return RunMps(mps_options);
    }
    if (!problem) {
        Usage(stderr);
        return kFailure;
    }
    return RunProblem(problem, output);
}
