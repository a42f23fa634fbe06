// Row pricing of the dual simplex: the violations it keeps by position follow the basic
// values where they are refreshed or moved by the primal step, only violations beyond the relative
// tolerance count, and the row of largest delta^2 / w is chosen. With four rows, changes at
// one or two positions are refreshed there, at three or more they are left to the next choice
// to compute afresh: both must choose the same.
#include "model/dual_pricing.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/model.h"

namespace {

using model::kInf;

TEST(DualRowPricing, ChoosesTheLargestWeightedViolationAndFollowsRefreshedValues) {
    // basis positions 0..3 hold columns 3, 0, 2, 1
    const std::vector<int> basic_index = {3, 0, 2, 1};
    const std::vector<double> lower = {0.0, -kInf, 10.0, 0.0};
    const std::vector<double> upper = {1.0, 5.0, kInf, kInf};
    std::vector<double> x = {0.5, 9.0, 10.0 - 1e-6, 0.0};
    model::DualRowPricing pricing;
    pricing.setup(4, model::DualPricing::kSteepestEdge);
    // column 0 is inside; 1 is 4 above its upper bound; 2 is 1e-6 below 10, within
    // 1e-7 (1 + 10); column 3 is at its bound
    pricing.computeInfeasibilities(basic_index, x, lower, upper, 1e-7);
    EXPECT_EQ(pricing.choose(basic_index, x, lower, upper), 3);

    // column 3 falls 5 below its lower bound: refreshed, it wins (25 > 16)
    x[3] = -5.0;
    model::HVector changed;
    changed.setup(4);
    changed.index[changed.count++] = 0;
    pricing.updateInfeasibilities(changed, basic_index, x, lower, upper);
    EXPECT_EQ(pricing.choose(basic_index, x, lower, upper), 0);

    // column 3 back inside, refreshed alone: column 1 again
    x[3] = 0.25;
    pricing.updateInfeasibilities(changed, basic_index, x, lower, upper);
    EXPECT_EQ(pricing.choose(basic_index, x, lower, upper), 3);

    // column 1 inside too (three positions changed): no row left
    x[1] = 2.0;
    changed.index[changed.count++] = 3;
    changed.index[changed.count++] = 2;
    pricing.updateInfeasibilities(changed, basic_index, x, lower, upper);
    EXPECT_EQ(pricing.choose(basic_index, x, lower, upper), -1);

    // the primal step x_B -= theta alpha moves column 2 (position 2) to 8, 2 below its bound,
    // and column 0 (position 1) to 0.75, inside
    model::HVector alpha;
    alpha.setup(4);
    alpha.array[2] = 1.0;
    alpha.array[1] = -0.125;
    alpha.index[alpha.count++] = 2;
    alpha.index[alpha.count++] = 1;
    x[2] = 10.0;
    pricing.primalStep(alpha, 2.0, basic_index, x, lower, upper);
    EXPECT_DOUBLE_EQ(x[2], 8.0);
    EXPECT_DOUBLE_EQ(x[0], 0.75);
    EXPECT_EQ(pricing.choose(basic_index, x, lower, upper), 2);
}

}  // namespace
