#include "mps_run.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "host/cp866.h"
#include "lp/canonical_form.h"
#include "lp/dos_text_file.h"
#include "lp/model_solver.h"
#include "lp/mps_reader.h"
#include "lp/results_format.h"
#include "lp/two_phase.h"

using namespace lp;

namespace {

using Clock = std::chrono::steady_clock;

// One line on standard error, rewritten a few times a second.
class ProgressLine {
  public:
    explicit ProgressLine(bool on) : on_(on) {}
    ~ProgressLine() { Clear(); }
    void Show(int phase, long long iteration, double objective) {
        if (!on_) return;
        auto now = Clock::now();
        if (now - last_ < std::chrono::milliseconds(250)) return;
        last_ = now;
        std::fprintf(stderr, "\rphase %d  iteration %lld  objective %.10g   ", phase, iteration,
                     objective);
        std::fflush(stderr);
        shown_ = true;
    }
    void Clear() {
        if (!shown_) return;
        std::fputs("\r\033[K", stderr);
        std::fflush(stderr);
        shown_ = false;
    }

  private:
    bool on_;
    bool shown_ = false;
    Clock::time_point last_{};
};

void WriteBlock(std::ostream& out, std::string& block, int phase, long long iteration,
                double objective, std::int32_t rows, const std::int32_t* basis, const double* x) {
    block.clear();
    AppendIterationBlock(block, iteration, phase == 1 ? " (фаза 1)"_cp866 : " (фаза 2)"_cp866, rows,
                         basis, x, objective);
    out.write(block.data(), std::streamsize(block.size()));
}

}  // namespace

int RunMps(const MpsRunOptions& options) {
    auto started = Clock::now();
    LpModel model;
    std::string error;
    if (!ReadMpsFile(options.model.c_str(), model, error)) {
        std::fprintf(stderr, "tabulon-solve: %s: %s\n", options.model.c_str(), error.c_str());
        return 1;
    }
    for (const std::string& w : model.warnings)
        std::fprintf(stderr, "tabulon-solve: %s: warning: %s\n", options.model.c_str(), w.c_str());
    // The sizes come first, so that a run stopped early still shows them.
    std::int32_t canonical_rows = 0;
    {
        CanonicalForm sizes = MakeCanonical(model);
        std::printf("Model: %s (%d rows, %d columns)\n", model.name.c_str(), model.rows(),
                    model.cols());
        std::printf("Canonical form: %d rows, %d columns, %d artificial\n", sizes.A.rows,
                    sizes.A.cols, sizes.artificials);
        std::fflush(stdout);
        canonical_rows = sizes.A.rows;
        if (!sizes.infeasible.empty()) {
            std::printf("Status: infeasible (%s)\n", sizes.infeasible.c_str());
            return 3;
        }
    }

    DosTextFile results;
    if (!options.results.empty()) {
        results.open(options.results.c_str());
        if (!results) {
            std::fprintf(stderr, "tabulon-solve: cannot create %s\n", options.results.c_str());
            return 1;
        }
    }
    ProgressLine progress(!options.quiet && ::isatty(2));
    std::string block;
    ModelSolution solution = SolveModel(model, options.scale, options.refactor,
                                        [&](int phase, std::int64_t iteration, double objective,
                                            const std::int32_t* basis, const double* x) {
                                            progress.Show(phase, iteration, objective);
                                            if (results.is_open())
                                                WriteBlock(results, block, phase, iteration,
                                                           objective, canonical_rows, basis, x);
                                        });
    progress.Clear();
    const TwoPhaseResult& r = solution.run;
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    const char* status = r.status == LpStatus::Optimal     ? "optimal"
                         : r.status == LpStatus::Unbounded ? "unbounded"
                         : r.status == LpStatus::Failed
                             ? "failed (phase 1 ended unbounded: numerical trouble)"
                             : "infeasible";
    if (results.is_open()) {
        results << (r.status == LpStatus::Optimal ? "\nДанное решение является оптимальным!\n"_cp866
                    : r.status == LpStatus::Unbounded ? "\nОптимум неограничен...!\n"_cp866
                    : r.status == LpStatus::Failed
                        ? "\nВычисления прерваны: потеря точности в фазе 1!\n"_cp866
                        : "\nДопустимых решений нет!\n"_cp866);
        results.close();
        if (!results)
            std::fprintf(stderr, "tabulon-solve: cannot write %s\n", options.results.c_str());
    }
    std::printf("Status: %s\n", status);
    if (solution.retried_unscaled)
        std::printf("Scaled run gave up after %lld iterations; solved unscaled\n",
                    (long long)solution.earlier_iterations);
    if (r.status == LpStatus::Optimal) {
        std::printf("Objective: %.12g\n", solution.objective);
        if (model.objective_constant != 0)
            std::printf("Objective constant: %.12g\n", model.objective_constant);
        std::printf("Residual: %.3g (max |A y - b| / (1 + max |b|) of the canonical form)\n",
                    RelativeResidual(solution.cf, solution.y));
        if (!options.solution.empty()) {
            std::ofstream out(options.solution, std::ios::binary);
            char value[40];
            for (std::int32_t j = 0; j < model.cols() && out; ++j) {
                std::snprintf(value, sizeof value, "%.17g", solution.x[j]);
                out << model.col_names[j] << ' ' << value << '\n';
            }
            if (!out) {
                std::fprintf(stderr, "tabulon-solve: cannot write %s\n", options.solution.c_str());
                return 1;
            }
        }
    } else if (r.status == LpStatus::Infeasible) {
        std::printf("Infeasibility: %.6g\n", r.infeasibility);
    }
    std::printf("Iterations: phase 1 %lld, phase 2 %lld\n", (long long)r.phase1_iterations,
                (long long)r.phase2_iterations);
    if (r.dropped_columns > 0)
        std::printf("Basic columns found dependent in a rebuild: %lld\n",
                    (long long)r.dropped_columns);
    if (r.reinversions > 0)
        std::printf("Rebuilds of the eta file: %lld\n", (long long)r.reinversions);
    std::printf("Time: %.3f s\n", seconds);
    if (r.status == LpStatus::Failed) return 1;
    return r.status == LpStatus::Optimal ? 0 : r.status == LpStatus::Unbounded ? 2 : 3;
}
