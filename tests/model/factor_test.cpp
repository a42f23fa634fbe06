// FTRAN and BTRAN of fresh factorisations against a dense reference solve.
#include "model/factor.h"

#include <gtest/gtest.h>

#include <random>

#include "factor_test_bases.h"

namespace {

using factor_test::Problem;
using factor_test::Shape;

constexpr double kAccuracy = 1e-10;

class FactorSolve : public ::testing::TestWithParam<Shape> {};

// Each basis shape, with right-hand sides from a unit vector up to a full one, through both
// the hypersparse and the ordinary solve, with a loose and a strict pivot threshold.
TEST_P(FactorSolve, FtranAndBtranMatchDenseSolve) {
    const Shape shape = GetParam();
    Problem p = factor_test::RandomProblem(shape);
    const std::vector<double> dense = factor_test::DenseBasis(p);
    std::mt19937 rng(shape.seed + 7);
    for (double threshold : {0.01, 0.9}) {
        model::Factor factor;
        p.setupFactor(factor);
        factor.setPivotThreshold(threshold);
        ASSERT_EQ(factor.build(p.basic_index), 0);
        for (int nonzeros : {1, 3, shape.m / 10 + 1, shape.m}) {
            for (double density : {0.001, 1.0}) {
                for (bool transpose : {false, true}) {
                    model::HVector v = factor_test::RandomVector(p.m, nonzeros, rng);
                    EXPECT_LT(factor_test::SolveError(factor, dense, p.m, v, transpose, density),
                              kAccuracy)
                        << "threshold " << threshold << " nonzeros " << nonzeros << " density "
                        << density << " transpose " << transpose;
                    EXPECT_TRUE(factor_test::IndexConsistent(v));
                }
            }
        }
    }
}

// The hypersparse and the ordinary solve give the same result for every unit vector.
TEST_P(FactorSolve, HypersparseAndOrdinarySolveAgree) {
    const Shape shape = GetParam();
    Problem p = factor_test::RandomProblem(shape);
    model::Factor factor;
    p.setupFactor(factor);
    ASSERT_EQ(factor.build(p.basic_index), 0);
    model::HVector sparse, ordinary;
    sparse.setup(p.m);
    ordinary.setup(p.m);
    for (bool transpose : {false, true}) {
        for (int i = 0; i < p.m; ++i) {
            sparse.clear();
            ordinary.clear();
            sparse.array[i] = ordinary.array[i] = 1.0;
            sparse.index[0] = ordinary.index[0] = i;
            sparse.count = ordinary.count = 1;
            if (transpose) {
                factor.btran(sparse, 0.0);
                factor.btran(ordinary, 1.0);
            } else {
                factor.ftran(sparse, 0.0);
                factor.ftran(ordinary, 1.0);
            }
            ASSERT_LT(factor_test::RelativeError(sparse.array, ordinary.array), 1e-13)
                << "unit " << i << " transpose " << transpose;
            ASSERT_EQ(sparse.count, ordinary.count) << "unit " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FactorSolve,
                         ::testing::Values(Shape{1, 0.0, 0, 0, 0, 1},    // a single structural
                                           Shape{8, 1.0, 0, 0, 0, 2},    // all logicals
                                           Shape{60, 0.3, 0, 3, 0, 3},   // triangular, no bump
                                           Shape{60, 0.0, 60, 3, 0, 4},  // all bump
                                           Shape{200, 0.4, 40, 3, 0,
                                                 5},  // logicals, triangle and a bump
                                           Shape{300, 0.2, 120, 6, 0, 6},  // a denser bump
                                           Shape{150, 0.1, 120, 30, 0, 7}  // ends dense
                                           ));

// A permuted triangular basis is pivoted by the triangular pass alone, without fill; a
// bump goes to Markowitz.
TEST(FactorBuild, TriangularPartsCostNoFill) {
    for (const Shape& shape : {Shape{200, 0.3, 0, 4, 0, 41}, Shape{200, 0.3, 50, 4, 0, 42}}) {
        Problem p = factor_test::RandomProblem(shape);
        model::Factor factor;
        p.setupFactor(factor);
        ASSERT_EQ(factor.build(p.basic_index), 0);
        const std::vector<double> dense = factor_test::DenseBasis(p);
        long long off_diagonal = -p.m;
        for (double v : dense) off_diagonal += v != 0.0;
        const model::FactorStats stats = factor.stats();
        if (shape.bump == 0) {
            EXPECT_EQ(stats.kernel_size, 0);
            EXPECT_EQ(stats.l_entries + stats.u_entries, off_diagonal);
        } else {
            EXPECT_GE(stats.kernel_size, shape.bump / 2);
            EXPECT_LE(stats.kernel_size, shape.bump);
        }
    }
}

// A column that lists a row twice holds the sum, as the dense reference reads it.
TEST(FactorBuild, RowListedTwiceInAColumnIsAddedUp) {
    Problem p = factor_test::RandomProblem(Shape{40, 0.2, 10, 3, 0, 43});
    for (int k = 0; k < p.m; ++k) {
        const int j = p.basic_index[k];
        if (j >= p.n || p.a_start[j + 1] - p.a_start[j] < 2) continue;
        std::vector<std::pair<int, double>> entries;
        for (int e = p.a_start[j]; e < p.a_start[j + 1]; ++e) {
            entries.push_back({p.a_index[e], p.a_value[e] * 0.25});
            entries.push_back({p.a_index[e], p.a_value[e] * 0.75});
        }
        p.basic_index[k] = p.addColumn(entries);
    }
    model::Factor factor;
    p.setupFactor(factor);
    ASSERT_EQ(factor.build(p.basic_index), 0);
    const std::vector<double> dense = factor_test::DenseBasis(p);
    std::mt19937 rng(9);
    for (bool transpose : {false, true}) {
        model::HVector v = factor_test::RandomVector(p.m, p.m, rng);
        EXPECT_LT(factor_test::SolveError(factor, dense, p.m, v, transpose, 1.0), kAccuracy);
    }
}

TEST(HVector, ClearTidyAndRebuildKeepTheListExact) {
    model::HVector v;
    v.setup(10);
    v.array[3] = 2.0;
    v.array[7] = 1e-16;
    v.array[9] = -4.0;
    v.rebuildIndex();
    ASSERT_EQ(v.count, 2);  // the tiny value is dropped, and zeroed
    EXPECT_EQ(v.array[7], 0.0);
    EXPECT_TRUE(factor_test::IndexConsistent(v));
    v.array[3] = 1e-15;  // cancelled by a caller
    v.tidy();
    EXPECT_EQ(v.count, 1);
    EXPECT_EQ(v.index[0], 9);
    EXPECT_TRUE(factor_test::IndexConsistent(v));
    model::HVector w;
    w.copyFrom(v);
    EXPECT_EQ(w.size, 10);
    EXPECT_EQ(w.array[9], -4.0);
    EXPECT_TRUE(factor_test::IndexConsistent(w));
    v.clear();
    EXPECT_EQ(v.count, 0);
    EXPECT_EQ(v.array[9], 0.0);
}

}  // namespace
