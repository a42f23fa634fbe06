// A model solved by the canonical-form route (tabulon-solve --engine pfi): canonical form,
// scaling, two phases of the product-form iteration with rebuilds of the eta file; when the
// scaled run ends without an optimum, the unscaled form is tried once more (on a few
// degenerate models scaling leads phase 1 astray), and its verdict stands.
#pragma once

#include <cstdint>
#include <vector>

#include "canonical_form.h"
#include "model/model.h"
#include "two_phase.h"

namespace pfi {

struct PfiSolution {
    CanonicalForm cf;  // the form the reported run used (scaled or not)
    TwoPhaseResult run;
    std::vector<double> y;   // unscaled canonical point
    std::vector<double> x;   // model column values
    double objective = 0.0;  // c.x + constant
    bool scaled = false;
    bool retried_unscaled = false;
    std::int64_t earlier_iterations = 0;  // iterations of a scaled run that was given up
};

PfiSolution SolveByCanonicalForm(const model::Model& model, bool scale, std::int32_t refactor_every,
                                 const PhaseObserver& observe = {});

}  // namespace pfi
