#include "primal_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace primal_test {

using model::kInf;
using model::Sense;
using model::SolveStatus;

model::Model build(const DenseLp& lp) {
    model::Model m;
    m.num_col = static_cast<int>(lp.cost.size());
    m.num_row = static_cast<int>(lp.rows.size());
    m.sense = lp.sense;
    m.offset = lp.offset;
    m.col_cost = lp.cost;
    m.col_lower = lp.col_lower;
    m.col_upper = lp.col_upper;
    m.row_lower = lp.row_lower;
    m.row_upper = lp.row_upper;
    m.a_start.push_back(0);
    for (int j = 0; j < m.num_col; ++j) {
        for (int i = 0; i < m.num_row; ++i) {
            if (lp.rows[i][j] != 0.0) {
                m.a_index.push_back(i);
                m.a_value.push_back(lp.rows[i][j]);
            }
        }
        m.a_start.push_back(static_cast<int>(m.a_index.size()));
    }
    return m;
}

namespace {
// The dual value v of a quantity at `value` within [lo, up], in a minimisation: v > 0 needs
// the value at lo, v < 0 at up.
bool signAllowed(double v, double value, double lo, double up, double tol) {
    const double scale = tol * (1.0 + std::fabs(value));
    if (v > tol && !(std::fabs(value - lo) <= scale)) return false;
    if (v < -tol && !(std::fabs(value - up) <= scale)) return false;
    return true;
}
}  // namespace

std::string optimalityViolation(const model::Model& m, const model::SimplexResult& r,
                                double tolerance) {
    std::ostringstream out;
    const double sign = m.senseSign();
    if (static_cast<int>(r.col_value.size()) != m.num_col ||
        static_cast<int>(r.row_dual.size()) != m.num_row) {
        return "result vectors of the wrong size";
    }
    const std::vector<double> activity = model::rowActivities(m, r.col_value);
    for (int j = 0; j < m.num_col; ++j) {
        const double x = r.col_value[j];
        if (x < m.col_lower[j] - tolerance || x > m.col_upper[j] + tolerance) {
            out << "column " << j << " = " << x << " outside its bounds; ";
        }
        double dot = 0.0;
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
            dot += r.row_dual[m.a_index[k]] * m.a_value[k];
        }
        const double d = m.col_cost[j] - dot;
        if (std::fabs(d - r.col_dual[j]) > tolerance)
            out << "col_dual " << j << " is not c - A'y; ";
        if (!signAllowed(sign * d, x, m.col_lower[j], m.col_upper[j], tolerance)) {
            out << "reduced cost " << j << " = " << d << " of the wrong sign; ";
        }
    }
    for (int i = 0; i < m.num_row; ++i) {
        const double a = activity[i];
        if (a < m.row_lower[i] - tolerance || a > m.row_upper[i] + tolerance) {
            out << "row " << i << " = " << a << " outside its bounds; ";
        }
        if (std::fabs(a - r.row_activity[i]) > tolerance) out << "row_activity " << i << " wrong; ";
        if (!signAllowed(sign * r.row_dual[i], a, m.row_lower[i], m.row_upper[i], tolerance)) {
            out << "row dual " << i << " = " << r.row_dual[i] << " of the wrong sign; ";
        }
    }
    const double objective = model::objectiveValue(m, r.col_value);
    if (std::fabs(objective - r.objective) > tolerance * (1.0 + std::fabs(objective))) {
        out << "objective " << r.objective << " is not c'x + offset = " << objective << "; ";
    }
    return out.str();
}

const std::vector<Case>& smallCases() {
    static const std::vector<Case> cases = {
        {"lower bounds, G and L rows",  // min x + y, x + y >= 2, x - y <= 1
         {Sense::kMinimize,
          0.0,
          {1, 1},
          {0, 0},
          {kInf, kInf},
          {{1, 1}, {1, -1}},
          {2, -kInf},
          {kInf, 1}},
         SolveStatus::kOptimal,
         2.0},
        {"maximise with an upper bound and an offset",  // max 3x + 2y + 5: x + y <= 4, x + 3y <= 6,
                                                        // x
                                                        // <= 3
         {Sense::kMaximize,
          5.0,
          {3, 2},
          {0, 0},
          {3, kInf},
          {{1, 1}, {1, 3}},
          {-kInf, -kInf},
          {4, 6}},
         SolveStatus::kOptimal,
         16.0},
        {"ranged row and a free column",  // min -x - y: 1 <= x + 2y <= 4, 0 <= x <= 2, y free
         {Sense::kMinimize, 0.0, {-1, -1}, {0, -kInf}, {2, kInf}, {{1, 2}}, {1}, {4}},
         SolveStatus::kOptimal,
         -3.0},
        {"equation, fixed column, upper-only column",  // min 2x + 3y + z: x + y + z = 10, x <= 4, z
                                                       // = 3
         {Sense::kMinimize, 0.0, {2, 3, 1}, {-kInf, 0, 3}, {4, kInf, 3}, {{1, 1, 1}}, {10}, {10}},
         SolveStatus::kOptimal,
         20.0},
        {"negative bounds, degenerate optimal face",  // max x + y: x <= 7, -2 <= y <= 5, x + y <=
                                                      // 10
         {Sense::kMaximize, -1.0, {1, 1}, {-kInf, -2}, {7, 5}, {{1, 1}}, {-kInf}, {10}},
         SolveStatus::kOptimal,
         9.0},
        {"boxed columns that flip",  // max x + y + z, all in [0, 1], x + y + z <= 2.5
         {Sense::kMaximize, 0.0, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {{1, 1, 1}}, {-kInf}, {2.5}},
         SolveStatus::kOptimal,
         2.5},
        {"no rows at all",  // min x - y, x in [0, 1], y in [-1, 3]
         {Sense::kMinimize, 0.5, {1, -1}, {0, -1}, {1, 3}, {}, {}, {}},
         SolveStatus::kOptimal,
         -2.5},
        {"Beale's cycling example",
         {Sense::kMinimize,
          0.0,
          {-0.75, 20, -0.5, 6},
          {0, 0, 0, 0},
          {kInf, kInf, kInf, kInf},
          {{0.25, -8, -1, 9}, {0.5, -12, -0.5, 3}, {0, 0, 1, 0}},
          {-kInf, -kInf, -kInf},
          {0, 0, 1}},
         SolveStatus::kOptimal,
         -1.25},
        {"a row empty of entries",  // min x: 0 <= 0 x <= 1 must not disturb
         {Sense::kMinimize, 0.0, {1, 0}, {1, 0}, {2, 0}, {{0, 0}, {1, 1}}, {0, 1}, {1, 5}},
         SolveStatus::kOptimal,
         1.0},
        {"rows that contradict",  // x + y <= 1, x + y >= 3
         {Sense::kMinimize,
          0.0,
          {1, 1},
          {0, 0},
          {kInf, kInf},
          {{1, 1}, {1, 1}},
          {-kInf, 3},
          {1, kInf}},
         SolveStatus::kInfeasible,
         0.0},
        {"an equation the bounds cannot reach",  // 2x - y = 5, x in [0, 1], y in [0, 2]
         {Sense::kMaximize, 0.0, {1, 1}, {0, 0}, {1, 2}, {{2, -1}}, {5}, {5}},
         SolveStatus::kInfeasible,
         0.0},
        {"an unbounded ray",  // min -x - y, x - y <= 1
         {Sense::kMinimize, 0.0, {-1, -1}, {0, 0}, {kInf, kInf}, {{1, -1}}, {-kInf}, {1}},
         SolveStatus::kUnbounded,
         0.0},
        {"a free column unbounded below",  // max -x + 0 y, y <= 1, x free
         {Sense::kMaximize, 0.0, {-1, 0}, {-kInf, 0}, {kInf, kInf}, {{0, 1}}, {-kInf}, {1}},
         SolveStatus::kUnbounded,
         0.0},
        {"unbounded after phase 1",  // x + y >= 4, x - y = 1, max y
         {Sense::kMaximize,
          0.0,
          {0, 1},
          {0, 0},
          {kInf, kInf},
          {{1, 1}, {1, -1}},
          {4, 1},
          {kInf, 1}},
         SolveStatus::kUnbounded,
         0.0},
    };
    return cases;
}

model::Model randomModel(std::mt19937& rng, int rows, int cols) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    DenseLp lp;
    lp.sense = unit(rng) < 0.5 ? Sense::kMinimize : Sense::kMaximize;
    lp.offset = 10.0 * unit(rng) - 5.0;
    std::vector<double> x0(cols);
    for (int j = 0; j < cols; ++j) {
        lp.cost.push_back(std::round(20.0 * unit(rng) - 10.0));
        x0[j] = std::round(10.0 * unit(rng) - 5.0);
        const int kind = static_cast<int>(5 * unit(rng));  // boxed, lower, upper, free, fixed
        const double lo = x0[j] - std::round(5.0 * unit(rng));
        const double up = x0[j] + std::round(5.0 * unit(rng));
        lp.col_lower.push_back(kind == 0 || kind == 1 ? lo : kind == 4 ? x0[j] : -kInf);
        lp.col_upper.push_back(kind == 0 || kind == 2 ? up : kind == 4 ? x0[j] : kInf);
    }
    for (int i = 0; i < rows; ++i) {
        std::vector<double> row(cols, 0.0);
        double activity = 0.0;
        for (int j = 0; j < cols; ++j) {
            if (unit(rng) < 0.4) row[j] = std::round(10.0 * unit(rng) - 5.0);
            activity += row[j] * x0[j];
        }
        const int kind = static_cast<int>(4 * unit(rng));  // E, L, G, ranged
        const double below = activity - std::round(4.0 * unit(rng));
        const double above = activity + std::round(4.0 * unit(rng));
        lp.rows.push_back(row);
        lp.row_lower.push_back(kind == 0 ? activity : kind == 1 ? -kInf : below);
        lp.row_upper.push_back(kind == 0 ? activity : kind == 2 ? kInf : above);
    }
    return build(lp);
}

model::Model boxedRandomModel(unsigned seed, int rows, int cols) {
    std::mt19937 rng(seed);
    model::Model m = randomModel(rng, rows, cols);
    for (int j = 0; j < m.num_col; ++j) {
        if (!std::isfinite(m.col_lower[j])) m.col_lower[j] = -100;
        if (!std::isfinite(m.col_upper[j])) m.col_upper[j] = 100;
    }
    return m;
}

void expectCaseSolved(const Case& c, const model::Model& m, const model::SimplexResult& r) {
    ASSERT_EQ(r.status, c.status) << model::statusName(r.status) << ": " << r.message;
    if (c.status != SolveStatus::kOptimal) return;
    EXPECT_NEAR(r.objective, c.objective, 1e-9);
    EXPECT_EQ(optimalityViolation(m, r, 1e-9), "");
}

void expectOptimalBasisRestartsWithoutIterations(Solver solve) {
    const model::Model m = build(smallCases()[3].lp);
    const model::SimplexResult first = solve(m, {}, nullptr);
    ASSERT_EQ(first.status, SolveStatus::kOptimal);
    model::SimplexOptions options;
    options.perturbation = model::Perturbation::kOnStall;
    const model::SimplexResult again = solve(m, options, &first.basis);
    EXPECT_EQ(again.status, SolveStatus::kOptimal);
    EXPECT_EQ(again.iterations, 0);
    EXPECT_NEAR(again.objective, 20.0, 1e-12);
}

}  // namespace primal_test
