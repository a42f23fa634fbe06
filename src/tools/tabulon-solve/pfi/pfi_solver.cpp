#include "pfi_solver.h"

namespace pfi {

namespace {

void Finish(const model::Model& model, PfiSolution& s) {
    if (s.run.status != LpStatus::Optimal) return;
    s.y = Unscale(s.cf, s.run.y);
    s.x = s.cf.ModelValues(s.y);
    s.objective = model::objectiveValue(model, s.x);
}

}  // namespace

PfiSolution SolveByCanonicalForm(const model::Model& model, bool scale, std::int32_t refactor_every,
                                 const PhaseObserver& observe) {
    TwoPhaseOptions options = ForScaledModels();
    options.refactor_every = refactor_every;
    PfiSolution s;
    s.cf = MakeCanonical(model);
    if (!s.cf.infeasible.empty()) return s;
    if (scale) {
        Scale(s.cf);
        s.scaled = true;
    }
    s.run = SolveTwoPhase(s.cf, observe, options);
    if (s.run.status != LpStatus::Optimal && scale) {
        s.earlier_iterations = s.run.phase1_iterations + s.run.phase2_iterations;
        s.cf = MakeCanonical(model);
        s.scaled = false;
        s.retried_unscaled = true;
        s.run = SolveTwoPhase(s.cf, observe, options);
    }
    Finish(model, s);
    return s;
}

}  // namespace pfi
