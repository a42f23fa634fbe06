// Basis updates against fresh factorisations, and the advice to build again.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "factor_test_bases.h"
#include "model/factor.h"

namespace {

using factor_test::Problem;
using factor_test::Shape;

// Picks a nonbasic column and a leaving position whose pivot is not small, as a simplex
// would, and returns the entering column's FTRAN (from ftranForUpdate) in `column`.
bool ChooseExchange(const Problem& p, model::Factor& factor, std::mt19937& rng,
                    model::HVector& column, int& entering, int& row_out) {
    std::vector<char> basic(p.n + p.m, 0);
    for (int j : p.basic_index) basic[j] = 1;
    std::uniform_int_distribution<int> any(0, p.n + p.m - 1);
    for (int attempt = 0; attempt < 50; ++attempt) {
        entering = any(rng);
        if (basic[entering]) continue;
        column.clear();
        const std::vector<double> dense = p.denseColumn(entering);
        for (int i = 0; i < p.m; ++i) {
            if (dense[i] != 0.0) {
                column.array[i] = dense[i];
                column.index[column.count++] = i;
            }
        }
        factor.ftranForUpdate(column, 0.05);
        double largest = 0.0;
        for (int k = 0; k < column.count; ++k) {
            largest = std::max(largest, std::fabs(column.array[column.index[k]]));
        }
        std::vector<int> candidates;
        for (int k = 0; k < column.count; ++k) {
            if (std::fabs(column.array[column.index[k]]) >= 0.1 * largest) {
                candidates.push_back(column.index[k]);
            }
        }
        if (largest < 1e-3 || candidates.empty()) continue;
        std::uniform_int_distribution<size_t> pick(0, candidates.size() - 1);
        row_out = candidates[pick(rng)];
        return true;
    }
    return false;
}

// After each of many updates, FTRAN and BTRAN through the updated factor agree with a
// dense solve of the current basis; a fresh build of that basis agrees too.
TEST(FactorUpdate, LongSequenceMatchesFreshFactorisation) {
    for (const Shape& shape : {Shape{120, 0.5, 30, 3, 400, 11}, Shape{60, 0.0, 60, 4, 300, 12}}) {
        Problem p = factor_test::RandomProblem(shape);
        model::Factor factor;
        p.setupFactor(factor);
        factor.setUpdateLimit(1000);
        ASSERT_EQ(factor.build(p.basic_index), 0);
        std::mt19937 rng(shape.seed);
        model::HVector column;
        column.setup(p.m);
        for (int step = 0; step < 150; ++step) {
            int entering = -1, row_out = -1;
            ASSERT_TRUE(ChooseExchange(p, factor, rng, column, entering, row_out));
            ASSERT_TRUE(factor.update(column, row_out)) << "step " << step;
            p.basic_index[row_out] = entering;
            if (step % 10 != 9) continue;
            const std::vector<double> dense = factor_test::DenseBasis(p);
            model::Factor fresh;
            p.setupFactor(fresh);
            std::vector<int> basis = p.basic_index;
            ASSERT_EQ(fresh.build(basis), 0);
            for (bool transpose : {false, true}) {
                for (int nonzeros : {1, p.m}) {
                    model::HVector v = factor_test::RandomVector(p.m, nonzeros, rng);
                    model::HVector w;
                    w.copyFrom(v);
                    const std::vector<double> want =
                        factor_test::DenseSolve(dense, p.m, factor_test::Dense(v), transpose);
                    const double density = nonzeros == 1 ? 0.01 : 1.0;
                    if (transpose) {
                        factor.btran(v, density);
                        fresh.btran(w, density);
                    } else {
                        factor.ftran(v, density);
                        fresh.ftran(w, density);
                    }
                    EXPECT_LT(factor_test::RelativeError(v.array, want), 1e-9)
                        << "step " << step << " transpose " << transpose;
                    EXPECT_LT(factor_test::RelativeError(w.array, want), 1e-10);
                    EXPECT_TRUE(factor_test::IndexConsistent(v));
                }
            }
        }
        EXPECT_EQ(factor.numUpdates(), 150);
    }
}

// The advice comes at the update limit and after an unstable update, and a build clears it.
TEST(FactorUpdate, RefactorAdviceFires) {
    Problem p = factor_test::RandomProblem(Shape{50, 0.3, 10, 3, 200, 21});
    model::Factor factor;
    p.setupFactor(factor);
    factor.setUpdateLimit(5);
    ASSERT_EQ(factor.build(p.basic_index), 0);
    EXPECT_FALSE(factor.refactorAdvised());
    std::mt19937 rng(3);
    model::HVector column;
    column.setup(p.m);
    for (int step = 0; step < 5; ++step) {
        EXPECT_FALSE(factor.refactorAdvised()) << "step " << step;
        int entering = -1, row_out = -1;
        ASSERT_TRUE(ChooseExchange(p, factor, rng, column, entering, row_out));
        ASSERT_TRUE(factor.update(column, row_out));
        p.basic_index[row_out] = entering;
    }
    EXPECT_TRUE(factor.refactorAdvised());
    ASSERT_EQ(factor.build(p.basic_index), 0);
    EXPECT_FALSE(factor.refactorAdvised());

    // A pivot that disagrees with the factor: the caller's column was spoilt.
    int entering = -1, row_out = -1;
    ASSERT_TRUE(ChooseExchange(p, factor, rng, column, entering, row_out));
    column.array[row_out] *= 1.5;
    EXPECT_FALSE(factor.update(column, row_out));
    EXPECT_TRUE(factor.refactorAdvised());
}

// Dense entering columns fill U and the row etas long before the update limit: the advice
// comes from the fill.
TEST(FactorUpdate, RefactorAdviceFiresOnFill) {
    Problem p = factor_test::RandomProblem(Shape{60, 1.0, 0, 20, 300, 22});  // all logicals
    model::Factor factor;
    p.setupFactor(factor);
    factor.setUpdateLimit(1000);
    ASSERT_EQ(factor.build(p.basic_index), 0);
    std::mt19937 rng(4);
    model::HVector column;
    column.setup(p.m);
    int steps = 0;
    while (!factor.refactorAdvised() && steps < 60) {
        int entering = -1, row_out = -1;
        ASSERT_TRUE(ChooseExchange(p, factor, rng, column, entering, row_out));
        ASSERT_TRUE(factor.update(column, row_out));
        p.basic_index[row_out] = entering;
        ++steps;
    }
    EXPECT_TRUE(factor.refactorAdvised());
    EXPECT_GT(steps, 1);
    EXPECT_LT(steps, 60);
    const model::FactorStats stats = factor.stats();
    EXPECT_GT(stats.u_entries + stats.r_entries, 2 * p.m);
}

// A BTRAN of e_p before the update of position p lends the update its first stage: the
// factor ends up the same to the last bit as one updated without it, also when the BTRAN
// was of another position.
TEST(FactorUpdate, BtranBeforeTheUpdateChangesNothing) {
    Problem p = factor_test::RandomProblem(Shape{80, 0.3, 30, 4, 300, 71});
    model::Factor lent, plain;
    p.setupFactor(lent);
    p.setupFactor(plain);
    std::vector<int> basis = p.basic_index;
    ASSERT_EQ(lent.build(basis), 0);
    ASSERT_EQ(plain.build(p.basic_index), 0);
    std::mt19937 rng(8);
    model::HVector column, again, unit;
    column.setup(p.m);
    again.setup(p.m);
    unit.setup(p.m);
    for (int step = 0; step < 40; ++step) {
        int entering = -1, row_out = -1;
        ASSERT_TRUE(ChooseExchange(p, plain, rng, column, entering, row_out));
        again.clear();
        const std::vector<double> dense = p.denseColumn(entering);
        for (int i = 0; i < p.m; ++i) {
            if (dense[i] != 0.0) {
                again.array[i] = dense[i];
                again.index[again.count++] = i;
            }
        }
        lent.ftranForUpdate(again, 0.05);
        unit.clear();
        const int position = step % 3 == 2 ? (row_out + 1) % p.m : row_out;
        unit.array[position] = 1.0;
        unit.index[unit.count++] = position;
        lent.btran(unit, 0.0);
        ASSERT_TRUE(plain.update(column, row_out)) << "step " << step;
        ASSERT_TRUE(lent.update(again, row_out)) << "step " << step;
        p.basic_index[row_out] = entering;
        for (bool transpose : {false, true}) {
            model::HVector v = factor_test::RandomVector(p.m, p.m, rng);
            model::HVector w;
            w.copyFrom(v);
            if (transpose) {
                plain.btran(v, 1.0);
                lent.btran(w, 1.0);
            } else {
                plain.ftran(v, 1.0);
                lent.ftran(w, 1.0);
            }
            ASSERT_EQ(v.array, w.array) << "step " << step << " transpose " << transpose;
        }
    }
}

// Updates until the factor advises a build (at most 400), with the update limit out of reach.
int UpdatesUntilAdvised(Problem& p, unsigned seed) {
    model::Factor factor;
    p.setupFactor(factor);
    factor.setUpdateLimit(1000);
    EXPECT_EQ(factor.build(p.basic_index), 0);
    std::mt19937 rng(seed);
    model::HVector column;
    column.setup(p.m);
    int steps = 0;
    while (!factor.refactorAdvised() && steps < 400) {
        int entering = -1, row_out = -1;
        if (!ChooseExchange(p, factor, rng, column, entering, row_out)) break;
        if (!factor.update(column, row_out)) break;
        p.basic_index[row_out] = entering;
        ++steps;
    }
    return steps;
}

// The synthetic clock: the same kind of updates run longer after a costly build (a large
// bump) than after a cheap one (mostly logicals), and both stop well before the limit.
TEST(FactorUpdate, CostlyBuildsGetLongerRuns) {
    Problem cheap = factor_test::RandomProblem(Shape{300, 0.9, 0, 3, 600, 61});
    Problem costly = factor_test::RandomProblem(Shape{300, 0.0, 250, 10, 600, 61});
    const int cheap_steps = UpdatesUntilAdvised(cheap, 7);
    const int costly_steps = UpdatesUntilAdvised(costly, 7);
    EXPECT_GE(cheap_steps, 10);
    EXPECT_GT(costly_steps, cheap_steps);
    EXPECT_LT(costly_steps, 400);
}

}  // namespace
