#include "mps_run.h"

#include <strings.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "model/lp_reader.h"
#include "model/mps_reader.h"
#include "model/residuals.h"
#include "model/solution_file.h"
#include "model/text_file.h"
#include "pfi_run.h"
#include "primal_run.h"
#include "run_outcome.h"

namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) {
    g_interrupted.store(true);
}

// Ctrl+C sets the flag the run polls; the handler goes after one signal, so that a second
// Ctrl+C ends the program.
class InterruptFlag {
  public:
    InterruptFlag() {
        g_interrupted.store(false);
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        installed_ = ::sigaction(SIGINT, &action, &previous_) == 0;
    }
    ~InterruptFlag() {
        if (installed_) ::sigaction(SIGINT, &previous_, nullptr);
    }
    InterruptFlag(const InterruptFlag&) = delete;
    InterruptFlag& operator=(const InterruptFlag&) = delete;

  private:
    struct sigaction previous_ {};
    bool installed_ = false;
};

int ExitCode(RunStatus status) {
    switch (status) {
        case RunStatus::kOptimal:
            return kMpsOptimal;
        case RunStatus::kUnbounded:
            return kMpsUnbounded;
        case RunStatus::kInfeasible:
            return kMpsInfeasible;
        case RunStatus::kTimeLimit:
            return kMpsTimeLimit;
        case RunStatus::kIterationLimit:
            return kMpsIterationLimit;
        case RunStatus::kInterrupted:
            return kMpsInterrupted;
        case RunStatus::kStalled:
        case RunStatus::kFailed:
            break;
    }
    return kMpsFailure;
}

void PrintReport(const model::Model& m, const RunOutcome& out, double seconds) {
    std::printf("Status: %s\n", RunStatusName(out.status));
    if (!out.detail.empty()) std::printf("Note: %s\n", out.detail.c_str());
    if (out.has_point) {
        if (out.status == RunStatus::kOptimal)
            std::printf("Objective: %.12g\n", out.objective);
        else
            std::printf("Objective at the point reached (not optimal): %.12g\n", out.objective);
        if (m.offset != 0) std::printf("Objective constant: %.12g\n", m.offset);
        std::printf("Primal residual: %.3g\n", out.residuals.primal());
        if (out.has_duals) {
            std::printf("Dual residual: %.3g\n", out.residuals.dual());
            std::printf("Complementarity: %.3g\n", out.residuals.complementarity);
        }
    } else if (out.status == RunStatus::kInfeasible && out.infeasibility > 0) {
        std::printf("Infeasibility: %.6g\n", out.infeasibility);
    }
    std::printf("Iterations: phase 1 %lld, phase 2 %lld\n", out.phase1_iterations,
                out.phase2_iterations);
    for (const std::string& line : out.extra_lines) std::printf("%s\n", line.c_str());
    if (out.time_detail.empty())
        std::printf("Time: %.3f s\n", seconds);
    else
        std::printf("Time: %.3f s (%s)\n", seconds, out.time_detail.c_str());
}

// One rule for integer columns, whatever the format: this is a linear programme solver, so a
// model that declares some is refused, unless the LP relaxation is asked for (and then said).
bool CheckIntegrality(const MpsRunOptions& options, std::size_t line, const std::string& what,
                      std::vector<std::string>& warnings, std::string& error) {
    if (line == 0) return true;
    if (!options.relax) {
        error = "line " + std::to_string(line) + ": integer columns are not supported: " + what +
                " (--relax solves the LP relaxation)";
        return false;
    }
    warnings.push_back("integer columns are solved as continuous (the LP relaxation)");
    return true;
}

// The model by the reader of its format. An LP file names no model: it takes the name of
// its file, without the folder and the extensions.
bool ReadModel(const MpsRunOptions& options, const std::string& shown, model::Model& m,
               std::vector<std::string>& warnings, std::string& error) {
    if (options.format == ModelFormat::kMps) {
        model::MpsDetails details;
        const bool ok = model::readMpsFile(options.model, m, error, details);
        warnings = std::move(details.warnings);
        return ok && CheckIntegrality(options, details.first_integer_line, details.first_integer,
                                      warnings, error);
    }
    model::LpDetails details;
    const bool ok = model::readLpFile(options.model, m, error, details);
    warnings = std::move(details.warnings);
    if (!ok || !CheckIntegrality(options, details.first_integer_line, details.first_integer,
                                 warnings, error))
        return false;
    std::string base = shown.substr(shown.find_last_of('/') + 1);
    for (const char* tail : {".gz", ".lp"})
        if (base.size() > std::strlen(tail) &&
            strcasecmp(base.c_str() + base.size() - std::strlen(tail), tail) == 0)
            base.resize(base.size() - std::strlen(tail));
    m.name = base;
    return true;
}

}  // namespace

int RunMps(const MpsRunOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    model::Model m;
    std::vector<std::string> warnings;
    std::string error;
    const std::string& name = options.shown_name.empty() ? options.model : options.shown_name;
    if (!ReadModel(options, name, m, warnings, error)) {
        std::fprintf(stderr, "tabulon-solve: %s: %s\n", name.c_str(), error.c_str());
        return kMpsFailure;
    }
    for (const std::string& w : warnings)
        std::fprintf(stderr, "tabulon-solve: %s: warning: %s\n", name.c_str(), w.c_str());
    // Ctrl+C is caught from here on; the sizes come first, so that a run stopped early still
    // shows them.
    InterruptFlag interrupt_flag;
    std::printf("Model: %s (%d rows, %d columns, %d nonzeros)\n",
                model::escapeForMessage(m.name).c_str(), m.num_row, m.num_col, m.numNonzeros());
    std::fflush(stdout);

    RunLimits limits;
    limits.started = started;
    limits.time_limit = options.time_limit;
    limits.iteration_limit = options.iteration_limit;
    limits.interrupted = &g_interrupted;
    RunOutcome out = options.engine == MpsEngine::kPfi || !options.results.empty()
                         ? RunPfi(m, options, limits)
                         : RunPrimal(m, options, limits);
    if (!out.error.empty()) {
        std::fprintf(stderr, "tabulon-solve: %s\n", out.error.c_str());
        return kMpsFailure;
    }
    if (out.has_point) {
        out.residuals = model::primalResiduals(m, out.lines.col_value, out.lines.row_activity);
        if (out.has_duals)
            model::addDualResiduals(m, out.lines.col_value, out.lines.row_activity,
                                    out.lines.row_dual, out.lines.col_dual, out.residuals);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    PrintReport(m, out, seconds);
    int code = ExitCode(out.status);
    if (!options.solution.empty() && out.has_point) {
        if (!model::writeSolutionFile(options.solution, m, out.lines, error)) {
            std::fprintf(stderr, "tabulon-solve: %s\n", error.c_str());
            code = kMpsFailure;
        }
    } else if (!options.solution.empty()) {
        std::fprintf(stderr, "tabulon-solve: %s not written: the run ended %s, without a point\n",
                     options.solution.c_str(), RunStatusName(out.status));
    }
    // Standard output is checked up to its close too: a report lost is a failure.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "tabulon-solve: cannot write the report to standard output\n");
        code = kMpsFailure;
    }
    return code;
}
