// The bound-flipping ratio test of the dual simplex on hand-made pivot rows: which
// breakpoints are passed (flipped), which column enters, when a row is a dual ray, and the
// pivot tolerance.
#include "model/dual_ratio_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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
    test.run(row, c.delta, move, d, lower, upper, tolerances, result);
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
    test.run(row, -1.0, move, d, lower, upper, {}, result);
    EXPECT_EQ(result.entering, -1);
    EXPECT_DOUBLE_EQ(result.largest_dropped, 1e-9);

    row.array[1] = 0.0;
    row.count = 1;
    test.run(row, -1.0, move, d, lower, upper, {}, result);
    EXPECT_EQ(result.entering, 0);
}

// The breakpoints are only ordered up to a bound, group after group; the result must be that
// of ordering them all. The reference sorts every breakpoint and walks them in order, on rows
// with many boxed columns of small ranges (long runs of flips) and near ties for Harris.
struct Reference {
    int entering = -1;
    std::vector<int> flips;
};

Reference orderAll(const model::HVector& row, double delta, const std::vector<Move>& move,
                   const std::vector<double>& d, const std::vector<double>& lower,
                   const std::vector<double>& upper, double tol) {
    struct Point {
        int j;
        double a, ratio;
    };
    const double sign = delta < 0.0 ? -1.0 : 1.0;
    std::vector<Point> points;
    for (int k = 0; k < row.count; ++k) {
        const int j = row.index[k];
        const double a = sign * row.array[j];
        if ((move[j] == Move::kUp && a > 0.0) || (move[j] == Move::kDown && a < 0.0))
            points.push_back({j, a, d[j] / a});
    }
    std::sort(points.begin(), points.end(), [](const Point& x, const Point& y) {
        return x.ratio < y.ratio || (x.ratio == y.ratio && x.j > y.j);
    });
    Reference r;
    double slope = std::fabs(delta);
    std::size_t s = 0;
    for (; s < points.size(); ++s) {
        const double fall = std::fabs(points[s].a) * (upper[points[s].j] - lower[points[s].j]);
        if (!(slope - fall > 1e-9 * std::fabs(delta))) break;
        slope -= fall;
        r.flips.push_back(points[s].j);
    }
    if (s == points.size()) return r;
    const auto relaxed = [&](const Point& p) { return (d[p.j] + (p.a > 0 ? tol : -tol)) / p.a; };
    double t_max = relaxed(points[s]);
    Point best = points[s];
    for (std::size_t k = s + 1; k < points.size() && points[k].ratio <= t_max; ++k) {
        t_max = std::min(t_max, relaxed(points[k]));
        if (points[k].ratio <= t_max && std::fabs(points[k].a) > std::fabs(best.a))
            best = points[k];
    }
    r.entering = best.j;
    return r;
}

TEST(DualRatioTest, GroupsOfBreakpointsGiveTheResultOfOrderingThemAll) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    constexpr int kColumns = 400;
    int with_flips = 0, entering = 0;
    for (int trial = 0; trial < 200; ++trial) {
        model::HVector row;
        row.setup(kColumns);
        std::vector<Move> move(kColumns);
        std::vector<double> d(kColumns), lower(kColumns, 0.0), upper(kColumns);
        for (int j = 0; j < kColumns; ++j) {
            const bool at_lower = unit(random) < 0.5;
            move[j] = at_lower ? Move::kUp : Move::kDown;
            // reduced costs of the right sign, some within the tolerance of zero
            const double size = unit(random) < 0.05 ? 1e-8 * unit(random) : unit(random);
            d[j] = at_lower ? size : -size;
            upper[j] = unit(random) < 0.1 ? kInf : 0.02 * unit(random);
            row.array[j] = (unit(random) < 0.5 ? -1.0 : 1.0) * (0.01 + unit(random));
            row.index[row.count++] = j;
        }
        const double delta = (trial % 2 == 0 ? -1.0 : 1.0) * (0.1 + 3.0 * unit(random));
        model::DualRatioTest test;
        model::DualRatioResult result;
        model::DualRatioTolerances tolerances;
        tolerances.dual_feasibility = 1e-3;  // wide Harris windows, reaching past a group
        test.run(row, delta, move, d, lower, upper, tolerances, result);
        const Reference expected =
            orderAll(row, delta, move, d, lower, upper, tolerances.dual_feasibility);
        ASSERT_EQ(result.entering, expected.entering) << "trial " << trial;
        if (expected.entering < 0) continue;
        ASSERT_EQ(result.flips, expected.flips) << "trial " << trial;
        ++entering;
        if (!expected.flips.empty()) ++with_flips;
    }
    // the rows must exercise both: many flips before the stop, and a stop at once
    EXPECT_GT(with_flips, 50);
    EXPECT_GT(entering - with_flips, 10);
}

}  // namespace
