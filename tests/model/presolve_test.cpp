// Presolve and postsolve: tiny models that each call for one reduction. The reduced model
// has the expected size, and the postsolved solution of the reduced model's optimum is an
// optimum of the model as stated: its objective, residuals below 1e-9, a basis of num_row
// basic columns whose reduced costs are zero, on which the primal simplex makes no
// iteration. Models that presolve alone proves infeasible or unbounded say so, naming the
// row or column.
#include "model/presolve.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <vector>

#include "model/residuals.h"
#include "model/solve_model.h"

namespace {

using model::kInf;
using model::ReductionKind;

struct Row {
    std::vector<double> a;  // one per column
    double lower, upper;
};

model::Model Build(model::Sense sense, std::vector<double> cost, std::vector<double> lower,
                   std::vector<double> upper, const std::vector<Row>& rows) {
    model::Model m;
    m.name = "tiny";
    m.sense = sense;
    m.num_col = static_cast<int>(cost.size());
    m.num_row = static_cast<int>(rows.size());
    m.col_cost = std::move(cost);
    m.col_lower = std::move(lower);
    m.col_upper = std::move(upper);
    m.a_start.push_back(0);
    for (int j = 0; j < m.num_col; ++j) {
        for (int i = 0; i < m.num_row; ++i)
            if (rows[i].a[j] != 0.0) {
                m.a_index.push_back(i);
                m.a_value.push_back(rows[i].a[j]);
            }
        m.a_start.push_back(static_cast<int>(m.a_index.size()));
        m.col_names.push_back("x" + std::to_string(j));
    }
    for (int i = 0; i < m.num_row; ++i) {
        m.row_lower.push_back(rows[i].lower);
        m.row_upper.push_back(rows[i].upper);
        m.row_names.push_back("r" + std::to_string(i));
    }
    return m;
}

model::SolveOptions Options(bool presolve) {
    model::SolveOptions options;
    options.presolve = presolve;
    options.simplex.iteration_limit = 10000;
    return options;
}

struct Case {
    const char* name;
    model::Model m;
    ReductionKind kind;  // made at least once
    int reduced_rows, reduced_cols;
    bool unique = true;  // one optimal point and one set of duals
    model::PresolveOptions options = {};
};

constexpr model::Sense kMin = model::Sense::kMinimize;
constexpr model::Sense kMax = model::Sense::kMaximize;

std::vector<Case> Cases() {
    std::vector<Case> cases;
    // r0 has no entries
    cases.push_back({"empty row",
                     Build(kMin, {1, 2}, {0, 0}, {kInf, kInf},
                           {{{0, 0}, -1, 1}, {{1, 1}, 1, kInf}, {{1, -1}, -2, 2}}),
                     ReductionKind::kEmptyRow, 2, 2});
    // x2 in no row, maximised at its upper bound
    cases.push_back({"empty column",
                     Build(kMax, {1, 1, 3}, {0, 0, 1}, {4, 4, 5},
                           {{{1, 2, 0}, -kInf, 6}, {{3, 1, 0}, -kInf, 9}}),
                     ReductionKind::kFixedColumn, 2, 2});
    cases.push_back({"fixed column",
                     Build(kMin, {1, 1, -1}, {0, 0, 2}, {kInf, kInf, 2},
                           {{{1, 1, 1}, 3, kInf}, {{1, -1, 1}, -kInf, 4}}),
                     ReductionKind::kFixedColumn, 2, 2});
    // 2 x0 >= 4 binds at the optimum: the row takes the dual of x0's bound (x0 is then
    // dominated, r2 a singleton and x1 empty)
    cases.push_back({"singleton row",
                     Build(kMin, {1, 1}, {0, 0}, {kInf, kInf},
                           {{{2, 0}, 4, kInf}, {{1, 1}, 1, kInf}, {{1, -1}, -kInf, 5}}),
                     ReductionKind::kSingletonRow, 0, 0});
    // the same with a negative entry and a maximisation: the bound comes from the upper side
    cases.push_back({"singleton row, negative entry",
                     Build(kMax, {2, 1}, {0, 0}, {10, 10},
                           {{{-2, 0}, -6, kInf}, {{1, 1}, -kInf, 12}, {{1, -1}, -kInf, 5}}),
                     ReductionKind::kSingletonRow, 1, 2});
    // x0 + x1 <= 0 with both >= 0 fixes both at 0, although their costs pull them up
    cases.push_back({"forcing row",
                     Build(kMin, {-1, -2, 1}, {0, 0, 0}, {kInf, kInf, kInf},
                           {{{1, 1, 0}, -kInf, 0}, {{1, 1, 1}, 1, kInf}}),
                     ReductionKind::kForcingRow, 0, 0});
    // x0 - x1 >= 4 with x0 <= 4 and x1 >= 0: x0 = 4, x1 = 0; then r1 and r2 bound x2
    // (degenerate: x0's upper bound and r0 both hold it)
    cases.push_back({"forcing row at its lower side",
                     Build(kMax, {1, 1, 1}, {0, 0, 0}, {4, kInf, 3},
                           {{{1, -1, 0}, 4, kInf}, {{1, 1, 1}, -kInf, 6}, {{0, 1, 2}, -kInf, 5}}),
                     ReductionKind::kForcingRow, 0, 0, false});
    cases.push_back({"redundant row",
                     Build(kMin, {1, 2}, {0, 0}, {1, 1},
                           {{{1, 1}, -kInf, 10}, {{1, 1}, 1, kInf}, {{1, -1}, -0.5, 0.5}}),
                     ReductionKind::kRedundantRow, 2, 2});
    // x2 free, only in the equation: substituted out, its cost moved onto x0 and x1
    cases.push_back({"free column singleton",
                     Build(kMin, {1, 2, 3}, {0, 0, -kInf}, {3, 3, kInf},
                           {{{1, 1, 1}, 4, 4}, {{1, -1, 0}, -kInf, 1}, {{1, 2, 0}, 1, kInf}}),
                     ReductionKind::kSubstitution, 0, 0});
    // x2 in [0, 10] is implied free by the equation and the boxes of x0, x1
    cases.push_back({"implied free column singleton",
                     Build(kMax, {1, 2, -1}, {0, 0, 0}, {3, 3, 10},
                           {{{1, 1, 1}, 8, 8}, {{1, 2, 0}, -kInf, 7}, {{2, 1, 0}, -kInf, 7}}),
                     ReductionKind::kSubstitution, 2, 2});
    // x2 in [0, 10] is implied free by r0 (x2 = 8 - x0 - x1 in [2, 8]) and is in r1 and r2
    // too: substituted, x0 cancels out of r1 (a singleton then) and r2 gains x1 (fill)
    cases.push_back({"implied free column in three rows",
                     Build(kMax, {1, 2, -1}, {0, 0, 0}, {3, 3, 10},
                           {{{1, 1, 1}, 8, 8}, {{1, 0, 1}, -kInf, 7}, {{0, 1, 2}, 9, kInf}}),
                     ReductionKind::kSubstitution, 1, 2});
    // x0 without cost alone in the equation x0 + 2 x1 = 6, with bounds [0, 2] that x1's
    // [0, 2.5] does not imply, is the row's slack: 4 <= 2 x1 <= 6; x1 ends inside
    cases.push_back({"slack column in an equation",
                     Build(kMin, {0, 1, 3}, {0, 0, 0}, {2, 2.5, kInf},
                           {{{1, 2, 0}, 6, 6}, {{0, 1, 1}, 4, kInf}, {{0, 1, -1}, -kInf, 1}}),
                     ReductionKind::kSlackColumn, 2, 2});
    // the same with x1 at the bound that x0's upper bound gave: x0 nonbasic at 2 (x2 boxed:
    // without an infinite bound its cost bounds no dual, which would undo r1 and r2)
    cases.push_back({"slack column in an equation, at the bound",
                     Build(kMin, {0, 3, 0.5}, {0, 0, 0}, {2, 2.5, 100},
                           {{{1, 2, 0}, 6, 6}, {{0, 1, 1}, 4, kInf}, {{0, 1, -1}, -kInf, 1}}),
                     ReductionKind::kSlackColumn, 2, 2});
    // with costs: x0 = 6 - 2 x1 carries x0's cost onto x1 (boxed: any sign will do)
    cases.push_back({"slack column with a cost in an equation",
                     Build(kMin, {1, 1, 3}, {0, 0, 0}, {2, 2.5, kInf},
                           {{{1, 2, 0}, 6, 6}, {{0, 1, 1}, 4, kInf}, {{0, 1, -1}, -kInf, 1}}),
                     ReductionKind::kSlackColumn, 2, 2});
    cases.push_back({"slack column with a cost in an equation, at the bound",
                     Build(kMin, {1, 3, 0.5}, {0, 0, 0}, {2, 2.5, 100},
                           {{{1, 2, 0}, 6, 6}, {{0, 1, 1}, 4, kInf}, {{0, 1, -1}, -kInf, 1}}),
                     ReductionKind::kSlackColumn, 2, 2});
    // x2 without cost alone in 1 <= x0 + x1 - x2 <= 4, x2 in [0, 1]: 1 <= x0 + x1 <= 5
    cases.push_back({"slack column in a range",
                     Build(kMax, {2, 1, 0}, {0, 0, 0}, {kInf, kInf, 1},
                           {{{1, 1, -1}, 1, 4}, {{1, 3, 0}, -kInf, 6}, {{1, -1, 0}, -kInf, 2}}),
                     ReductionKind::kSlackColumn, 3, 2});
    // the same with sides 1 and 10, which x0 + x1 = 4 cannot reach over x2's box: x2 at a bound
    cases.push_back({"slack column in a range out of reach",
                     Build(kMax, {2, 1, 0}, {0, 0, 0}, {kInf, kInf, 1},
                           {{{1, 1, -1}, 1, 10}, {{1, 3, 0}, -kInf, 6}, {{1, -1, 0}, -kInf, 2}}),
                     ReductionKind::kSlackColumn, 3, 2});
    // x0 is in r1 too, which gains x1 (fill): x0 + x2 >= 3 becomes -2 x1 + x2 >= -3; x1 at
    // the bound x0's upper bound gave it
    cases.push_back(
        {"doubleton equation with fill",
         Build(kMin, {1, 1, 3, 1}, {0, 0, 0, 0}, {2, 2.5, 10, kInf},
               {{{1, 2, 0, 0}, 6, 6}, {{1, 0, 1, 0}, 3, kInf}, {{0, 1, 0, 1}, 1, kInf}}),
         ReductionKind::kDoubleton, 1, 2});
    // the same with x2 unbounded above: alone in r1, implied free there (x2 >= 3 - x0 >= 1),
    // its cost 3 makes y_1 = 3 and r1 the equation x0 + x2 = 3, which x2 goes out with
    cases.push_back(
        {"column singleton in an inequality, implied free",
         Build(kMin, {1, 1, 3, 1}, {0, 0, 0, 0}, {2, 2.5, kInf, kInf},
               {{{1, 2, 0, 0}, 6, 6}, {{1, 0, 1, 0}, 3, kInf}, {{0, 1, 0, 1}, 1, kInf}}),
         ReductionKind::kSubstitution, 0, 0});
    // r1 negated, a range: its upper side becomes the equation
    cases.push_back(
        {"column singleton in an inequality, implied free, upper side",
         Build(kMin, {1, 1, 3, 1}, {0, 0, 0, 0}, {2, 2.5, kInf, kInf},
               {{{1, 2, 0, 0}, 6, 6}, {{-1, 0, -1, 0}, -20, -3}, {{0, 1, 0, 1}, 1, kInf}}),
         ReductionKind::kSubstitution, 0, 0});
    // x1's entries and cost are twice x0's: one column z = x0 + 2 x1 in [0, 7], at its upper
    // bound (x0 = 3, x1 = 2)
    cases.push_back({"duplicate columns merged",
                     Build(kMin, {-1, -2, -0.5}, {0, 0, 0}, {3, 2, 4},
                           {{{1, 2, 1}, -kInf, 9}, {{1, 2, -1}, 1, kInf}}),
                     ReductionKind::kMergedColumns, 2, 2});
    // x1's entries and cost are -2 times x0's: z = x0 - 2 x1 in [-4, 3], at 3 (x1 at its
    // lower bound)
    cases.push_back({"duplicate columns merged, a negative multiple",
                     Build(kMin, {-1, 2, -0.5}, {0, 0, 0}, {3, 2, 4},
                           {{{1, -2, 1}, -kInf, 6}, {{1, -2, -1}, 1, kInf}}),
                     ReductionKind::kMergedColumns, 2, 2});
    // the same with z = 5 basic: split with x1 at its bound 2 and x0 = 1 basic
    cases.push_back({"duplicate columns merged, the sum basic",
                     Build(kMin, {-1, -2, 3}, {0, 0, 0}, {3, 2, 4},
                           {{{1, 2, 1}, -kInf, 6}, {{1, 2, -1}, -kInf, 5}}),
                     ReductionKind::kMergedColumns, 2, 2, false});
    // x1's entries twice x0's, its cost 3 > 2 x 1: d_1 = 2 d_0 + 1 > 0 as d_0 >= 0 (x0 has no
    // upper bound), so x1 = 0
    cases.push_back({"duplicate column dominated",
                     Build(kMin, {1, 3, 2}, {0, 0, 0}, {kInf, 5, 4},
                           {{{1, 2, 1}, 4, kInf}, {{1, 2, -1}, -kInf, 3}}),
                     ReductionKind::kFixedColumn, 2, 2});
    // the other way round: x1 (twice x0's entries, cost 3 < 2 x 2) has no upper bound, so
    // d_1 >= 0 and d_0 = (d_1 + 1) / 2 > 0: x0 = 0
    cases.push_back({"duplicate column dominated by the other's bounds",
                     Build(kMin, {2, 3, 2}, {0, 0, 0}, {5, kInf, 4},
                           {{{1, 2, 1}, 4, kInf}, {{1, 2, -1}, -kInf, 3}}),
                     ReductionKind::kFixedColumn, 2, 2});
    // r1 is twice r0 with the tighter side: r0 becomes x0 + x1 <= 3 and binds; its dual goes
    // back to r1 (x0 = 0, x1 = 3); the columns boxed, so that no dual bound makes r0 an
    // equation before
    cases.push_back({"parallel rows",
                     Build(kMax, {1, 2}, {0, 0}, {100, 100},
                           {{{1, 1}, -kInf, 4}, {{2, 2}, -kInf, 6}, {{1, -1}, -kInf, 1}}),
                     ReductionKind::kParallelRow, 2, 2});
    // the same with r1 negated (and ranged): its lower side, over -2, is the upper side
    cases.push_back({"parallel rows, a negative multiple",
                     Build(kMax, {1, 2}, {0, 0}, {100, 100},
                           {{{1, 1}, -kInf, 4}, {{-2, -2}, -6, 20}, {{1, -1}, -kInf, 1}}),
                     ReductionKind::kParallelRow, 2, 2});
    // r1's side is the looser one: r0 binds, r1 keeps no dual
    cases.push_back({"parallel rows, the kept row's side binding",
                     Build(kMax, {1, 2}, {0, 0}, {100, 100},
                           {{{1, 1}, -kInf, 4}, {{2, 2}, -kInf, 10}, {{1, -1}, -kInf, 1}}),
                     ReductionKind::kParallelRow, 2, 2});
    // x1, alone in the equation r0 without an upper bound, gives w_0 <= 1; with w_1 >= 0
    // that makes d_0 = 3 - w_0 + w_1 >= 2 > 0: x0 = 0 (x3's cost, 0.5 - 1 < 0 if x1 were r0's
    // slack, keeps x1 in); then r1 bounds x2, and r0 is a doubleton
    cases.push_back(
        {"column dominated by a dual bound",
         Build(kMin, {3, 1, 1, 0.5}, {0, 0, 0, 0}, {kInf, kInf, 5, kInf},
               {{{1, 1, 0, 1}, 4, 4}, {{-1, 0, 1, 0}, -2, kInf}, {{0, 0, -1, 1}, -kInf, 1}}),
         ReductionKind::kFixedColumn, 1, 2});
    // x2 (no lower bound) gives w_0 >= 1, so r0 binds at its lower side in every optimum;
    // x0 gives w_0 <= 1, which fixes x1 (d_1 >= 1); r0 then becomes the equation
    // x0 + x2 = 2, x2 implied free in it (x0's cost 1 - 1 = 0 then: many optima)
    cases.push_back({"row made an equation by a dual bound",
                     Build(kMin, {1, 2, 1}, {0, 0, -kInf}, {kInf, kInf, 5}, {{{1, 1, 1}, 2, kInf}}),
                     ReductionKind::kSubstitution, 0, 0, false});
    // the same maximised, r0 ranged: its type bounds no dual, x2 and x0 do
    cases.push_back(
        {"ranged row made an equation by a dual bound",
         Build(kMax, {-1, -2, -1}, {0, 0, -kInf}, {kInf, kInf, 5}, {{{1, 1, 1}, 2, 10}}),
         ReductionKind::kSubstitution, 0, 0, false});
    // chained: x1 gives w_1 <= 1 (w_2 <= 0 by r2's type), then x2, through that bound, w_0 <= 1;
    // so d_0 = 3 - w_0 - w_2 >= 2 > 0: x0 = 0
    cases.push_back(
        {"column dominated by a chain of dual bounds",
         Build(kMin, {3, 1, 0, -1}, {0, 0, 0, 0}, {kInf, kInf, kInf, 4},
               {{{1, 0, 1, 1}, 3, 3}, {{0, 1, -1, 1}, 1, 1}, {{1, -1, 0, 0}, -kInf, 2}}),
         ReductionKind::kFixedColumn, 0, 0});
    // lowering x2 relaxes r0 (no lower side) and r1 (no upper side): x2 at its lower bound
    cases.push_back({"dominated column",
                     Build(kMin, {1, 2, 1}, {0, 0, 1}, {kInf, kInf, kInf},
                           {{{1, 0, 1}, -kInf, 8}, {{0, 1, -1}, -3, kInf}, {{1, 1, 0}, 2, kInf}}),
                     ReductionKind::kFixedColumn, 1, 2});
    // the same maximised, upwards: raising x2 relaxes r0 (no upper side), r1 (no lower side);
    // then x0 and x1 are alike in r2, x1 the dearer one (at 0)
    cases.push_back({"dominated column, upwards",
                     Build(kMax, {-1, -2, 1}, {0, 0, 0}, {kInf, kInf, 4},
                           {{{1, 0, 1}, 1, kInf}, {{0, 1, -1}, -kInf, 3}, {{1, 1, 0}, 2, kInf}}),
                     ReductionKind::kFixedColumn, 0, 0});
    // a chain: the singleton rows fix x0 (twice: degenerate duals), which makes r2 a
    // singleton; x1 and x2, alike in r3, merge
    cases.push_back(
        {"chain of reductions",
         Build(kMin, {1, 1, 1}, {0, 0, 0}, {kInf, kInf, 5},
               {{{1, 0, 0}, 2, 2}, {{3, 0, 0}, 6, 6}, {{1, 1, 0}, 3, kInf}, {{0, 1, 1}, 2, kInf}}),
         ReductionKind::kSingletonRow, 0, 0, false});
    return cases;
}

bool HasReduction(const model::PresolveResult& p, ReductionKind kind) {
    for (const model::Reduction& r : p.stack)
        if (r.kind == kind) return true;
    return false;
}

TEST(Presolve, EachReductionPostsolvesToAnOptimalBasisOfTheModel) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const model::Model& m = c.m;
        ASSERT_EQ(model::validate(m), "");
        const model::PresolveResult p = model::presolve(m, c.options);
        ASSERT_EQ(p.status, model::PresolveStatus::kReduced) << p.message;
        EXPECT_TRUE(HasReduction(p, c.kind));
        EXPECT_EQ(p.reduced.num_row, c.reduced_rows);
        EXPECT_EQ(p.reduced.num_col, c.reduced_cols);
        EXPECT_EQ(model::validate(p.reduced), "");
        EXPECT_EQ(p.rows_removed, m.num_row - p.reduced.num_row);
        EXPECT_EQ(p.cols_removed, m.num_col - p.reduced.num_col);

        const model::ModelSolution plain = model::solveModel(m, Options(false));
        ASSERT_EQ(plain.result.status, model::SolveStatus::kOptimal);
        const model::ModelSolution reduced = model::solveModel(p.reduced, Options(false));
        ASSERT_EQ(reduced.result.status, model::SolveStatus::kOptimal);
        const model::SimplexResult post = model::postsolve(m, p, reduced.result);
        EXPECT_NEAR(post.objective, plain.result.objective, 1e-9 * (1 + std::fabs(post.objective)));
        model::Residuals res = model::primalResiduals(m, post.col_value, post.row_activity);
        model::addDualResiduals(m, post.col_value, post.row_activity, post.row_dual, post.col_dual,
                                res);
        EXPECT_LT(res.primal(), 1e-9);
        EXPECT_LT(res.dual(), 1e-9);
        EXPECT_TRUE(model::basisMatchesDuals(m, post));
        // the basis is optimal: the primal from it has nothing left to do
        const model::SimplexResult again = model::solvePrimal(m, {}, post.basis);
        EXPECT_EQ(again.status, model::SolveStatus::kOptimal);
        EXPECT_EQ(again.iterations, 0);
        EXPECT_NEAR(again.objective, plain.result.objective,
                    1e-9 * (1 + std::fabs(post.objective)));
        if (!c.unique) continue;
        for (int j = 0; j < m.num_col; ++j) {
            EXPECT_NEAR(post.col_value[j], plain.result.col_value[j], 1e-9) << "column " << j;
            EXPECT_NEAR(post.col_dual[j], plain.result.col_dual[j], 1e-9) << "column " << j;
        }
        for (int i = 0; i < m.num_row; ++i)
            EXPECT_NEAR(post.row_dual[i], plain.result.row_dual[i], 1e-9) << "row " << i;
    }
}

TEST(Presolve, SolveModelRunsItAndReportsTheReduction) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const model::Model& m = c.m;
        const model::ModelSolution plain = model::solveModel(m, Options(false));
        EXPECT_FALSE(plain.presolve.ran);

        model::SolveOptions options = Options(true);
        options.presolve_options = c.options;
        const model::ModelSolution full = model::solveModel(m, options);
        ASSERT_EQ(full.result.status, model::SolveStatus::kOptimal);
        EXPECT_TRUE(full.presolve.ran);
        EXPECT_FALSE(full.presolve.cleaned_up);
        EXPECT_EQ(full.presolve.rows_removed, m.num_row - c.reduced_rows);
        EXPECT_EQ(full.presolve.cols_removed, m.num_col - c.reduced_cols);
        EXPECT_NEAR(full.result.objective, plain.result.objective,
                    1e-9 * (1 + std::fabs(plain.result.objective)));
        EXPECT_LT(full.residuals.primal(), 1e-9);
        EXPECT_LT(full.residuals.dual(), 1e-9);
        EXPECT_TRUE(model::basisMatchesDuals(m, full.result));
    }
}

TEST(Presolve, ProvesInfeasibilityAndUnboundednessNamingTheCause) {
    struct Verdict {
        const char* name;
        model::Model m;
        model::SolveStatus status;
        const char* named;
    };
    const std::vector<Verdict> verdicts = {
        {"row out of reach", Build(kMin, {1, 1}, {0, 0}, {kInf, kInf}, {{{1, 1}, -kInf, -1}}),
         model::SolveStatus::kInfeasible, "row r0"},
        {"empty row excluding zero",
         Build(kMin, {1, 1}, {0, 0}, {kInf, kInf}, {{{1, 1}, 1, kInf}, {{0, 0}, 1, 2}}),
         model::SolveStatus::kInfeasible, "row r1"},
        {"singleton row beyond the bound",
         Build(kMin, {1, 1}, {0, 0}, {1, 5}, {{{2, 0}, 3, kInf}, {{1, 1}, 1, kInf}}),
         model::SolveStatus::kInfeasible, "column x0"},
        {"empty column with an improving cost",
         Build(kMin, {1, -1}, {0, 0}, {kInf, kInf}, {{{1, 0}, 1, kInf}}),
         model::SolveStatus::kUnbounded, "column x1"},
    };
    for (const Verdict& v : verdicts) {
        SCOPED_TRACE(v.name);
        const model::ModelSolution s = model::solveModel(v.m, Options(true));
        EXPECT_EQ(s.result.status, v.status);
        EXPECT_NE(s.result.message.find(v.named), std::string::npos) << s.result.message;
        EXPECT_EQ(model::solveModel(v.m, Options(false)).result.status, v.status);
    }
}

// An empty column that could run off is only unbounded when the rest has a point.
TEST(Presolve, AnUnboundedEmptyColumnInAnInfeasibleModelIsInfeasible) {
    const model::Model m = Build(kMin, {1, 1, -1}, {0, 0, 0}, {kInf, kInf, kInf},
                                 {{{1, 1, 0}, 2, kInf}, {{1, 1, 0}, -kInf, 1}});
    EXPECT_EQ(model::solveModel(m, Options(true)).result.status, model::SolveStatus::kInfeasible);
}

}  // namespace

// A presolve is stopped as an engine run is: by the interrupt flag or the time limit, with the
// engines' statuses and no point.
TEST(Presolve, StopsAtAnInterruptOrTheTimeLimit) {
    const model::Model m = Cases().back().m;
    std::atomic<bool> stop{true};
    model::PresolveOptions options;
    options.interrupt = &stop;
    EXPECT_EQ(model::presolve(m, options).status, model::PresolveStatus::kInterrupted);
    options = {};
    options.time_limit = 0.0;
    EXPECT_EQ(model::presolve(m, options).status, model::PresolveStatus::kTimeLimit);

    model::SolveOptions solve = Options(true);
    solve.simplex.interrupt = &stop;
    const model::ModelSolution s = model::solveModel(m, solve);
    EXPECT_TRUE(s.presolve.ran);
    EXPECT_EQ(s.result.status, model::SolveStatus::kInterrupted);
    EXPECT_NE(s.result.message.find("presolve"), std::string::npos) << s.result.message;
    stop = false;
    EXPECT_EQ(model::solveModel(m, solve).result.status, model::SolveStatus::kOptimal);
}
