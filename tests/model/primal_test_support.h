// Small models for the primal simplex tests, built from dense rows, and a check of the
// optimality conditions of a result that does not trust the engine's own bookkeeping.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/primal_simplex.h"

namespace primal_test {

struct DenseLp {
    model::Sense sense = model::Sense::kMinimize;
    double offset = 0.0;
    std::vector<double> cost, col_lower, col_upper;
    std::vector<std::vector<double>> rows;
    std::vector<double> row_lower, row_upper;
};

model::Model build(const DenseLp& lp);

struct Case {
    const char* name;
    DenseLp lp;
    model::SolveStatus status;
    double objective;  // with the offset; for optimal cases only
};

// Small models with known verdicts: every row and bound type, both senses, an objective
// constant, degenerate and cycling models, infeasible and unbounded ones. The primal and
// the dual simplex tests share them.
const std::vector<Case>& smallCases();

// A random feasible model in general form: a point x0 within the column bounds sets the row
// activities, around which the row bounds are drawn; every bound type appears.
model::Model randomModel(std::mt19937& rng, int rows, int cols);

// randomModel with every infinite column bound made +-100: bounded, so optimal, and of 30 x 40
// with seed 7 it takes more than a few iterations (the limit and stall tests rely on both).
model::Model boxedRandomModel(unsigned seed = 7, int rows = 30, int cols = 40);

// Empty when x is primal feasible, the duals satisfy col_dual = c - A'y, every reduced cost
// and row dual has the sign its bound allows (complementary slackness), and c'x + offset
// equals the reported objective; otherwise what is wrong.
std::string optimalityViolation(const model::Model& m, const model::SimplexResult& r,
                                double tolerance);

// The result of solving small case `c` (built as `m`) meets its verdict and, when optimal,
// its objective and the optimality conditions (to 1e-9).
void expectCaseSolved(const Case& c, const model::Model& m, const model::SimplexResult& r);

// An engine's run from the optimal basis of the fourth small case that it found itself is
// optimal at once, without iterations.
using Solver = model::SimplexResult (*)(const model::Model&, const model::SimplexOptions&,
                                        const model::Basis*);
void expectOptimalBasisRestartsWithoutIterations(Solver solve);

}  // namespace primal_test
