#include "two_phase.h"

#include <algorithm>
#include <cmath>

#include "lp/simplex_engine.h"

namespace pfi {

namespace {

// Phase 1 counts as feasible when the artificials sum to at most this share of the largest
// right-hand side (at least an absolute 1e-9).
constexpr double kFeasibilityTolerance = 1e-9;

}  // namespace

TwoPhaseResult SolveTwoPhase(const CanonicalForm& cf, const PhaseObserver& observe,
                             const TwoPhaseOptions& options) {
    TwoPhaseResult result;
    const std::int32_t m = cf.A.rows, n = cf.A.cols;
    std::vector<std::int32_t> basis = cf.basis;
    std::vector<double> x = cf.b;
    lp::SimplexEngine engine(cf.A, basis.data(), x.data());
    engine.SetTolerances(options.optimality, options.pivot, options.harris);
    std::int32_t every = options.refactor_every;
    if (every < 0) every = std::max<std::int32_t>(100, m / 8);
    engine.SetRefactoring(every, cf.b.data(), &cf.basis);
    int phase = 1;
    auto watch = [&](std::int64_t iteration, double objective) {
        if (observe) observe(phase, iteration, objective, basis.data(), x.data());
    };

    if (cf.artificials > 0) {
        std::vector<double> phase1(std::size_t(n), 0.0);
        for (std::int32_t j = 0; j < n; ++j)
            if (cf.artificial[j]) phase1[j] = 1.0;
        engine.SetCosts(phase1.data());
        lp::SimplexVerdict phase1_verdict = engine.Run(watch);
        result.phase1_iterations = engine.iterations();
        double w = 0.0, largest = 1.0;
        for (std::int32_t i = 0; i < m; ++i) {
            if (cf.artificial[basis[i]]) w += x[i];
            largest = std::max(largest, std::fabs(cf.b[i]));
        }
        result.infeasibility = w;
        result.reinversions = engine.reinversions();
        result.dropped_columns = engine.dropped_columns();
        if (phase1_verdict != lp::SimplexVerdict::Optimal) {
            result.status = LpStatus::Failed;
            return result;
        }
        if (!(w <= kFeasibilityTolerance * largest)) {
            result.status = LpStatus::Infeasible;
            return result;
        }
    }
    phase = 2;
    engine.SetExcluded(&cf.artificial);
    engine.SetHeldAtZero(&cf.artificial);
    engine.SetCosts(cf.cost.data());
    lp::SimplexVerdict verdict = engine.Run(watch);
    result.phase2_iterations = engine.iterations();
    result.status = verdict == lp::SimplexVerdict::Unbounded ? LpStatus::Unbounded
                    : verdict == lp::SimplexVerdict::Optimal ? LpStatus::Optimal
                                                             : LpStatus::Failed;
    result.reinversions = engine.reinversions();
    result.dropped_columns = engine.dropped_columns();
    result.y.assign(std::size_t(n), 0.0);
    for (std::int32_t i = 0; i < m; ++i) result.y[basis[i]] = x[i];
    double z = cf.offset;
    for (std::int32_t j = 0; j < n; ++j) z += cf.cost[j] * result.y[j];
    result.canonical_objective = z;
    return result;
}

}  // namespace pfi
