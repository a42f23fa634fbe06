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

class PrimalCases : public ::testing::TestWithParam<primal_test::Case> {};

TEST_P(PrimalCases, ReachesTheKnownVerdict) {
    const primal_test::Case& c = GetParam();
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
            primal_test::expectCaseSolved(c, m, r);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Models, PrimalCases, ::testing::ValuesIn(primal_test::smallCases()));

// The optimal basis, given back as a start, is optimal at once.
TEST(PrimalSimplex, OptimalBasisRestartsWithoutIterations) {
    primal_test::expectOptimalBasisRestartsWithoutIterations(
        [](const model::Model& m, const model::SimplexOptions& o, const model::Basis* start) {
            return start ? model::solvePrimal(m, o, *start) : model::solvePrimal(m, o);
        });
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
        model::Model m = primal_test::randomModel(rng, rows, cols);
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

// A balanced transportation problem with integer data is degenerate at almost every vertex.
// Every pricing rule and perturbation policy (none until a stall, when degenerate, from the
// start, always taken out again) reaches the same optimum, meeting the optimality conditions.
TEST(PrimalSimplex, DegenerateTransportationProblemAgreesAcrossStrategies) {
    std::mt19937 rng(99);
    const int sources = 20, sinks = 20;
    DenseLp lp;
    std::vector<double> supply(sources, 0.0), demand(sinks, 0.0);
    for (int k = 0; k < 200; ++k) {  // unit shipments make supply and demand balance
        supply[rng() % sources] += 1.0;
        demand[rng() % sinks] += 1.0;
    }
    lp.rows.assign(sources + sinks, std::vector<double>(sources * sinks, 0.0));
    for (int i = 0; i < sources; ++i) {
        for (int j = 0; j < sinks; ++j) {
            const int col = i * sinks + j;
            lp.cost.push_back(static_cast<double>(1 + rng() % 5));
            lp.col_lower.push_back(0.0);
            lp.col_upper.push_back(kInf);
            lp.rows[i][col] = 1.0;
            lp.rows[sources + j][col] = 1.0;
        }
    }
    lp.row_lower = supply;
    lp.row_lower.insert(lp.row_lower.end(), demand.begin(), demand.end());
    lp.row_upper = lp.row_lower;
    const model::Model m = primal_test::build(lp);
    double first = 0.0;
    bool have_first = false;
    for (const model::Perturbation perturbation :
         {model::Perturbation::kOnStall, model::Perturbation::kWhenDegenerate,
          model::Perturbation::kFromStart}) {
        for (const model::Pricing pricing :
             {model::Pricing::kSteepestEdge, model::Pricing::kDevex, model::Pricing::kDantzig}) {
            model::SimplexOptions options;
            options.perturbation = perturbation;
            options.pricing = pricing;
            const model::SimplexResult r = model::solvePrimal(m, options);
            SCOPED_TRACE(std::to_string(static_cast<int>(perturbation)) + " " +
                         std::to_string(static_cast<int>(pricing)));
            ASSERT_EQ(r.status, SolveStatus::kOptimal) << r.message;
            EXPECT_EQ(primal_test::optimalityViolation(m, r, 1e-9), "");
            if (!have_first) {
                first = r.objective;
                have_first = true;
            }
            EXPECT_NEAR(r.objective, first, 1e-9 * (1.0 + std::fabs(first)));
        }
    }
}

// A model far wider than tall is priced partially (a section of the columns at a time); it
// must reach the optimum that full Dantzig pricing finds.
TEST(PrimalSimplex, WideModelPricedPartiallyReachesTheOptimum) {
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    model::Model m;
    m.num_row = 30;
    m.num_col = 24000;
    m.a_start.push_back(0);
    std::vector<double> activity(m.num_row, 0.0);
    for (int j = 0; j < m.num_col; ++j) {
        const double x0 = std::round(4.0 * unit(rng));
        // mostly positive costs: few columns want to move, the rows make them
        const double c = 1.0 + std::round(10.0 * unit(rng));
        m.col_cost.push_back(j % 50 == 0 ? -c : c);
        m.col_lower.push_back(0.0);
        // no upper bound only where the cost keeps the column from running away
        m.col_upper.push_back(j % 3 == 0 && m.col_cost.back() >= 0.0 ? kInf : 4.0);
        for (int e = 0; e < 2; ++e) {
            const int i = static_cast<int>(rng() % m.num_row);
            if (e == 1 && i == m.a_index.back()) continue;
            const double v = std::round(6.0 * unit(rng) - 3.0);
            if (v == 0.0) continue;
            m.a_index.push_back(i);
            m.a_value.push_back(v);
            activity[i] += v * x0;
        }
        m.a_start.push_back(static_cast<int>(m.a_index.size()));
    }
    for (int i = 0; i < m.num_row; ++i) {  // ranges around a feasible point keep it bounded
        m.row_lower.push_back(activity[i] - 10.0);
        m.row_upper.push_back(activity[i] + 10.0);
    }
    ASSERT_EQ(model::validate(m), "");
    const model::SimplexResult partial = model::solvePrimal(m, {});
    ASSERT_EQ(partial.status, SolveStatus::kOptimal) << partial.message;
    EXPECT_EQ(primal_test::optimalityViolation(m, partial, 1e-9), "");
    model::SimplexOptions full;
    full.pricing = model::Pricing::kDantzig;
    const model::SimplexResult dantzig = model::solvePrimal(m, full);
    ASSERT_EQ(dantzig.status, SolveStatus::kOptimal) << dantzig.message;
    EXPECT_NEAR(partial.objective, dantzig.objective, 1e-9 * (1.0 + std::fabs(dantzig.objective)));
}

TEST(PrimalSimplex, LimitsEndTheRunWithTheirStatus) {
    model::Model m = primal_test::boxedRandomModel();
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

// The stall guards end a run that cannot finish as stalled, not as a limit: the safety net
// after so many iterations, and the window without progress once the rounds of perturbation
// are used up. Their internal options bring both within reach (a window of no iterations sees
// no progress at every check); the same runs without them are optimal.
TEST(PrimalSimplex, StallGuardsEndTheRunAsStalled) {
    model::Model m = primal_test::boxedRandomModel();
    const model::SimplexResult full = model::solvePrimal(m, {});
    ASSERT_EQ(full.status, SolveStatus::kOptimal);
    ASSERT_GT(full.iterations, 3);

    model::SimplexOptions options;
    options.stall_iteration_cap = 3;
    model::SimplexResult r = model::solvePrimal(m, options);
    EXPECT_EQ(r.status, SolveStatus::kStalled);
    EXPECT_EQ(r.iterations, 3);
    EXPECT_NE(r.message.find("3 iterations without reaching an end"), std::string::npos)
        << r.message;
    EXPECT_EQ(r.col_value.size(), static_cast<size_t>(m.num_col));

    options = {};
    options.stall_window = 0;
    r = model::solvePrimal(m, options);
    EXPECT_EQ(r.status, SolveStatus::kStalled);
    EXPECT_NE(r.message.find("no progress"), std::string::npos) << r.message;
    EXPECT_EQ(r.col_value.size(), static_cast<size_t>(m.num_col));
}

}  // namespace
