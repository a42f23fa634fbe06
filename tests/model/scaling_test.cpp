// Scaling: power-of-two factors that narrow the range of the matrix, an exact round trip of
// the point and duals, and the same optimum with and without it.
#include "model/scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "model/solve_model.h"

namespace {

// A random model with badly scaled rows and columns (factors 10^-decades .. 10^decades);
// entries are positive and every row has a positive upper side, so x = 0 is feasible and the
// optimum bounded.
model::Model BadlyScaledModel(std::uint64_t seed, int m, int n, int decades = 4) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.5, 2.0);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    model::Model lp;
    lp.num_row = m;
    lp.num_col = n;
    std::vector<double> row_factor(m), col_factor(n);
    for (double& f : row_factor) f = std::pow(10.0, pick(-decades, decades));
    for (double& f : col_factor) f = std::pow(10.0, pick(-decades, decades));
    for (int i = 0; i < m; ++i) {
        lp.row_lower.push_back(pick(0, 3) == 0 ? -row_factor[i] : -model::kInf);
        lp.row_upper.push_back(row_factor[i] * pick(1, 20));
    }
    lp.a_start.push_back(0);
    for (int j = 0; j < n; ++j) {
        lp.col_cost.push_back(-col_factor[j] * unit(rng));
        const int first = pick(0, m - 1);
        for (int i = 0; i < m; ++i)
            if (i == first || pick(0, 2) == 0) {
                lp.a_index.push_back(i);
                lp.a_value.push_back(row_factor[i] * col_factor[j] * unit(rng));
            }
        lp.a_start.push_back(static_cast<int>(lp.a_index.size()));
        lp.col_lower.push_back(0.0);
        lp.col_upper.push_back(pick(0, 3) == 0 ? 10.0 / col_factor[j] : model::kInf);
    }
    return lp;
}

bool PowerOfTwo(double f) {
    int e;
    return f > 0 && std::frexp(f, &e) == 0.5;
}

TEST(Scaling, FactorsArePowersOfTwoAndNarrowTheRange) {
    model::Model m = BadlyScaledModel(1, 30, 40);
    model::Scaling s = model::computeScaling(m);
    for (double f : s.row_scale) EXPECT_TRUE(PowerOfTwo(f)) << f;
    for (double f : s.col_scale) EXPECT_TRUE(PowerOfTwo(f)) << f;
    EXPECT_GE(s.geometric_passes, 1);
    EXPECT_EQ(s.ratio_before, model::magnitudeRatio(m));
    model::Model scaled = model::scaleModel(m, s);
    EXPECT_EQ(s.ratio_after, model::magnitudeRatio(scaled));
    EXPECT_LT(s.ratio_after, s.ratio_before / 1e4);
    // Every entry is exactly the original times its two factors; after equilibration the
    // largest magnitude of every column lies in [1, 2).
    for (int j = 0; j < m.num_col; ++j) {
        double largest = 0;
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
            EXPECT_EQ(scaled.a_value[k], m.a_value[k] * s.row_scale[m.a_index[k]] * s.col_scale[j]);
            largest = std::max(largest, std::fabs(scaled.a_value[k]));
        }
        EXPECT_GE(largest, 1.0);
        EXPECT_LT(largest, 2.0);
        EXPECT_EQ(scaled.col_upper[j], m.col_upper[j] / s.col_scale[j]);
        EXPECT_EQ(scaled.col_cost[j], m.col_cost[j] * s.col_scale[j]);
    }
    for (int i = 0; i < m.num_row; ++i)
        EXPECT_EQ(scaled.row_upper[i], m.row_upper[i] * s.row_scale[i]);
}

TEST(Scaling, AWellScaledModelIsLeftAsItIs) {
    model::Model m;
    m.num_row = 2;
    m.num_col = 2;
    m.col_cost = {1, 1};
    m.col_lower = {0, 0};
    m.col_upper = {model::kInf, model::kInf};
    m.row_lower = {1, 1};
    m.row_upper = {model::kInf, model::kInf};
    m.a_start = {0, 2, 4};
    m.a_index = {0, 1, 0, 1};
    m.a_value = {1, 1, 1, -1};
    model::Scaling s = model::computeScaling(m);
    EXPECT_EQ(s.row_scale, (std::vector<double>{1, 1}));
    EXPECT_EQ(s.col_scale, (std::vector<double>{1, 1}));
}

TEST(Scaling, ExtremeMagnitudesGiveFiniteFactors) {
    model::Model m;
    m.num_row = 2;
    m.num_col = 2;
    m.col_cost = {1, 1};
    m.col_lower = {0, 0};
    m.col_upper = {1, 1};
    m.row_lower = {-model::kInf, -model::kInf};
    m.row_upper = {1, 1};
    m.a_start = {0, 2, 3};
    m.a_index = {0, 1, 1};
    m.a_value = {1e300, 1e-300, 4.9e-324};
    model::Scaling s = model::computeScaling(m);
    for (double f : s.row_scale) EXPECT_TRUE(std::isfinite(f) && f > 0) << f;
    for (double f : s.col_scale) EXPECT_TRUE(std::isfinite(f) && f > 0) << f;
}

TEST(Scaling, ThePointAndDualsRoundTripExactly) {
    model::Model m = BadlyScaledModel(2, 10, 12);
    model::Scaling s = model::computeScaling(m);
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> any(-1e3, 1e3);
    std::vector<double> x(12), r(10), d(12), y(10);
    for (double* v : {x.data(), d.data()})
        for (int j = 0; j < 12; ++j) v[j] = any(rng);
    for (double* v : {r.data(), y.data()})
        for (int i = 0; i < 10; ++i) v[i] = any(rng);
    // Scaled values of the same point: x' = x / c, r' = R r, d' = C d, y' = y / R.
    std::vector<double> xs = x, rs = r, ds = d, ys = y;
    for (int j = 0; j < 12; ++j) xs[j] /= s.col_scale[j], ds[j] *= s.col_scale[j];
    for (int i = 0; i < 10; ++i) rs[i] *= s.row_scale[i], ys[i] /= s.row_scale[i];
    model::unscalePoint(s, xs, rs, ds, ys);
    EXPECT_EQ(xs, x);
    EXPECT_EQ(rs, r);
    EXPECT_EQ(ds, d);
    EXPECT_EQ(ys, y);
}

// An iteration limit keeps a run that goes astray from holding up the suite.
model::SolveOptions Options(bool scale) {
    model::SolveOptions options;
    options.scale = scale;
    options.simplex.iteration_limit = 100000;
    return options;
}

// Also with rows and columns four and five decades either side of 1, unscaled: the simplex
// tolerances must hold in the model's own units (x = 0 is feasible, so an infeasible verdict
// is wrong), and the point called optimal must meet the model's rows. The dual simplex is in
// the table too: it hands over to the primal when it cannot finish.
TEST(Scaling, TheScaledRunReachesTheUnscaledOptimumAndReportsItUnscaled) {
    for (const auto engine : {model::SimplexEngine::kPrimal, model::SimplexEngine::kDual}) {
        for (const int decades : {2, 4, 5}) {
            for (std::uint64_t seed = 1; seed <= 20; ++seed) {
                SCOPED_TRACE(
                    std::string(engine == model::SimplexEngine::kDual ? "dual" : "primal") +
                    " decades " + std::to_string(decades) + " seed " + std::to_string(seed));
                model::Model m = BadlyScaledModel(seed, 12, 15, decades);
                model::SolveOptions unscaled = Options(false);
                unscaled.engine = engine;
                model::ModelSolution a = model::solveModel(m, unscaled);
                model::ModelSolution b = model::solveModel(m, Options(true));
                ASSERT_EQ(a.result.status, model::SolveStatus::kOptimal);
                ASSERT_EQ(b.result.status, model::SolveStatus::kOptimal);
                EXPECT_FALSE(a.scaled);
                EXPECT_TRUE(b.scaled);
                EXPECT_LT(a.residuals.primal(), 1e-9);
                EXPECT_NEAR(a.result.objective, b.result.objective,
                            1e-9 * (1 + std::fabs(a.result.objective)));
                EXPECT_EQ(b.result.objective, model::objectiveValue(m, b.result.col_value));
            }
        }
    }
}

// Rows and columns eight decades apart: the scaled run ends at a point that meets the
// optimality conditions of the unscaled model (feasible, d = c - A^T y, every dual's sign
// allowed by its bound), so the reported point and duals are the unscaled ones.
TEST(Scaling, BadlyScaledModelsAreSolvedAndReportedInTheirOwnUnits) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        model::Model m = BadlyScaledModel(seed, 12, 15, 4);
        model::ModelSolution s = model::solveModel(m, Options(true));
        ASSERT_EQ(s.result.status, model::SolveStatus::kOptimal) << seed;
        EXPECT_LT(s.residuals.primal(), 1e-9) << seed;
        EXPECT_LT(s.residuals.dual(), 1e-9) << seed;
        EXPECT_GT(s.scaling.ratio_before, 1e6 * s.scaling.ratio_after) << seed;
    }
}

}  // namespace
