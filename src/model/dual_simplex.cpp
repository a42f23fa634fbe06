#include "model/dual_simplex.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "model/dual_engine.h"

namespace model {

namespace {

// The primal simplex finishes what the dual handed over, from the dual's last basis, with
// what is left of the limits; the iterations of both are counted.
SimplexResult finishWithPrimal(const Model& model, const SimplexOptions& options,
                               const SimplexResult& dual, DualEngine::Handover handover,
                               std::chrono::steady_clock::time_point started) {
    SimplexOptions primal = options;
    primal.time_limit -=
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (primal.iteration_limit >= 0)
        primal.iteration_limit = std::max(0LL, primal.iteration_limit - dual.iterations);
    // a clean-up starts next to the optimum: perturbing the bounds would only move it away
    if (handover == DualEngine::Handover::kCleanup) primal.perturbation = Perturbation::kOnStall;
    if (options.log_level > 0) {
        std::fprintf(stderr, "dual hands over to the primal after %lld iterations (%s)\n",
                     dual.iterations,
                     handover == DualEngine::Handover::kCleanup          ? "clean-up"
                     : handover == DualEngine::Handover::kDualInfeasible ? "dual infeasible"
                     : handover == DualEngine::Handover::kDoubtfulRay    ? "doubtful ray"
                                                                         : "failure");
    }
    // after a failure the dual's basis is suspect: the primal starts afresh
    SimplexResult r = handover == DualEngine::Handover::kFailure
                          ? solvePrimal(model, primal)
                          : solvePrimal(model, primal, dual.basis);
    r.iterations += dual.iterations;
    r.phase1_iterations += dual.phase1_iterations;
    return r;
}

}  // namespace

SimplexResult solveDual(const Model& model, const SimplexOptions& options, const Basis* start,
                        DualPricing pricing) {
    const auto started = std::chrono::steady_clock::now();
    DualEngine engine(model, options, pricing);
    SimplexResult r = engine.solve(start);
    if (engine.handover() == DualEngine::Handover::kNone) return r;
    return finishWithPrimal(model, options, r, engine.handover(), started);
}

SimplexResult solveDual(const Model& model, const SimplexOptions& options) {
    return solveDual(model, options, nullptr, DualPricing::kSteepestEdge);
}

SimplexResult solveDual(const Model& model, const SimplexOptions& options, const Basis& start) {
    return solveDual(model, options, &start, DualPricing::kSteepestEdge);
}

}  // namespace model
