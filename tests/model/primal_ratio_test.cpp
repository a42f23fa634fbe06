// The ratio tests on hand-made columns: Harris's second pass prefers the larger pivot among
// near-ties, entries below the relative pivot tolerance block only when the step would carry
// their value past its bound, boxed entering columns flip, and
// the long-step phase 1 test passes breakpoints while the sum of infeasibilities falls.
#include <gtest/gtest.h>

#include <vector>

#include "model/hvector.h"
#include "model/model.h"
#include "model/ratio_test.h"

namespace {

using model::kInf;

struct Column {
    model::HVector column;
    std::vector<int> basic_index;
    std::vector<double> x, lower, upper;
};

// Basis position i holds column i, with alpha_i, value x_i and bounds [l_i, u_i].
Column make(const std::vector<double>& alpha, const std::vector<double>& x,
            const std::vector<double>& lower, const std::vector<double>& upper) {
    Column s;
    const int m = static_cast<int>(alpha.size());
    s.column.setup(m);
    for (int i = 0; i < m; ++i) {
        s.basic_index.push_back(i);
        if (alpha[i] == 0.0) continue;
        s.column.array[i] = alpha[i];
        s.column.index[s.column.count++] = i;
    }
    s.x = x;
    s.lower = lower;
    s.upper = upper;
    return s;
}

TEST(RatioTest, HarrisTakesTheLargerPivotAmongNearTies) {
    // moving up, both basics fall to 0: ratios 1 and 1 + 5e-8, pivots 0.5 and 2; a third
    // entry of 1e-12 would block at once but is below the pivot tolerance
    Column s = make({0.5, 2.0, 1e-12}, {0.5, 2.0000001, 0.0}, {0, 0, 0}, {kInf, kInf, kInf});
    const model::RatioTestTolerances tol;
    model::RatioTestResult r =
        model::harrisRatioTest(s.column, 1, kInf, s.basic_index, s.x, s.lower, s.upper, false, tol);
    EXPECT_EQ(r.position, 1);
    EXPECT_FALSE(r.flip);
    EXPECT_NEAR(r.step, 1.00000005, 1e-12);
    EXPECT_EQ(r.leaving_to_upper, 0);
    EXPECT_EQ(r.pivot, 2.0);

    // a boxed entering column whose range is shorter than every ratio flips
    r = model::harrisRatioTest(s.column, 1, 0.25, s.basic_index, s.x, s.lower, s.upper, false, tol);
    EXPECT_TRUE(r.flip);
    EXPECT_EQ(r.position, -1);
    EXPECT_EQ(r.step, 0.25);

    // moving down nothing blocks: an unbounded ray
    r = model::harrisRatioTest(s.column, -1, kInf, s.basic_index, s.x, s.lower, s.upper, false,
                               tol);
    EXPECT_EQ(r.position, -1);
    EXPECT_FALSE(r.flip);
}

// An unscaled model: alpha = 1e7 on a row of large units and 0.1 on a row of small ones, the
// second at its bound. The relative pivot tolerance (1e-7 * 1e7 = 1) passes over 0.1, but a
// step of 1e-3 would carry its value 1e-4 past the bound: the small entry must block, and the
// test falls back to the absolute pivot tolerance. Without a conflict the large pivot stays.
// (The long-step phase 1 test gets a slope of -0.05, which the small entry's breakpoint ends.)
TEST(RatioTest, AnEntryBelowTheRelativePivotToleranceStillBlocksWhenItWouldBeViolated) {
    const model::RatioTestTolerances tol;
    struct Case {
        double small_value;  // where the small entry's value lies above its lower bound 0
        int position;
        double step;
    };
    const Case cases[] = {
        {0.0, 1, 0.0},    // at its bound: blocks at once
        {5e-5, 1, 5e-4},  // reached before the large entry's bound
        {1.0, 0, 1e-3},   // far from its bound: the large pivot leaves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.small_value);
        Column s = make({1e7, 0.1}, {1e4, c.small_value}, {0, 0}, {kInf, kInf});
        for (const bool long_step : {false, true}) {
            const model::RatioTestResult r =
                long_step ? model::phase1LongStep(s.column, 1, kInf, -0.05, s.basic_index, s.x,
                                                  s.lower, s.upper, tol)
                          : model::harrisRatioTest(s.column, 1, kInf, s.basic_index, s.x, s.lower,
                                                   s.upper, false, tol);
            EXPECT_EQ(r.position, c.position) << long_step;
            EXPECT_NEAR(r.step, c.step, 1e-12) << long_step;
            EXPECT_EQ(r.leaving_to_upper, 0) << long_step;
        }
    }
    // nothing but small entries ahead is no unbounded ray
    Column s = make({1e7, 0.1}, {0.0, 0.0}, {-kInf, 0}, {kInf, kInf});
    const model::RatioTestResult r =
        model::harrisRatioTest(s.column, 1, kInf, s.basic_index, s.x, s.lower, s.upper, false, tol);
    EXPECT_EQ(r.position, 1);
}

TEST(RatioTest, PhaseOneBlocksInfeasibleValuesOnlyWhereTheyBecomeFeasible) {
    // moving up: position 0 rises from -3 towards [0, 10], position 1 falls from -1 away from
    // [0, inf); the feasible position 2 rises from 0 to its upper bound 4 at t = 2
    Column s = make({-1.0, 1.0, -2.0}, {-3.0, -1.0, 0.0}, {0, 0, -kInf}, {10, kInf, 4});
    const model::RatioTestTolerances tol;
    const model::RatioTestResult r =
        model::harrisRatioTest(s.column, 1, kInf, s.basic_index, s.x, s.lower, s.upper, true, tol);
    EXPECT_EQ(r.position, 2);
    EXPECT_NEAR(r.step, 2.0, 1e-12);
    EXPECT_EQ(r.leaving_to_upper, 1);
}

TEST(RatioTest, LongStepPassesBreakpointsWhileTheSlopeIsNegative) {
    // moving up at rates 1, 1, 2: breakpoints at t = 3 and 13 (position 0 enters, then
    // leaves [0, 10]), t = 1 (position 1 reaches 0), t = 2 (position 2 reaches its upper 4)
    Column s = make({-1.0, -1.0, -2.0}, {-3.0, -1.0, 0.0}, {0, 0, -kInf}, {10, kInf, 4});
    const model::RatioTestTolerances tol;
    struct Case {
        double reduced_cost, entering_range;
        int position;
        bool flip;
        double step;
        int to_upper;
    };
    const Case cases[] = {
        {-2.5, kInf, 2, false, 2.0, 1},   // slope -2.5, -1.5 after t = 1, +0.5 after t = 2
        {-0.5, kInf, 1, false, 1.0, 0},   // the first breakpoint already ends the descent
        {-5.0, kInf, 0, false, 13.0, 1},  // -4, -2, -1, 0: through to position 0's far bound
        {-5.0, 5.0, -1, true, 5.0, 0},    // the entering column's own range comes first
    };
    for (const Case& c : cases) {
        const model::RatioTestResult r =
            model::phase1LongStep(s.column, 1, c.entering_range, c.reduced_cost, s.basic_index, s.x,
                                  s.lower, s.upper, tol);
        SCOPED_TRACE(c.reduced_cost);
        EXPECT_EQ(r.position, c.position);
        EXPECT_EQ(r.flip, c.flip);
        EXPECT_NEAR(r.step, c.step, 1e-12);
        if (!c.flip) {
            EXPECT_EQ(r.leaving_to_upper, c.to_upper);
        }
    }
}

}  // namespace
