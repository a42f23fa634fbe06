// A model solved as tabulon-solve does it: the bounds checked, the model scaled, the bounded
// primal simplex run on the scaled model, its point and duals unscaled, and the residuals
// measured in the model as the file states it. An optimum whose residuals there exceed 1e-9
// is taken up again unscaled from its basis (a clean-up, usually of a few iterations). A
// scaled run that stalls is tried once more unscaled, and that verdict stands.
#pragma once

#include <string>

#include "model/dual_simplex.h"
#include "model/model.h"
#include "model/primal_simplex.h"
#include "model/residuals.h"
#include "model/scaling.h"

namespace model {

enum class SimplexEngine { kPrimal, kDual };

struct SolveOptions {
    SimplexOptions simplex;
    bool scale = true;
    SimplexEngine engine = SimplexEngine::kPrimal;
};

struct ModelSolution {
    // In the unscaled model: objective, point, activities, duals (in the model's sense:
    // d = c - A^T y), basis statuses, iterations of both runs when retried.
    SimplexResult result;
    Residuals residuals;
    bool scaled = false;               // the reported run was on the scaled model
    bool retried_unscaled = false;     // a scaled run stalled first
    bool cleaned_up_unscaled = false;  // the scaled optimum was taken up again unscaled
    long long earlier_iterations = 0;
    Scaling scaling;  // of the scaled run (factors 1 when none)
};

ModelSolution solveModel(const Model& m, const SolveOptions& options);

}  // namespace model
