// The dual simplex on the small models of the primal tests (every row and bound type, both
// senses, a constant, degenerate, infeasible and unbounded ones), with steepest edge and
// devex pricing, perturbed and not; random models against the primal's optima, boxed ones
// that need bound flips; limits and restarts. Optimal results are checked against the
// optimality conditions computed here from the model.
#include "model/dual_simplex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "primal_test_support.h"

namespace {

using model::DualPhase1;
using model::DualPricing;
using model::kInf;
using model::SolveStatus;

class DualCases : public ::testing::TestWithParam<primal_test::Case> {};

TEST_P(DualCases, ReachesTheKnownVerdict) {
    const primal_test::Case& c = GetParam();
    const model::Model m = primal_test::build(c.lp);
    for (const bool perturb : {true, false}) {
        for (const DualPricing pricing : {DualPricing::kSteepestEdge, DualPricing::kDevex}) {
            model::SimplexOptions options;
            options.perturbation =
                perturb ? model::Perturbation::kFromStart : model::Perturbation::kOnStall;
            options.dual_phase1 = perturb ? DualPhase1::kPan : DualPhase1::kAuxiliary;
            const model::SimplexResult r = model::solveDual(m, options, nullptr, pricing);
            SCOPED_TRACE(std::string(c.name) +
                         (perturb ? ", perturbed, Pan" : ", unperturbed, auxiliary") +
                         (pricing == DualPricing::kDevex ? ", devex" : ", steepest edge"));
            primal_test::expectCaseSolved(c, m, r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, DualCases, ::testing::ValuesIn(primal_test::smallCases()));

// The optimal basis, given back as a start, is optimal at once.
TEST(DualSimplex, OptimalBasisRestartsWithoutIterations) {
    primal_test::expectOptimalBasisRestartsWithoutIterations(
        [](const model::Model& m, const model::SimplexOptions& o, const model::Basis* start) {
            return start ? model::solveDual(m, o, *start) : model::solveDual(m, o);
        });
}

// Random feasible models: the dual reaches the primal's verdict and optimum, and its point
// meets the optimality conditions. With `box` every column gets finite bounds, so that the
// dual needs no phase 1 and its ratio test flips bounds; without, most start dual infeasible
// and go through the chosen phase 1.
void expectAgreementWithThePrimal(unsigned seed, bool box, DualPricing pricing,
                                  DualPhase1 phase1 = DualPhase1::kPan) {
    std::mt19937 rng(seed);
    int optimal = 0, unbounded = 0, through_phase1 = 0;
    for (int trial = 0; trial < 150; ++trial) {
        const int rows = 1 + static_cast<int>(rng() % 15);
        const int cols = 1 + static_cast<int>(rng() % 20);
        model::Model m = primal_test::randomModel(rng, rows, cols);
        if (box) {
            for (int j = 0; j < m.num_col; ++j) {
                m.col_lower[j] = std::max(m.col_lower[j], -6.0);
                m.col_upper[j] = std::min(m.col_upper[j], 6.0);
                if (m.col_lower[j] > m.col_upper[j]) m.col_lower[j] = m.col_upper[j];
            }
        }
        const model::SimplexResult primal = model::solvePrimal(m, {});
        model::SimplexOptions options;
        options.dual_phase1 = phase1;
        const model::SimplexResult dual = model::solveDual(m, options, nullptr, pricing);
        SCOPED_TRACE("seed " + std::to_string(seed) + " trial " + std::to_string(trial));
        ASSERT_EQ(dual.status, primal.status)
            << model::statusName(dual.status) << " " << dual.message;
        if (dual.status == SolveStatus::kUnbounded) ++unbounded;
        if (dual.status != SolveStatus::kOptimal) continue;
        ++optimal;
        if (dual.phase1_iterations > 0) ++through_phase1;
        EXPECT_NEAR(dual.objective, primal.objective, 1e-8 * (1.0 + std::fabs(primal.objective)));
        EXPECT_EQ(primal_test::optimalityViolation(m, dual, 1e-8), "");
    }
    EXPECT_GT(optimal, 50);
    if (!box) {
        EXPECT_GT(through_phase1, optimal / 2);  // the phase-1 method is what these exercise
        EXPECT_GT(unbounded, 5);
    }
}

TEST(DualSimplex, RandomModelsAgreeWithThePrimal) {
    expectAgreementWithThePrimal(12345, false, DualPricing::kSteepestEdge);
    expectAgreementWithThePrimal(999, false, DualPricing::kDevex);
    expectAgreementWithThePrimal(4711, false, DualPricing::kSteepestEdge, DualPhase1::kAuxiliary);
}

TEST(DualSimplex, BoxedRandomModelsAgreeWithThePrimal) {
    expectAgreementWithThePrimal(2024, true, DualPricing::kSteepestEdge);
    expectAgreementWithThePrimal(77, true, DualPricing::kDevex);
}

// Infeasible random models: a feasible one with a row added that asks for more than its
// columns' bounds allow. The dual finds the ray.
TEST(DualSimplex, RowsBeyondTheBoundsAreInfeasible) {
    std::mt19937 rng(31);
    for (int trial = 0; trial < 40; ++trial) {
        model::Model m = primal_test::randomModel(rng, 1 + static_cast<int>(rng() % 8),
                                                  1 + static_cast<int>(rng() % 10));
        // the new row: the sum of the columns with both bounds, above their upper sum
        double most = 0.0;
        std::vector<int> cols;
        for (int j = 0; j < m.num_col; ++j) {
            if (std::isfinite(m.col_lower[j]) && std::isfinite(m.col_upper[j])) {
                cols.push_back(j);
                most += m.col_upper[j];
            }
        }
        if (cols.empty()) continue;
        model::Model b;
        b = m;
        b.num_row += 1;
        b.row_lower.push_back(most + 1.0);
        b.row_upper.push_back(kInf);
        b.a_index.clear();
        b.a_value.clear();
        b.a_start.assign(1, 0);
        std::size_t next = 0;
        for (int j = 0; j < m.num_col; ++j) {
            for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
                b.a_index.push_back(m.a_index[k]);
                b.a_value.push_back(m.a_value[k]);
            }
            if (next < cols.size() && cols[next] == j) {
                b.a_index.push_back(m.num_row);
                b.a_value.push_back(1.0);
                ++next;
            }
            b.a_start.push_back(static_cast<int>(b.a_index.size()));
        }
        if (!b.row_names.empty()) b.row_names.push_back("extra");
        SCOPED_TRACE("trial " + std::to_string(trial));
        EXPECT_EQ(model::solveDual(b, {}).status, SolveStatus::kInfeasible);
    }
}

// The stall guards of the dual: a window of no iterations finds no progress at once, and
// after its rounds of perturbed costs the run ends as stalled (the primal it hands over to
// has the same guard), as it does at a cap of no iterations; never a false verdict.
TEST(DualSimplex, StallGuardsEndTheRunAsStalled) {
    const model::Model m = primal_test::boxedRandomModel();
    ASSERT_EQ(model::solveDual(m, {}).status, SolveStatus::kOptimal);
    model::SimplexOptions options;
    options.stall_window = 0;
    EXPECT_EQ(model::solveDual(m, options).status, SolveStatus::kStalled);
    options = {};
    options.stall_iteration_cap = 0;
    EXPECT_EQ(model::solveDual(m, options).status, SolveStatus::kStalled);
}

TEST(DualSimplex, LimitsEndTheRunWithTheirStatus) {
    model::Model m = primal_test::boxedRandomModel();
    const model::SimplexResult full = model::solveDual(m, {});
    ASSERT_EQ(full.status, SolveStatus::kOptimal);
    ASSERT_GT(full.iterations, 3);

    model::SimplexOptions options;
    options.iteration_limit = 2;
    model::SimplexResult r = model::solveDual(m, options);
    EXPECT_EQ(r.status, SolveStatus::kIterationLimit);
    EXPECT_EQ(r.iterations, 2);
    EXPECT_EQ(r.col_value.size(), static_cast<size_t>(m.num_col));

    options = {};
    std::atomic<bool> interrupt{true};
    options.interrupt = &interrupt;
    EXPECT_EQ(model::solveDual(m, options).status, SolveStatus::kInterrupted);

    options = {};
    options.time_limit = 0.0;
    EXPECT_EQ(model::solveDual(m, options).status, SolveStatus::kTimeLimit);
}

}  // namespace
