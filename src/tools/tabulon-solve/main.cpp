// tabulon-solve: the batch sibling of the interactive program. A problem file is read and
// solved as the interactive program does it (problem_run); a model (MPS) is solved by the
// model path (mps_run). It never waits for a key and never touches the terminal. The options,
// the languages of the streams and the exit statuses are in --help (solve_options.cpp).
#include <cstdio>
#include <string>

#include "mps_run.h"
#include "problem_run.h"
#include "solve_options.h"
#include "standard_input.h"

namespace {

constexpr int kFailure = 1;

// Text on standard output, checked up to its flush.
int Print(const char* text) {
    std::fputs(text, stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("tabulon-solve: cannot write the standard output");
        return kFailure;
    }
    return 0;
}

// --verbose: what a model run is going to do.
void LogModelSettings(const MpsRunOptions& o, const char* shown) {
    const bool pfi = o.engine == MpsEngine::kPfi || !o.results.empty();
    std::fprintf(stderr, "tabulon-solve: model %s: engine %s, %s, ", shown,
                 pfi                            ? "pfi"
                 : o.engine == MpsEngine::kDual ? "dual"
                                                : "primal",
                 o.scale ? "scaled" : "not scaled");
    if (!pfi)
        std::fprintf(stderr, "pricing %s, ",
                     o.pricing == model::Pricing::kDevex     ? "devex"
                     : o.pricing == model::Pricing::kDantzig ? "dantzig"
                                                             : "steepest edge");
    if (pfi && o.refactor < 0)
        std::fputs("eta file rebuilt by size, ", stderr);
    else if (pfi && o.refactor == 0)
        std::fputs("eta file never rebuilt, ", stderr);
    else if (pfi)
        std::fprintf(stderr, "eta file rebuilt every %d pivots, ", o.refactor);
    if (o.time_limit >= 0)
        std::fprintf(stderr, "time limit %g s, ", o.time_limit);
    else
        std::fputs("no time limit, ", stderr);
    if (o.iteration_limit >= 0)
        std::fprintf(stderr, "iteration limit %lld\n", o.iteration_limit);
    else
        std::fputs("no iteration limit\n", stderr);
}

}  // namespace

int main(int argc, char** argv) {
    SolveOptions options;
    std::string error;
    switch (ParseCommandLine(argc, argv, options, error)) {
        case CommandLine::kHelp:
            return Print(kSolveHelp);
        case CommandLine::kVersion:
            return Print("tabulon-solve " TABULON_VERSION "\n");
        case CommandLine::kError:
            std::fprintf(stderr, "%s\nTry 'tabulon-solve --help' for more.\n", error.c_str());
            return kFailure;
        case CommandLine::kRun:
            break;
    }
    StandardInputCopy copy;
    const bool from_stdin = options.input == "-";
    if (from_stdin && !copy.Make(error)) {
        std::fprintf(stderr, "tabulon-solve: %s\n", error.c_str());
        return kFailure;
    }
    const std::string file = from_stdin ? copy.Path() : options.input;
    const char* shown = from_stdin ? kStandardInputName : options.input.c_str();
    if (options.kind == InputKind::kModel) {
        options.model.model = file;
        options.model.shown_name = shown;
        if (options.verbosity >= 2) LogModelSettings(options.model, shown);
        return RunMps(options.model);
    }
    return RunProblem(file.c_str(), options.output.c_str(), shown, options.verbosity >= 2);
}
