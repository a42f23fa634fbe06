// A model solved as tabulon-solve does it: the bounds checked, the model presolved, the
// reduced model scaled, the simplex method run on the scaled model, its point and duals unscaled,
// and the residuals measured in the model as the file states it. An optimum whose residuals there
// exceed 1e-9 is taken up again unscaled from its basis (a clean-up, usually of a few iterations).
// A scaled run that stalls is tried once more unscaled, and that verdict stands. The reduced
// model's solution is postsolved into the model as stated; if its residuals there exceed
// 1e-9 or its basis does not match its duals, the primal simplex takes it up from that basis
// on the model as stated. A reduced model whose run stalls is solved again without presolve.
#pragma once

#include <string>

#include "model/dual_simplex.h"
#include "model/model.h"
#include "model/presolve.h"
#include "model/primal_simplex.h"
#include "model/residuals.h"
#include "model/scaling.h"

namespace model {

enum class SimplexEngine { kPrimal, kDual };

struct SolveOptions {
    SimplexOptions simplex;
    bool scale = true;
    // The dual is the default: over the large netlib models and two random ones it took 0.68
    // of the primal's time (geometric mean, bench/model_bench.py part c), d6cube and fit2d
    // a twentieth.
    SimplexEngine engine = SimplexEngine::kDual;
    bool presolve = true;
    PresolveOptions presolve_options;
};

// What presolve did and what each stage cost.
struct PresolveReport {
    bool ran = false;
    bool stopped = false;  // by the time limit or an interrupt, before it was done
    int rows_removed = 0, cols_removed = 0, nonzeros_removed = 0;
    double presolve_seconds = 0.0, solve_seconds = 0.0, postsolve_seconds = 0.0;
    long long cleanup_iterations = 0;  // of the primal from the postsolved basis (in `result`)
    bool cleaned_up = false;           // the postsolved point was taken up by the primal
    bool retried_without = false;      // the reduced model's run stalled: solved without presolve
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
    Scaling scaling;  // of the scaled run (factors 1 when none; of the reduced model)
    PresolveReport presolve;
};

ModelSolution solveModel(const Model& m, const SolveOptions& options);

}  // namespace model
