// Residuals of a point, measured in the model: each violation of a bound, a row side, the
// activity, the dual equation, the sign of a dual or complementary slackness shows, relative
// to its size.
#include "model/residuals.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// min x0 + 2 x1 subject to 2 <= x0 + x1 <= 10, 0 <= x0 <= 4, x1 >= 0.
// Optimum x = (2, 0), activity 2 at the lower side, y = 1, d = (0, 1).
model::Model Small() {
    model::Model m;
    m.num_row = 1;
    m.num_col = 2;
    m.col_cost = {1, 2};
    m.col_lower = {0, 0};
    m.col_upper = {4, model::kInf};
    m.row_lower = {2};
    m.row_upper = {10};
    m.a_start = {0, 1, 2};
    m.a_index = {0, 0};
    m.a_value = {1, 1};
    return m;
}

struct Point {
    std::vector<double> x{2, 0}, r{2}, y{1}, d{0, 1};
};

TEST(Residuals, TheOptimumHasNone) {
    model::Model m = Small();
    Point p;
    model::Residuals res = model::primalResiduals(m, p.x, p.r);
    model::addDualResiduals(m, p.x, p.r, p.y, p.d, res);
    EXPECT_EQ(res.primal(), 0.0);
    EXPECT_EQ(res.dual(), 0.0);
    EXPECT_EQ(res.complementarity, 0.0);
}

TEST(Residuals, EachKindOfViolationShowsRelativeToItsSize) {
    struct Case {
        const char* what;
        std::function<void(model::Model&, Point&)> spoil;
        double model::Residuals::*part;
        double expected;
    } cases[] = {
        {"bound", [](model::Model&, Point& p) { p.x[0] = 5, p.r[0] = 5; }, &model::Residuals::bound,
         1.0 / 5},
        {"row side", [](model::Model&, Point& p) { p.x[0] = 1, p.r[0] = 1; },
         &model::Residuals::row, 1.0 / 3},
        {"activity", [](model::Model&, Point& p) { p.r[0] = 2.5; }, &model::Residuals::activity,
         0.5 / 3},
        {"dual equation", [](model::Model&, Point& p) { p.d[1] = 0.5; },
         &model::Residuals::dual_equation, 0.5 / 3},
        // x1 = 0 at its lower bound needs d1 >= 0.
        {"column sign", [](model::Model&, Point& p) { p.d[1] = -1, p.y[0] = 3, p.d[0] = -2; },
         &model::Residuals::dual_sign, 2.0 / 3},
        // The maximisation reverses every sign: the same point is not optimal.
        {"sense", [](model::Model& m, Point&) { m.sense = model::Sense::kMaximize; },
         &model::Residuals::dual_sign, 1.0 / 3},
        // y = 0 keeps the dual equation, but d0 = 1 points at x0's lower bound 0, 2 away:
        // 1 * 2 / (1 + |c^T x|) with c^T x = 2.
        {"complementarity of a column",
         [](model::Model&, Point& p) {
             p.y[0] = 0, p.d = {1, 2};
         },
         &model::Residuals::complementarity, 2.0 / 3},
        // Maximising, y = 1 points at the row's upper side 10, 8 from the activity 2.
        {"complementarity of a row",
         [](model::Model& m, Point&) { m.sense = model::Sense::kMaximize; },
         &model::Residuals::complementarity, 8.0 / 3},
    };
    for (const Case& c : cases) {
        model::Model m = Small();
        Point p;
        c.spoil(m, p);
        model::Residuals res = model::primalResiduals(m, p.x, p.r);
        model::addDualResiduals(m, p.x, p.r, p.y, p.d, res);
        EXPECT_DOUBLE_EQ(res.*c.part, c.expected) << c.what;
    }
}

}  // namespace
