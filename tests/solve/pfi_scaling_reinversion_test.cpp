// The canonical-form route: scaling of canonical forms and rebuilding of the eta file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>

#include "canonical_form.h"
#include "lp/simplex_engine.h"
#include "two_phase.h"

using namespace lp;

namespace {

using namespace pfi;
constexpr double kInfinity = model::kInf;

// A random model with badly scaled rows and columns (factors 1e-4 .. 1e4); with `packing`
// every row is L (x = 0 is feasible and the positive entries bound the optimum).
model::Model BadlyScaledModel(std::uint64_t seed, int m, int n, bool packing = false) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> unit(0.5, 2.0);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    model::Model model;
    model.num_row = m;
    model.num_col = n;
    std::vector<double> row_factor(m), col_factor(n);
    for (double& f : row_factor) f = std::pow(10.0, pick(-4, 4));
    for (double& f : col_factor) f = std::pow(10.0, pick(-4, 4));
    for (int i = 0; i < m; ++i) {
        model.row_names.push_back("R" + std::to_string(i));
        const bool greater = !packing && pick(0, 4) == 0;
        const double rhs = row_factor[i] * pick(1, 20);
        model.row_lower.push_back(greater ? rhs : -kInfinity);
        model.row_upper.push_back(greater ? kInfinity : rhs);
    }
    model.a_start.push_back(0);
    for (int j = 0; j < n; ++j) {
        model.col_names.push_back("C" + std::to_string(j));
        model.col_cost.push_back(-col_factor[j] * unit(rng));
        // Entries in row order, the extra one of each column added to its row's entry.
        std::vector<double> column(m, 0.0);
        for (int i = 0; i < m; ++i)
            if (pick(0, 2) == 0) column[i] = row_factor[i] * col_factor[j] * unit(rng);
        column[pick(0, m - 1)] += row_factor[0] * col_factor[j];
        for (int i = 0; i < m; ++i)
            if (column[i] != 0.0) {
                model.a_index.push_back(i);
                model.a_value.push_back(column[i]);
            }
        model.a_start.push_back(int(model.a_index.size()));
        model.col_lower.push_back(0.0);
        model.col_upper.push_back(pick(0, 3) == 0 ? 10.0 / col_factor[j] : kInfinity);
    }
    return model;
}

double Objective(const model::Model& model, const CanonicalForm& cf, const std::vector<double>& y) {
    return model::objectiveValue(model, cf.ModelValues(y));
}

TEST(Scaling, FactorsArePowersOfTwoAndUnitColumnsStayUnit) {
    model::Model model = BadlyScaledModel(1, 30, 40);
    CanonicalForm plain = MakeCanonical(model);
    CanonicalForm scaled = MakeCanonical(model);
    Scale(scaled);
    for (double f : scaled.row_scale) {
        int e;
        EXPECT_EQ(std::frexp(f, &e), 0.5) << f;
    }
    for (double f : scaled.col_scale) {
        int e;
        EXPECT_EQ(std::frexp(f, &e), 0.5) << f;
    }
    // Every entry is exactly the original times its two factors (no rounding).
    for (std::int32_t j = 0; j < plain.A.cols; ++j)
        for (std::size_t p = plain.A.start[j]; p < plain.A.start[j + 1]; ++p)
            EXPECT_EQ(scaled.A.value[p],
                      plain.A.value[p] * scaled.row_scale[plain.A.row[p]] * scaled.col_scale[j]);
    for (std::int32_t i = 0; i < plain.A.rows; ++i) {
        std::int32_t j = scaled.basis[i];
        ASSERT_EQ(scaled.A.start[j + 1] - scaled.A.start[j], 1u);
        EXPECT_EQ(scaled.A.value[scaled.A.start[j]], 1.0);
    }
    // The scaled entries span a far smaller range than the original ones.
    auto spread = [](const SparseColumns& A) {
        double lo = kInfinity, hi = 0;
        for (double v : A.value) lo = std::min(lo, std::fabs(v)), hi = std::max(hi, std::fabs(v));
        return hi / lo;
    };
    EXPECT_LT(spread(scaled.A), spread(plain.A) / 1e4);
}

TEST(Scaling, TheScaledSolutionMeansTheSameModelPoint) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        model::Model model = BadlyScaledModel(seed, 12, 15);
        CanonicalForm plain = MakeCanonical(model);
        CanonicalForm scaled = MakeCanonical(model);
        Scale(scaled);
        TwoPhaseResult a = SolveTwoPhase(plain, {}, ForScaledModels());
        TwoPhaseResult b = SolveTwoPhase(scaled, {}, ForScaledModels());
        ASSERT_EQ(a.status, b.status) << seed;
        if (a.status != LpStatus::Optimal) continue;
        std::vector<double> yb = Unscale(scaled, b.y);
        double oa = Objective(model, plain, a.y), ob = Objective(model, scaled, yb);
        EXPECT_NEAR(oa, ob, 1e-7 * (1 + std::fabs(oa))) << seed;
        EXPECT_LT(RelativeResidual(scaled, yb), 1e-9) << seed;
    }
}

TEST(Reinversion, TheBasisAfterARebuildIsTheBasisBeforeIt) {
    model::Model model = BadlyScaledModel(7, 40, 60);
    CanonicalForm cf = MakeCanonical(model);
    Scale(cf);
    std::vector<std::int32_t> basis = cf.basis;
    std::vector<double> x = cf.b;
    SimplexEngine engine(cf.A, basis.data(), x.data());
    std::vector<double> phase1(cf.A.cols, 0.0);
    for (std::int32_t j = 0; j < cf.A.cols; ++j) phase1[j] = cf.artificial[j] ? 1.0 : 0.0;
    engine.SetCosts(phase1.data());
    engine.SetRefactoring(0, cf.b.data(), &cf.basis);
    engine.Run({}, 25);
    ASSERT_GT(engine.total_pivots(), 10);
    std::set<std::int32_t> before(basis.begin(), basis.end());
    std::vector<double> values_before(cf.A.cols, 0.0);
    for (std::int32_t i = 0; i < cf.A.rows; ++i) values_before[basis[i]] = x[i];
    engine.Reinvert();
    EXPECT_EQ(std::set<std::int32_t>(basis.begin(), basis.end()), before);
    EXPECT_EQ(engine.dropped_columns(), 0);
    for (std::int32_t i = 0; i < cf.A.rows; ++i)
        EXPECT_NEAR(x[i], values_before[basis[i]], 1e-9 * (1 + std::fabs(x[i])));
    // Every basic column transforms to its unit vector through the new eta file.
    for (std::int32_t i = 0; i < cf.A.rows; ++i) {
        const std::vector<double>& t = engine.TransformColumn(basis[i]);
        for (std::int32_t k = 0; k < cf.A.rows; ++k)
            EXPECT_NEAR(t[k], k == i ? 1.0 : 0.0, 1e-9) << "column " << basis[i] << " row " << k;
    }
}

TEST(Reinversion, ALongRunEndsAtTheSameOptimumWithAndWithoutRebuilds) {
    model::Model model = BadlyScaledModel(3, 200, 400, true);
    CanonicalForm cf = MakeCanonical(model);
    Scale(cf);
    TwoPhaseOptions never = ForScaledModels(), often = ForScaledModels();
    never.refactor_every = 0;
    often.refactor_every = 20;
    TwoPhaseResult a = SolveTwoPhase(cf, {}, never);
    TwoPhaseResult b = SolveTwoPhase(cf, {}, often);
    ASSERT_EQ(a.status, LpStatus::Optimal);
    ASSERT_EQ(b.status, LpStatus::Optimal);
    EXPECT_GT(a.phase1_iterations + a.phase2_iterations, 100);
    EXPECT_GT(b.reinversions, 3);
    double oa = Objective(model, cf, Unscale(cf, a.y)), ob = Objective(model, cf, Unscale(cf, b.y));
    EXPECT_NEAR(oa, ob, 1e-8 * (1 + std::fabs(oa)));
    EXPECT_LE(RelativeResidual(cf, Unscale(cf, b.y)),
              RelativeResidual(cf, Unscale(cf, a.y)) + 1e-12);
}

}  // namespace
