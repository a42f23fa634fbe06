#include "primal_run.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "model/solve_model.h"

namespace {

RunStatus StatusOf(model::SolveStatus s) {
    switch (s) {
        case model::SolveStatus::kOptimal:
            return RunStatus::kOptimal;
        case model::SolveStatus::kInfeasible:
            return RunStatus::kInfeasible;
        case model::SolveStatus::kUnbounded:
            return RunStatus::kUnbounded;
        case model::SolveStatus::kTimeLimit:
            return RunStatus::kTimeLimit;
        case model::SolveStatus::kIterationLimit:
            return RunStatus::kIterationLimit;
        case model::SolveStatus::kInterrupted:
            return RunStatus::kInterrupted;
        case model::SolveStatus::kStalled:
            break;
    }
    return RunStatus::kStalled;
}

const char* StatusWord(model::BasisStatus s) {
    switch (s) {
        case model::BasisStatus::kBasic:
            return "basic";
        case model::BasisStatus::kAtLower:
            return "lower";
        case model::BasisStatus::kAtUpper:
            return "upper";
        case model::BasisStatus::kAtZero:
            return "zero";
        case model::BasisStatus::kFixed:
            break;
    }
    return "fixed";
}

}  // namespace

RunOutcome RunPrimal(const model::Model& m, const MpsRunOptions& options, const RunLimits& limits) {
    model::SolveOptions solve;
    solve.scale = options.scale;
    solve.presolve = options.presolve;
    solve.engine = options.engine == MpsEngine::kDual ? model::SimplexEngine::kDual
                                                      : model::SimplexEngine::kPrimal;
    if (limits.time_limit >= 0) {
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - limits.started)
                .count();
        solve.simplex.time_limit = limits.time_limit - spent;
    }
    solve.simplex.iteration_limit = limits.iteration_limit;
    solve.simplex.pricing = options.pricing;
    solve.simplex.interrupt = limits.interrupted;
    solve.simplex.log_level = !options.quiet && (options.log_progress || ::isatty(2)) ? 1 : 0;
    model::ModelSolution s = model::solveModel(m, solve);
    const model::SimplexResult& r = s.result;

    RunOutcome out;
    out.status = StatusOf(r.status);
    if (out.status == RunStatus::kStalled || out.status == RunStatus::kInfeasible)
        out.detail = r.message;
    out.phase1_iterations = r.phase1_iterations;
    out.phase2_iterations = r.iterations - r.phase1_iterations;
    out.infeasibility = r.primal_infeasibility;
    // A point is reported at the optimum and where a limit stopped the run.
    const bool point = out.status == RunStatus::kOptimal || out.status == RunStatus::kTimeLimit ||
                       out.status == RunStatus::kIterationLimit ||
                       out.status == RunStatus::kInterrupted;
    if (point && r.col_value.size() == static_cast<std::size_t>(m.num_col) &&
        r.row_activity.size() == static_cast<std::size_t>(m.num_row)) {
        out.has_point = true;
        out.objective = r.objective;
        out.lines.col_value = r.col_value;
        out.lines.row_activity = r.row_activity;
        if (r.col_dual.size() == r.col_value.size() && r.row_dual.size() == r.row_activity.size()) {
            out.has_duals = true;
            out.lines.col_dual = r.col_dual;
            out.lines.row_dual = r.row_dual;
        }
        if (r.basis.col_status.size() == r.col_value.size() &&
            r.basis.row_status.size() == r.row_activity.size()) {
            for (model::BasisStatus b : r.basis.col_status)
                out.lines.col_status.push_back(StatusWord(b));
            for (model::BasisStatus b : r.basis.row_status)
                out.lines.row_status.push_back(StatusWord(b));
        }
    }
    if (s.presolve.ran) {
        const model::PresolveReport& p = s.presolve;
        char line[200];
        std::snprintf(line, sizeof line, "Presolve: %s%d rows, %d columns, %d nonzeros removed",
                      p.stopped ? "stopped before its end; " : "", p.rows_removed, p.cols_removed,
                      p.nonzeros_removed);
        out.extra_lines.push_back(line);
        std::snprintf(line, sizeof line, "presolve %.3f s, solve %.3f s, postsolve %.3f s",
                      p.presolve_seconds, p.solve_seconds, p.postsolve_seconds);
        out.time_detail = line;
        if (p.cleaned_up)
            out.extra_lines.push_back("Postsolved point taken up by the primal (" +
                                      std::to_string(p.cleanup_iterations) + " iterations)");
        if (p.retried_without)
            out.extra_lines.push_back("Reduced model's run stalled; solved without presolve");
    }
    if (s.retried_unscaled)
        out.extra_lines.push_back("Scaled run stalled after " +
                                  std::to_string(s.earlier_iterations) +
                                  " iterations; solved unscaled");
    if (s.cleaned_up_unscaled)
        out.extra_lines.push_back("Scaled optimum taken up again unscaled (its residuals)");
    return out;
}
