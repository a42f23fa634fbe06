#include "lp/model_solver.h"

namespace lp {

namespace {

void Finish(const LpModel& model, ModelSolution& s) {
    if (s.run.status != LpStatus::Optimal) return;
    s.y = Unscale(s.cf, s.run.y);
    s.x = s.cf.ModelValues(s.y);
    s.objective = model.objective_constant;
    for (std::int32_t j = 0; j < model.cols(); ++j) s.objective += model.cost[j] * s.x[j];
}

}  // namespace

ModelSolution SolveModel(const LpModel& model, bool scale, std::int32_t refactor_every,
                         const PhaseObserver& observe) {
    TwoPhaseOptions options = ForScaledModels();
    options.refactor_every = refactor_every;
    ModelSolution s;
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

}  // namespace lp
