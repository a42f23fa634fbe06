// Two-phase solution of a canonical form: phase 1 minimises the sum of the artificial columns
// with the same iteration; a positive optimum (beyond a tolerance relative to the right-hand
// sides) means no feasible point. Phase 2 goes on from phase 1's basis and eta file with the
// true costs; artificials never enter again, and one left basic at zero leaves before it
// could move away from zero.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "canonical_form.h"
#include "lp/simplex.h"

namespace pfi {

// Failed: phase 1 ended "unbounded", which only rounding can make it (its objective is
// bounded below by 0), or a phase cycled even under the smallest-index rule: the run gives
// no verdict on the model.
enum class LpStatus { Optimal, Unbounded, Infeasible, Failed };

struct TwoPhaseResult {
    LpStatus status = LpStatus::Infeasible;
    std::int64_t phase1_iterations = 0;
    std::int64_t phase2_iterations = 0;
    double infeasibility = 0.0;        // sum of the artificials after phase 1
    std::vector<double> y;             // the canonical point (all columns)
    double canonical_objective = 0.0;  // cost . y + offset
    std::int64_t reinversions = 0;
    std::int64_t dropped_columns = 0;  // basic columns a rebuild found dependent
};

// Called at the start of every iteration of either phase.
using PhaseObserver = std::function<void(int phase, std::int64_t iteration, double objective,
                                         const std::int32_t* basis, const double* x)>;

struct TwoPhaseOptions {
    // Pivots between rebuilds of the eta file; 0 never; -1 chooses by size: a rebuild costs
    // about m^2, so every max(100, m / 8) pivots.
    std::int32_t refactor_every = 0;
    double optimality = lp::kOptimalityThreshold;
    double pivot = lp::kPivotTolerance;
    double harris = 0.0;  // see SimplexEngine::SetTolerances
};

// What model files get: entries near 1 after scaling make both thresholds relative, and the
// eta file is rebuilt at the size-dependent interval. (Harris's ratio test with 1e-9 solves
// the scsd models without the unscaled retry, but gave a wrong optimum on one random model
// of the scaling test: not used until that is understood.)
inline TwoPhaseOptions ForScaledModels() {
    return TwoPhaseOptions{-1, -1e-9, 1e-9, 0.0};
}

TwoPhaseResult SolveTwoPhase(const CanonicalForm& cf, const PhaseObserver& observe = {},
                             const TwoPhaseOptions& options = {});

}  // namespace pfi
