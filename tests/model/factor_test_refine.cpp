// The refined FTRAN of the fresh factor: a smaller residual on a basis the factor handles
// badly, the mended basis when the build mended one, and a plain FTRAN after updates.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "factor_test_bases.h"
#include "model/factor.h"

namespace {

using factor_test::Problem;
using factor_test::Shape;

// max_i |b_i - (B x)_i| / sum_k |B_ik x_k|: the componentwise backward error of x.
double BackwardError(const Problem& p, const std::vector<double>& x, const std::vector<double>& b) {
    const std::vector<double> dense = factor_test::DenseBasis(p);
    double worst = 0.0;
    for (int i = 0; i < p.m; ++i) {
        double r = b[i], scale = 0.0;
        for (int k = 0; k < p.m; ++k) {
            const double term = dense[static_cast<size_t>(i) * p.m + k] * x[k];
            r -= term;
            scale += std::fabs(term);
        }
        if (scale > 0.0) worst = std::max(worst, std::fabs(r) / scale);
    }
    return worst;
}

// The two solves of a right-hand side with every entry set.
struct Solves {
    std::vector<double> b, plain, refined;
};

Solves SolveBoth(const Problem& p, model::Factor& factor, unsigned seed) {
    std::mt19937 rng(seed);
    model::HVector v = factor_test::RandomVector(p.m, p.m, rng);
    model::HVector w;
    w.copyFrom(v);
    Solves s{v.array, {}, {}};
    factor.ftran(v, 1.0);
    factor.ftranRefined(w);
    EXPECT_TRUE(factor_test::IndexConsistent(w));
    s.plain = v.array;
    s.refined = w.array;
    return s;
}

// A loose threshold lets the elimination grow its entries, so that the plain solve's
// residual is far above the rounding of the data; one refinement brings it back down.
TEST(FactorRefine, RefinedSolveHasTheSmallerResidual) {
    for (unsigned seed : {31u, 32u, 33u}) {
        Problem p = factor_test::RandomProblem(Shape{80, 0.2, 60, 6, 0, seed});
        model::Factor factor;
        p.setupFactor(factor);
        factor.setPivotThreshold(0.001);
        ASSERT_EQ(factor.build(p.basic_index), 0);
        const Solves s = SolveBoth(p, factor, seed);
        const double plain = BackwardError(p, s.plain, s.b);
        const double refined = BackwardError(p, s.refined, s.b);
        EXPECT_GT(plain, 1e-14) << "seed " << seed << ": the case does not show the fault";
        EXPECT_LT(refined, 0.1 * plain) << "seed " << seed;
        EXPECT_LT(refined, 1e-14) << "seed " << seed;
    }
}

// A zero column is mended with a logical: the refinement works with the mended basis.
TEST(FactorRefine, MendedBasisIsTheOneRefined) {
    Problem p = factor_test::RandomProblem(Shape{60, 0.3, 30, 4, 0, 41});
    p.basic_index[9] = p.addColumn({});
    model::Factor factor;
    p.setupFactor(factor);
    factor.setPivotThreshold(0.001);
    ASSERT_EQ(factor.build(p.basic_index), 1);
    const Solves s = SolveBoth(p, factor, 42);
    EXPECT_LT(BackwardError(p, s.refined, s.b), 1e-14);
}

// After an update the basis differs from the one built: the solve must not be refined
// against the old one.
TEST(FactorRefine, AfterAnUpdateSolvesTheCurrentBasis) {
    Problem p = factor_test::RandomProblem(Shape{50, 0.3, 20, 3, 0, 51});
    const int entering = p.addColumn({{3, 2.0}, {7, -1.0}, {11, 0.5}});
    model::Factor factor;
    p.setupFactor(factor);
    ASSERT_EQ(factor.build(p.basic_index), 0);
    model::HVector column;
    column.setup(p.m);
    for (int k = p.a_start[entering]; k < p.a_start[entering + 1]; ++k) {
        column.array[p.a_index[k]] = p.a_value[k];
        column.index[column.count++] = p.a_index[k];
    }
    factor.ftranForUpdate(column, 1.0);
    int row_out = column.index[0];
    for (int k = 0; k < column.count; ++k) {
        const int i = column.index[k];
        if (std::fabs(column.array[i]) > std::fabs(column.array[row_out])) row_out = i;
    }
    ASSERT_TRUE(factor.update(column, row_out));
    p.basic_index[row_out] = entering;
    const Solves s = SolveBoth(p, factor, 52);
    const std::vector<double> want =
        factor_test::DenseSolve(factor_test::DenseBasis(p), p.m, s.b, false);
    EXPECT_LT(factor_test::RelativeError(s.refined, want), 1e-10);
}

}  // namespace
