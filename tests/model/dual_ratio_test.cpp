// The bound-flipping ratio test of the dual simplex on hand-made pivot rows: which
// breakpoints are passed (flipped), which column enters, when a row is a dual ray, and the
// pivot tolerance.
#include "model/dual_ratio_test.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/model.h"

namespace {

using model::kInf;
using model::Move;

struct Column {
    double alpha;  // entry of the pivot row
    double d;      // reduced cost
    Move move;
    double lower, upper;
};

struct Case {
    const char* name;
    double delta;
    std::vector<Column> columns;
    int entering;  // -1: a ray
    std::vector<int> flips;
    double step;
};

// delta < 0: the leaving value is below its lower bound, so a_j = -alpha_j; a column at its
// lower bound blocks when a_j > 0.
const Case kCases[] = {
    {"the first breakpoint of a column without an upper bound enters",
     -2.0,
     {{-1.0, 0.5, Move::kUp, 0.0, kInf}, {-1.0, 1.0, Move::kUp, 0.0, 1.0}},
     0,
     {},
     0.5},
    {"a boxed column is passed while the slope stays positive",
     -2.5,
     {{-1.0, 0.5, Move::kUp, 0.0, 1.0}, {-1.0, 1.0, Move::kUp, 0.0, kInf}},
     1,
     {0},
     1.0},
    {"a slope that falls to zero but for rounding stops at that breakpoint",
     -0.4,  // 0.4 - 0.1 - 0.3 = 5.6e-17 in floating point
     {{-0.1, 0.05, Move::kUp, 0.0, 1.0}, {-0.3, 0.3, Move::kUp, 0.0, 1.0}},
     1,
     {0},
     1.0},
    {"every breakpoint passed with slope left is a ray",
     -3.0,
     {{-1.0, 0.5, Move::kUp, 0.0, 1.0}, {-1.0, 1.0, Move::kUp, 0.0, 1.0}},
     -1,
     {},
     0.0},
    {"a slope left within the primal tolerance is no ray: the last breakpoint enters",
     -3.0 - 1e-8,
     {{-1.0, 0.5, Move::kUp, 0.0, 1.0}, {-2.0, 2.0, Move::kUp, 0.0, 1.0}},
     1,
     {0},
     1.0},
    {"no blocking sign is a ray",
     -1.0,
     {{1.0, 0.5, Move::kUp, 0.0, kInf}, {-1.0, -0.5, Move::kDown, -kInf, 0.0}},
     -1,
     {},
     0.0},
    {"Harris takes the larger entry within the tolerance",
     1.0,
     {{1e-3, 0.0, Move::kUp, 0.0, kInf}, {1.0, 1e-9, Move::kUp, 0.0, kInf}},
     1,
     {},
     1e-9},
    {"a column at its upper bound blocks on the other sign",
     1.0,
     {{-2.0, -1.0, Move::kDown, -kInf, 0.0}, {1.0, 3.0, Move::kUp, 0.0, kInf}},
     0,
     {},
     0.5},
    {"a free column blocks either way, at once",
     -1.0,
     {{0.5, 0.0, Move::kBoth, -kInf, kInf}, {-1.0, 0.2, Move::kUp, 0.0, kInf}},
     0,
     {},
     0.0},
    {"entries below the pivot tolerance do not block",
     -1.0,
     {{-1e-9, 0.0, Move::kUp, 0.0, kInf}, {-1.0, 2.0, Move::kUp, 0.0, kInf}},
     1,
     {},
     2.0},
};

class DualRatioCases : public ::testing::TestWithParam<Case> {};

TEST_P(DualRatioCases, PassesFlipsAndChooses) {
    const Case& c = GetParam();
    const int n = static_cast<int>(c.columns.size());
    model::HVector row;
    row.setup(n);
    std::vector<int> position(n, -1);
    std::vector<Move> move;
    std::vector<double> d, lower, upper;
    for (int j = 0; j < n; ++j) {
        row.array[j] = c.columns[j].alpha;
        row.index[row.count++] = j;
        move.push_back(c.columns[j].move);
        d.push_back(c.columns[j].d);
        lower.push_back(c.columns[j].lower);
        upper.push_back(c.columns[j].upper);
    }
    model::DualRatioTest test;
    model::DualRatioResult result;
    model::DualRatioTolerances tolerances;
    tolerances.slope = 1e-7;
    test.run(row, c.delta, position, move, d, lower, upper, tolerances, result);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(result.entering, c.entering);
    if (c.entering < 0) return;
    EXPECT_EQ(result.flips, c.flips);
    EXPECT_DOUBLE_EQ(result.step, c.step);
}

INSTANTIATE_TEST_SUITE_P(Rows, DualRatioCases, ::testing::ValuesIn(kCases));

// A tiny entry beside one of size 1 (that does not block) is dropped, and reported; alone in
// its row it is a pivot (the tolerance is relative in a row of small entries).
TEST(DualRatioTest, ATinyEntryIsDroppedBesideLargeOnesOnly) {
    model::HVector row;
    row.setup(2);
    row.array[0] = -1e-9;
    row.array[1] = 1.0;
    row.index[row.count++] = 0;
    row.index[row.count++] = 1;
    const std::vector<Move> move = {Move::kUp, Move::kUp};
    const std::vector<double> d = {0.0, 0.0}, lower = {0.0, 0.0}, upper = {kInf, kInf};
    model::DualRatioTest test;
    model::DualRatioResult result;
    test.run(row, -1.0, {-1, -1}, move, d, lower, upper, {}, result);
    EXPECT_EQ(result.entering, -1);
    EXPECT_DOUBLE_EQ(result.largest_dropped, 1e-9);

    row.array[1] = 0.0;
    row.count = 1;
    test.run(row, -1.0, {-1, -1}, move, d, lower, upper, {}, result);
    EXPECT_EQ(result.entering, 0);
}

}  // namespace
