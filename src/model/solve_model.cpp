#include "model/solve_model.h"

#include <algorithm>
#include <chrono>

namespace model {

namespace {

// A column or row whose lower bound lies above its upper one: no point at all.
std::string CrossedBounds(const Model& m) {
    for (int j = 0; j < m.num_col; ++j)
        if (m.col_lower[j] > m.col_upper[j])
            return "column " + (m.col_names.empty() ? std::to_string(j) : m.col_names[j]) +
                   " has its lower bound above its upper bound";
    for (int i = 0; i < m.num_row; ++i)
        if (m.row_lower[i] > m.row_upper[i])
            return "row " + (m.row_names.empty() ? std::to_string(i) : m.row_names[i]) +
                   " has its lower side above its upper side";
    return {};
}

SimplexResult Run(const Model& m, const SolveOptions& options, const SimplexOptions& simplex) {
    return options.engine == SimplexEngine::kDual ? solveDual(m, simplex) : solvePrimal(m, simplex);
}

void Measure(const Model& m, ModelSolution& s) {
    const SimplexResult& r = s.result;
    if (r.col_value.size() != static_cast<std::size_t>(m.num_col) ||
        r.row_activity.size() != static_cast<std::size_t>(m.num_row))
        return;
    s.residuals = primalResiduals(m, r.col_value, r.row_activity);
    if (r.col_dual.size() == r.col_value.size() && r.row_dual.size() == r.row_activity.size())
        addDualResiduals(m, r.col_value, r.row_activity, r.row_dual, r.col_dual, s.residuals);
}

// An optimum of the scaled model whose residuals in the unscaled one exceed this is taken up
// again, unscaled, from its basis: the engine's tolerances then hold in the model's own units.
constexpr double kCleanupResidual = 1e-9;

void CleanUpUnscaled(const Model& m, const SimplexOptions& options, ModelSolution& s) {
    ModelSolution again;
    again.result = solvePrimal(m, options, s.result.basis);
    if (again.result.status != SolveStatus::kOptimal) return;
    again.result.objective = objectiveValue(m, again.result.col_value);
    Measure(m, again);
    if (std::max(again.residuals.primal(), again.residuals.dual()) >=
        std::max(s.residuals.primal(), s.residuals.dual()))
        return;
    const long long scaled_iterations = s.result.iterations;
    const long long scaled_phase1 = s.result.phase1_iterations;
    s.result = std::move(again.result);
    s.result.iterations += scaled_iterations;
    s.result.phase1_iterations += scaled_phase1;
    s.residuals = again.residuals;
    s.cleaned_up_unscaled = true;
}

ModelSolution SolveAsGiven(const Model& m, const SolveOptions& options) {
    ModelSolution s;
    s.scaling.col_scale.assign(static_cast<std::size_t>(m.num_col), 1.0);
    s.scaling.row_scale.assign(static_cast<std::size_t>(m.num_row), 1.0);
    const std::string crossed = CrossedBounds(m);
    if (!crossed.empty()) {
        s.result.status = SolveStatus::kInfeasible;
        s.result.message = crossed;
        return s;
    }
    SimplexOptions simplex = options.simplex;
    if (options.scale) {
        const auto started = std::chrono::steady_clock::now();
        Scaling scaling = computeScaling(m);
        s.result = Run(scaleModel(m, scaling), options, options.simplex);
        unscalePoint(scaling, s.result.col_value, s.result.row_activity, s.result.col_dual,
                     s.result.row_dual);
        s.scaling = scaling;
        s.scaled = true;
        // A clean-up or a retry gets what is left of the limits.
        simplex.time_limit -=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (simplex.iteration_limit >= 0)
            simplex.iteration_limit = std::max(0LL, simplex.iteration_limit - s.result.iterations);
        if (s.result.status != SolveStatus::kStalled) {
            if (s.result.col_value.size() == static_cast<std::size_t>(m.num_col))
                s.result.objective = objectiveValue(m, s.result.col_value);
            Measure(m, s);
            if (s.result.status == SolveStatus::kOptimal &&
                (s.residuals.primal() > kCleanupResidual || s.residuals.dual() > kCleanupResidual))
                CleanUpUnscaled(m, simplex, s);
            return s;
        }
        s.earlier_iterations = s.result.iterations;
        s.retried_unscaled = true;
        s.scaled = false;
        s.scaling.col_scale.assign(static_cast<std::size_t>(m.num_col), 1.0);
        s.scaling.row_scale.assign(static_cast<std::size_t>(m.num_row), 1.0);
    }
    s.result = Run(m, options, simplex);
    if (s.result.col_value.size() == static_cast<std::size_t>(m.num_col))
        s.result.objective = objectiveValue(m, s.result.col_value);
    Measure(m, s);
    return s;
}

double SecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

bool HasPoint(const SimplexResult& r) {
    return r.status == SolveStatus::kOptimal || r.status == SolveStatus::kTimeLimit ||
           r.status == SolveStatus::kIterationLimit || r.status == SolveStatus::kInterrupted;
}

// The primal simplex from the postsolved basis on the model as stated: its point replaces the
// postsolved one when it is optimal and its residuals are within the clean-up bound or better.
void CleanUpPostsolved(const Model& m, const SimplexOptions& options, ModelSolution& s) {
    ModelSolution again;
    again.result = solvePrimal(m, options, s.result.basis);
    if (again.result.status != SolveStatus::kOptimal) return;
    again.result.objective = objectiveValue(m, again.result.col_value);
    Measure(m, again);
    const double before = std::max(s.residuals.primal(), s.residuals.dual());
    const double after = std::max(again.residuals.primal(), again.residuals.dual());
    if (after > kCleanupResidual && after >= before) return;
    s.presolve.cleanup_iterations = again.result.iterations;
    s.presolve.cleaned_up = true;
    again.result.iterations += s.result.iterations;
    again.result.phase1_iterations += s.result.phase1_iterations;
    s.result = std::move(again.result);
    s.residuals = again.residuals;
}

std::string ColumnName(const Model& m, int j) {
    return m.col_names.size() == static_cast<std::size_t>(m.num_col) ? m.col_names[j]
                                                                     : std::to_string(j);
}

}  // namespace

ModelSolution solveModel(const Model& m, const SolveOptions& options) {
    if (!options.presolve || !CrossedBounds(m).empty()) return SolveAsGiven(m, options);
    const auto started = std::chrono::steady_clock::now();
    PresolveOptions presolve_options = options.presolve_options;
    presolve_options.time_limit = std::min(presolve_options.time_limit, options.simplex.time_limit);
    if (!presolve_options.interrupt) presolve_options.interrupt = options.simplex.interrupt;
    PresolveResult p = presolve(m, presolve_options);
    ModelSolution s;
    s.presolve.ran = true;
    s.presolve.presolve_seconds = SecondsSince(started);
    s.presolve.rows_removed = p.rows_removed;
    s.presolve.cols_removed = p.cols_removed;
    s.presolve.nonzeros_removed = p.nonzeros_removed;
    if (p.status != PresolveStatus::kReduced) {
        s.presolve.stopped = p.status != PresolveStatus::kInfeasible;
        s.result.status = p.status == PresolveStatus::kInfeasible  ? SolveStatus::kInfeasible
                          : p.status == PresolveStatus::kTimeLimit ? SolveStatus::kTimeLimit
                                                                   : SolveStatus::kInterrupted;
        s.result.message =
            p.status == PresolveStatus::kInfeasible ? "presolve: " + p.message : p.message;
        return s;
    }
    SolveOptions inner = options;
    inner.presolve = false;
    inner.simplex.time_limit -= s.presolve.presolve_seconds;
    const auto solve_started = std::chrono::steady_clock::now();
    ModelSolution reduced = SolveAsGiven(p.reduced, inner);
    s.presolve.solve_seconds = SecondsSince(solve_started);
    if (reduced.result.status == SolveStatus::kStalled) {
        PresolveReport report = s.presolve;
        inner.simplex.time_limit -= s.presolve.solve_seconds;
        s = SolveAsGiven(m, inner);
        s.presolve = report;
        s.presolve.retried_without = true;
        s.earlier_iterations += reduced.result.iterations;
        return s;
    }
    s.scaled = reduced.scaled;
    s.retried_unscaled = reduced.retried_unscaled;
    s.cleaned_up_unscaled = reduced.cleaned_up_unscaled;
    s.earlier_iterations = reduced.earlier_iterations;
    s.scaling = std::move(reduced.scaling);
    const auto post_started = std::chrono::steady_clock::now();
    if (HasPoint(reduced.result) &&
        reduced.result.col_value.size() == static_cast<std::size_t>(p.reduced.num_col) &&
        reduced.result.col_dual.size() == static_cast<std::size_t>(p.reduced.num_col) &&
        reduced.result.row_dual.size() == static_cast<std::size_t>(p.reduced.num_row) &&
        reduced.result.basis.col_status.size() == static_cast<std::size_t>(p.reduced.num_col) &&
        reduced.result.basis.row_status.size() == static_cast<std::size_t>(p.reduced.num_row)) {
        s.result = postsolve(m, p, reduced.result);
        Measure(m, s);
        if (s.result.status == SolveStatus::kOptimal &&
            (s.residuals.primal() > kCleanupResidual || s.residuals.dual() > kCleanupResidual ||
             !basisMatchesDuals(m, s.result))) {
            SimplexOptions simplex = options.simplex;
            simplex.time_limit -= SecondsSince(started);
            if (simplex.iteration_limit >= 0)
                simplex.iteration_limit =
                    std::max(0LL, simplex.iteration_limit - s.result.iterations);
            CleanUpPostsolved(m, simplex, s);
        }
    } else {
        s.result.status = reduced.result.status;
        s.result.message = reduced.result.message;
        s.result.iterations = reduced.result.iterations;
        s.result.phase1_iterations = reduced.result.phase1_iterations;
        s.result.primal_infeasibility = reduced.result.primal_infeasibility;
        s.result.dual_infeasibility = reduced.result.dual_infeasibility;
    }
    if (s.result.status == SolveStatus::kOptimal && p.unbounded_col >= 0) {
        s.result.status = SolveStatus::kUnbounded;
        s.result.message = "presolve: column " + ColumnName(m, p.unbounded_col) +
                           " has no entries and its cost improves without bound";
    }
    s.presolve.postsolve_seconds = SecondsSince(post_started);
    return s;
}

}  // namespace model
