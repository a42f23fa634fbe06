#include "pfi_run.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "host/cp866.h"
#include "lp/dos_text_file.h"
#include "lp/results_format.h"
#include "pfi_solver.h"

namespace {

using Clock = std::chrono::steady_clock;

// One line on standard error, rewritten a few times a second; or, as a log, one line each
// time.
class ProgressLine {
  public:
    ProgressLine(bool on, bool log) : on_(on), log_(log) {}
    ~ProgressLine() { Clear(); }
    void Show(int phase, long long iteration, double objective) {
        if (!on_) return;
        auto now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        std::fprintf(stderr,
                     log_ ? "phase %d  iteration %lld  objective %.10g\n"
                          : "\rphase %d  iteration %lld  objective %.10g   ",
                     phase, iteration, objective);
        std::fflush(stderr);
        shown_ = !log_;
    }
    void Clear() {
        if (!shown_) return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        shown_ = false;
    }

  private:
    bool on_, log_;
    bool shown_ = false;
    Clock::time_point last_{};
};

void WriteBlock(std::ostream& out, std::string& block, int phase, long long iteration,
                double objective, std::int32_t rows, const std::int32_t* basis, const double* x) {
    block.clear();
    lp::AppendIterationBlock(block, iteration, phase == 1 ? " (фаза 1)"_cp866 : " (фаза 2)"_cp866,
                             rows, basis, x, objective);
    out.write(block.data(), std::streamsize(block.size()));
}

// Thrown from the iteration observer to end the run at a limit.
struct Stopped {
    RunStatus status;
};

}  // namespace

RunOutcome RunPfi(const model::Model& m, const MpsRunOptions& options, const RunLimits& limits) {
    RunOutcome out;
    // The sizes come first, so that a run stopped early still shows them.
    std::int32_t canonical_rows = 0;
    {
        pfi::CanonicalForm sizes = pfi::MakeCanonical(m);
        std::printf("Canonical form: %d rows, %d columns, %d artificial\n", sizes.A.rows,
                    sizes.A.cols, sizes.artificials);
        std::fflush(stdout);
        canonical_rows = sizes.A.rows;
        if (!sizes.infeasible.empty()) {
            out.status = RunStatus::kInfeasible;
            out.detail = sizes.infeasible;
            return out;
        }
    }

    lp::DosTextFile results;
    if (!options.results.empty()) {
        results.open(options.results.c_str());
        if (!results) {
            out.error = "cannot create " + options.results;
            return out;
        }
    }
    ProgressLine progress(!options.quiet && (options.log_progress || ::isatty(2)),
                          options.log_progress);
    std::string block;
    long long iterations = 0;
    pfi::PfiSolution solution;
    try {
        solution = pfi::SolveByCanonicalForm(
            m, options.scale, options.refactor,
            [&](int phase, std::int64_t iteration, double objective, const std::int32_t* basis,
                const double* x) {
                if (limits.interrupted && limits.interrupted->load())
                    throw Stopped{RunStatus::kInterrupted};
                if (limits.iteration_limit >= 0 && iterations >= limits.iteration_limit)
                    throw Stopped{RunStatus::kIterationLimit};
                if (limits.time_limit >= 0 &&
                    std::chrono::duration<double>(Clock::now() - limits.started).count() >
                        limits.time_limit)
                    throw Stopped{RunStatus::kTimeLimit};
                ++iterations;
                progress.Show(phase, iteration, objective);
                if (results.is_open())
                    WriteBlock(results, block, phase, iteration, objective, canonical_rows, basis,
                               x);
            });
    } catch (const Stopped& stopped) {
        progress.Clear();
        out.status = stopped.status;
        out.detail = "the canonical-form route keeps no point when it stops early";
        out.phase1_iterations = iterations;
        if (results.is_open()) results.close();
        return out;
    }
    progress.Clear();
    const pfi::TwoPhaseResult& r = solution.run;
    out.phase1_iterations = r.phase1_iterations;
    out.phase2_iterations = r.phase2_iterations;
    out.infeasibility = r.infeasibility;
    switch (r.status) {
        case pfi::LpStatus::Optimal:
            out.status = RunStatus::kOptimal;
            break;
        case pfi::LpStatus::Unbounded:
            out.status = RunStatus::kUnbounded;
            break;
        case pfi::LpStatus::Infeasible:
            out.status = RunStatus::kInfeasible;
            break;
        case pfi::LpStatus::Failed:
            out.status = RunStatus::kFailed;
            out.detail =
                "phase 1 ended unbounded, or a cycle the guard had to stop: numerical trouble";
            break;
    }
    if (results.is_open()) {
        results << (r.status == pfi::LpStatus::Optimal
                        ? "\nДанное решение является оптимальным!\n"_cp866
                    : r.status == pfi::LpStatus::Unbounded ? "\nОптимум неограничен...!\n"_cp866
                    : r.status == pfi::LpStatus::Failed
                        ? "\nВычисления прерваны: потеря точности в фазе 1!\n"_cp866
                        : "\nДопустимых решений нет!\n"_cp866);
        results.close();
        if (!results) {
            out.error = "cannot write " + options.results;
            return out;
        }
    }
    if (solution.retried_unscaled)
        out.extra_lines.push_back("Scaled run gave up after " +
                                  std::to_string(solution.earlier_iterations) +
                                  " iterations; solved unscaled");
    if (r.status == pfi::LpStatus::Optimal) {
        out.has_point = true;
        out.objective = solution.objective;
        out.lines.col_value = solution.x;
        out.lines.row_activity = model::rowActivities(m, solution.x);
        char text[120];
        std::snprintf(text, sizeof text,
                      "Residual: %.3g (max |A y - b| / (1 + max |b|) of the canonical form)",
                      pfi::RelativeResidual(solution.cf, solution.y));
        out.extra_lines.push_back(text);
    }
    if (r.dropped_columns > 0)
        out.extra_lines.push_back("Basic columns found dependent in a rebuild: " +
                                  std::to_string(r.dropped_columns));
    if (r.reinversions > 0)
        out.extra_lines.push_back("Rebuilds of the eta file: " + std::to_string(r.reinversions));
    return out;
}
