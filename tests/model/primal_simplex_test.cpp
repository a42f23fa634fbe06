// The bounded primal simplex on small models with known optima and verdicts: every row and
// bound type, both senses, an objective constant, degenerate and cycling models, infeasible
// and unbounded ones, the limits. Optimal results are also checked against the optimality
// conditions, computed here from the model.
#include "model/primal_simplex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "primal_test_support.h"

namespace {

using model::kInf;
using model::Sense;
using model::SolveStatus;
using primal_test::DenseLp;

struct Case {
    const char* name;
    DenseLp lp;
    SolveStatus status;
    double objective;  // with the offset; for optimal cases only
};

const Case kCases[] = {
    {"lower bounds, G and L rows",  // min x + y, x + y >= 2, x - y <= 1
     {Sense::kMinimize,
      0.0,
      {1, 1},
      {0, 0},
      {kInf, kInf},
      {{1, 1}, {1, -1}},
      {2, -kInf},
      {kInf, 1}},
     SolveStatus::kOptimal,
     2.0},
    {"maximise with an upper bound and an offset",  // max 3x + 2y + 5: x + y <= 4, x + 3y <= 6, x
                                                    // <= 3
     {Sense::kMaximize, 5.0, {3, 2}, {0, 0}, {3, kInf}, {{1, 1}, {1, 3}}, {-kInf, -kInf}, {4, 6}},
     SolveStatus::kOptimal,
     16.0},
    {"ranged row and a free column",  // min -x - y: 1 <= x + 2y <= 4, 0 <= x <= 2, y free
     {Sense::kMinimize, 0.0, {-1, -1}, {0, -kInf}, {2, kInf}, {{1, 2}}, {1}, {4}},
     SolveStatus::kOptimal,
     -3.0},
    {"equation, fixed column, upper-only column",  // min 2x + 3y + z: x + y + z = 10, x <= 4, z = 3
     {Sense::kMinimize, 0.0, {2, 3, 1}, {-kInf, 0, 3}, {4, kInf, 3}, {{1, 1, 1}}, {10}, {10}},
     SolveStatus::kOptimal,
     20.0},
    {"negative bounds, degenerate optimal face",  // max x + y: x <= 7, -2 <= y <= 5, x + y <= 10
     {Sense::kMaximize, -1.0, {1, 1}, {-kInf, -2}, {7, 5}, {{1, 1}}, {-kInf}, {10}},
     SolveStatus::kOptimal,
     9.0},
    {"boxed columns that flip",  // max x + y + z, all in [0, 1], x + y + z <= 2.5
     {Sense::kMaximize, 0.0, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {{1, 1, 1}}, {-kInf}, {2.5}},
     SolveStatus::kOptimal,
     2.5},
    {"no rows at all",  // min x - y, x in [0, 1], y in [-1, 3]
     {Sense::kMinimize, 0.5, {1, -1}, {0, -1}, {1, 3}, {}, {}, {}},
     SolveStatus::kOptimal,
     -2.5},
    {"Beale's cycling example",
     {Sense::kMinimize,
      0.0,
      {-0.75, 20, -0.5, 6},
      {0, 0, 0, 0},
      {kInf, kInf, kInf, kInf},
      {{0.25, -8, -1, 9}, {0.5, -12, -0.5, 3}, {0, 0, 1, 0}},
      {-kInf, -kInf, -kInf},
      {0, 0, 1}},
     SolveStatus::kOptimal,
     -1.25},
    {"a row empty of entries",  // min x: 0 <= 0 x <= 1 must not disturb
     {Sense::kMinimize, 0.0, {1, 0}, {1, 0}, {2, 0}, {{0, 0}, {1, 1}}, {0, 1}, {1, 5}},
     SolveStatus::kOptimal,
     1.0},
    {"rows that contradict",  // x + y <= 1, x + y >= 3
     {Sense::kMinimize, 0.0, {1, 1}, {0, 0}, {kInf, kInf}, {{1, 1}, {1, 1}}, {-kInf, 3}, {1, kInf}},
     SolveStatus::kInfeasible,
     0.0},
    {"an equation the bounds cannot reach",  // 2x - y = 5, x in [0, 1], y in [0, 2]
     {Sense::kMaximize, 0.0, {1, 1}, {0, 0}, {1, 2}, {{2, -1}}, {5}, {5}},
     SolveStatus::kInfeasible,
     0.0},
    {"an unbounded ray",  // min -x - y, x - y <= 1
     {Sense::kMinimize, 0.0, {-1, -1}, {0, 0}, {kInf, kInf}, {{1, -1}}, {-kInf}, {1}},
     SolveStatus::kUnbounded,
     0.0},
    {"a free column unbounded below",  // max -x + 0 y, y <= 1, x free
     {Sense::kMaximize, 0.0, {-1, 0}, {-kInf, 0}, {kInf, kInf}, {{0, 1}}, {-kInf}, {1}},
     SolveStatus::kUnbounded,
     0.0},
    {"unbounded after phase 1",  // x + y >= 4, x - y = 1, max y
     {Sense::kMaximize, 0.0, {0, 1}, {0, 0}, {kInf, kInf}, {{1, 1}, {1, -1}}, {4, 1}, {kInf, 1}},
     SolveStatus::kUnbounded,
     0.0},
};

class PrimalCases : public ::testing::TestWithParam<Case> {};

TEST_P(PrimalCases, ReachesTheKnownVerdict) {
    const Case& c = GetParam();
    const model::Model m = primal_test::build(c.lp);
    for (const bool perturb : {true, false}) {  // from the start, or only on a stall
        for (const model::Pricing pricing :
             {model::Pricing::kSteepestEdge, model::Pricing::kDevex, model::Pricing::kDantzig}) {
            model::SimplexOptions options;
            options.perturbation =
                perturb ? model::Perturbation::kFromStart : model::Perturbation::kOnStall;
            options.pricing = pricing;
            options.long_step_phase1 = pricing != model::Pricing::kDantzig;
            const model::SimplexResult r = model::solvePrimal(m, options);
            SCOPED_TRACE(std::string(c.name) + (perturb ? ", perturbed" : ", unperturbed"));
            ASSERT_EQ(r.status, c.status) << model::statusName(r.status) << ": " << r.message;
            if (c.status != SolveStatus::kOptimal) continue;
            EXPECT_NEAR(r.objective, c.objective, 1e-9);
            EXPECT_EQ(primal_test::optimalityViolation(m, r, 1e-9), "");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, PrimalCases, ::testing::ValuesIn(kCases));

// The optimal basis, given back as a start, is optimal at once.
TEST(PrimalSimplex, OptimalBasisRestartsWithoutIterations) {
    const model::Model m = primal_test::build(kCases[3].lp);
    const model::SimplexResult first = model::solvePrimal(m, {});
    ASSERT_EQ(first.status, SolveStatus::kOptimal);
    model::SimplexOptions options;
    options.perturbation = model::Perturbation::kOnStall;
    const model::SimplexResult again = model::solvePrimal(m, options, first.basis);
    EXPECT_EQ(again.status, SolveStatus::kOptimal);
    EXPECT_EQ(again.iterations, 0);
    EXPECT_NEAR(again.objective, 20.0, 1e-12);
}

// A random feasible model in general form: a point x0 within the column bounds sets the row
// activities, around which the row bounds are drawn; every bound type appears.
model::Model randomModel(std::mt19937& rng, int rows, int cols) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    DenseLp lp;
    lp.sense = unit(rng) < 0.5 ? Sense::kMinimize : Sense::kMaximize;
    lp.offset = 10.0 * unit(rng) - 5.0;
    std::vector<double> x0(cols);
    for (int j = 0; j < cols; ++j) {
        lp.cost.push_back(std::round(20.0 * unit(rng) - 10.0));
        x0[j] = std::round(10.0 * unit(rng) - 5.0);
        const int kind = static_cast<int>(5 * unit(rng));  // boxed, lower, upper, free, fixed
        const double lo = x0[j] - std::round(5.0 * unit(rng));
        const double up = x0[j] + std::round(5.0 * unit(rng));
        lp.col_lower.push_back(kind == 0 || kind == 1 ? lo : kind == 4 ? x0[j] : -kInf);
        lp.col_upper.push_back(kind == 0 || kind == 2 ? up : kind == 4 ? x0[j] : kInf);
    }
    for (int i = 0; i < rows; ++i) {
        std::vector<double> row(cols, 0.0);
        double activity = 0.0;
        for (int j = 0; j < cols; ++j) {
            if (unit(rng) < 0.4) row[j] = std::round(10.0 * unit(rng) - 5.0);
            activity += row[j] * x0[j];
        }
        const int kind = static_cast<int>(4 * unit(rng));  // E, L, G, ranged
        const double below = activity - std::round(4.0 * unit(rng));
        const double above = activity + std::round(4.0 * unit(rng));
        lp.rows.push_back(row);
        lp.row_lower.push_back(kind == 0 ? activity : kind == 1 ? -kInf : below);
        lp.row_upper.push_back(kind == 0 ? activity : kind == 2 ? kInf : above);
    }
    return primal_test::build(lp);
}

// Feasible random models end optimal (meeting the optimality conditions) or unbounded,
// and an unbounded verdict is confirmed by boxing every column: the optimum then moves
// with the box.
TEST(PrimalSimplex, RandomFeasibleModelsMeetTheOptimalityConditions) {
    std::mt19937 rng(12345);
    int optimal = 0, unbounded = 0;
    for (int trial = 0; trial < 200; ++trial) {
        const int rows = 1 + static_cast<int>(rng() % 12);
        const int cols = 1 + static_cast<int>(rng() % 15);
        model::Model m = randomModel(rng, rows, cols);
        const model::SimplexResult r = model::solvePrimal(m, {});
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_TRUE(r.status == SolveStatus::kOptimal || r.status == SolveStatus::kUnbounded)
            << model::statusName(r.status) << " " << r.message;
        if (r.status == SolveStatus::kOptimal) {
            ++optimal;
            EXPECT_EQ(primal_test::optimalityViolation(m, r, 1e-8), "");
            continue;
        }
        ++unbounded;
        auto boxed_optimum = [&](double box) {
            model::Model b = m;
            for (int j = 0; j < b.num_col; ++j) {
                b.col_lower[j] = std::max(b.col_lower[j], -box);
                b.col_upper[j] = std::min(b.col_upper[j], box);
            }
            const model::SimplexResult rb = model::solvePrimal(b, {});
            EXPECT_EQ(rb.status, SolveStatus::kOptimal);
            return m.senseSign() * rb.objective;
        };
        EXPECT_LT(boxed_optimum(1e4), boxed_optimum(1e2) - 1.0);
    }
    EXPECT_GT(optimal, 50);
    EXPECT_GT(unbounded, 10);
}

TEST(PrimalSimplex, LimitsEndTheRunWithTheirStatus) {
    std::mt19937 rng(7);
    model::Model m = randomModel(rng, 30, 40);
    for (int j = 0; j < m.num_col; ++j) {  // boxed: optimal, after some iterations
        if (!std::isfinite(m.col_lower[j])) m.col_lower[j] = -100;
        if (!std::isfinite(m.col_upper[j])) m.col_upper[j] = 100;
    }
    const model::SimplexResult full = model::solvePrimal(m, {});
    ASSERT_EQ(full.status, SolveStatus::kOptimal);
    ASSERT_GT(full.iterations, 3);

    model::SimplexOptions options;
    options.iteration_limit = 2;
    model::SimplexResult r = model::solvePrimal(m, options);
    EXPECT_EQ(r.status, SolveStatus::kIterationLimit);
    EXPECT_EQ(r.iterations, 2);
    EXPECT_EQ(r.col_value.size(), static_cast<size_t>(m.num_col));

    options = {};
    std::atomic<bool> interrupt{true};
    options.interrupt = &interrupt;
    EXPECT_EQ(model::solvePrimal(m, options).status, SolveStatus::kInterrupted);

    options = {};
    options.time_limit = 0.0;
    EXPECT_EQ(model::solvePrimal(m, options).status, SolveStatus::kTimeLimit);
}

}  // namespace
