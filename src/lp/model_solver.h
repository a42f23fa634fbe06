// A model solved the way tabulon-solve --mps does it: canonical form, scaling, two phases
// with rebuilds; when the scaled run ends without an optimum, the unscaled form is tried once
// more (on a few degenerate models scaling leads phase 1 astray), and its verdict stands.
#pragma once

#include <vector>

#include "lp/canonical_form.h"
#include "lp/lp_model.h"
#include "lp/two_phase.h"

namespace lp {

struct ModelSolution {
    CanonicalForm cf;  // the form the reported run used (scaled or not)
    TwoPhaseResult run;
    std::vector<double> y;   // unscaled canonical point
    std::vector<double> x;   // model column values
    double objective = 0.0;  // c.x + constant
    bool scaled = false;
    bool retried_unscaled = false;
    std::int64_t earlier_iterations = 0;  // iterations of a scaled run that was given up
};

ModelSolution SolveModel(const LpModel& model, bool scale, std::int32_t refactor_every,
                         const PhaseObserver& observe = {});

}  // namespace lp
