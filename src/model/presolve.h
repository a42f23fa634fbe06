// Presolve: reductions that make a model smaller before the simplex method sees it, each
// recorded on a stack so that postsolve can return the point, the duals (d = c - A^T y in
// the model's sense) and a basis of the model as stated.
//
// With s = +1 (minimise) or -1 (maximise) and the activity bounds of row i from the column
// bounds,  amin_i = sum_j min(a_ij l_j, a_ij u_j),  amax_i = sum_j max(a_ij l_j, a_ij u_j):
//
//   empty row          RL <= 0 <= RU or the model is infeasible; y_i = 0, logical basic.
//   empty column       x_j at the bound its cost prefers (s c_j > 0: l_j; < 0: u_j);
//                      that bound infinite: unbounded if the rest is feasible; d_j = c_j.
//   fixed column       l_j = u_j: x_j = l_j, its terms moved into the row sides and the
//                      objective constant; d_j = c_j - a_j^T y once y is known.
//   singleton row      RL <= a x_j <= RU tightens l_j, u_j; if x_j ends at a bound this row
//                      gave, the row takes its dual  y_i = d_j / a  and x_j turns basic.
//   forcing row        amin_i = RU (or amax_i = RL): every column of the row sits at the
//                      bound that reaches it; the row's dual is the smallest multiple t >= 0
//                      that gives every column a reduced cost of the right sign, and the
//                      column that fixes t turns basic.
//   redundant row      RL <= amin_i and amax_i <= RU: the row cannot bind; y_i = 0.
//   implied free       x_j in an equation a_ij x_j + r^T x = b, with bounds that the rows of
//   column             x_j imply over the boxes of their other columns (so they can be left
//                      out): x_j = (b - r^T x) / a_ij is substituted into x_j's other rows,
//                      row_r -= (a_rj / a_ij) row_i (fill allowed within a limit), their sides
//                      and the costs alike (c -= (c_j / a_ij) row_i, the constant gains
//                      c_j b / a_ij). Postsolve: x_j basic, y_i = (c_j - sum_r a_rj y_r) / a_ij,
//                      which leaves every other reduced cost as the reduced model had it.
//                      A column singleton with a cost in an inequality, implied free: every
//                      optimum has y_i = c_j / a, the row at the side its sign asks for,
//                      which becomes the equation.
//   slack column       x_j alone in row i, its bounds not implied, with c_j = 0 (or row i an
//                      equation whose other columns keep, with c -= (c_j / a) row_i, the
//                      cost signs the dual simplex starts from): x_j is the row's slack. Out
//                      it goes, the row keeping the range of r^T x over x_j's box,
//                      [RL - max a x_j, RU - min a x_j]. Postsolve: y_i = y'_i + c_j / a from
//                      the reduced row's y'_i, d_j = -a y'_i; the reduced row at a side puts
//                      x_j at the bound that gave it; a basic one makes x_j basic with the row
//                      at a side, or x_j at a bound when the row reaches no side over its box.
//   doubleton          as an implied free column, the equation  a x_j + a_k x_k = b  with
//   equation           x_j's bounds not implied: they become bounds of x_k. If x_k ends at
//                      one of them, x_j is nonbasic at its bound, x_k basic, and y_i grows by
//                      d_k / a_k, which gives x_j the reduced cost -a d_k / a_k.
//   duplicate columns  a_k = alpha a_j. With c_k = alpha c_j they merge into one column
//                      x_j + alpha x_k over the sum of their boxes; postsolve splits it, one
//                      of them at a bound (d_k = alpha d_j). Otherwise d_k = alpha d_j + delta,
//                      delta = c_k - alpha c_j: where x_j's bounds give alpha s d_j a sign
//                      and s delta the same strictly, x_k goes to the bound s d_k asks for.
//   parallel rows      a_k = alpha a_i: row k's sides, divided by alpha, tighten row i's, and
//                      row k goes. Postsolve: where row i ends at a side that came from row
//                      k, its dual moves there (y_k = y_i / alpha, y_i = 0, row i basic);
//                      otherwise y_k = 0, row k basic.
//   dominated column   s c_j >= 0 and lowering x_j relaxes every row it is in (a_ij > 0 only
//                      in rows without RL, a_ij < 0 in rows without RU): x_j = l_j; the
//                      signs of the rows' duals give s d_j >= s c_j >= 0. Likewise upwards.
//                      Beyond the signs, a column x_k with an infinite bound bounds the duals
//                      w = s y (u_k infinite: sum_i a_ik w_i <= s c_k; l_k infinite: >=),
//                      a_ik w_i alone where the others' terms are bounded that way, by the
//                      rows' types at first, then by the bounds found so far; where these
//                      bounds make s d_j = s c_j - sum_i a_ij w_i > 0 strictly, x_j = l_j, where
//                      they make it < 0, x_j = u_j. The columns and row types a bound rests on
//                      stay as they are in that pass, so that the reduced model's duals keep it.
//   dual forcing row   those bounds give w_i > 0 (w_i < 0): every optimum has row i at RL
//                      (RU), and it becomes that equation; its dual keeps the sign.
//
// Each reduction stores the entries of its row or column as they were when it was made (the
// substitutions change the matrix), so that postsolve works on each intermediate model. The
// reductions run to a fixed point from queues of the rows and columns that changed.
// Decisions that would change the model beyond rounding use relative tolerances (1e-9).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "model/model.h"
#include "model/primal_simplex.h"

namespace model {

enum class PresolveStatus { kReduced, kInfeasible, kTimeLimit, kInterrupted };

enum class ReductionKind {
    kEmptyRow,       // row
    kRedundantRow,   // row
    kFixedColumn,    // col, value, cost = c_j; column list
    kSingletonRow,   // row, col, a; old and new bounds of the column
    kForcingRow,     // row, side (+1: at RL by the maxima, -1: at RU by the minima); row list
    kSubstitution,   // row, col, a, value = b, cost = c_j; row list (the others), column list;
                     // side: which side of an inequality became the equation (+1 RL, -1 RU)
    kSlackColumn,    // row, col, a; old_lower/old_upper = RL, RU before; row list
    kMergedColumns,  // col (out), other = the column kept, a = alpha; old bounds of other
    kParallelRow,    // row (out), other = the row kept, a = alpha; its sides before (old_)
                     // and after (new_)
    kDoubleton,      // row, col (out), a, value = b, cost = c_j; row list: the other column k;
                     // column list; old and new bounds of k
};

struct Reduction {
    ReductionKind kind;
    int row = -1, col = -1;
    double a = 0.0, value = 0.0, cost = 0.0;
    double old_lower = 0.0, old_upper = 0.0, new_lower = 0.0, new_upper = 0.0;
    int side = 0;
    int other = -1;
    // The row list (columns and entries of the row, but col's) and the column list (rows and
    // entries of the column, but row's): list_index / list_value[first, first + count) and
    // [col_first, col_first + col_count).
    int first = 0, count = 0;
    int col_first = 0, col_count = 0;
};

struct PresolveResult {
    PresolveStatus status = PresolveStatus::kReduced;
    std::string message;  // names the row or column that proves infeasibility, or the limit
    Model reduced;
    std::vector<int> row_of, col_of;  // original index of each reduced row / column
    std::vector<Reduction> stack;     // in the order made; postsolve undoes them backwards
    std::vector<int> list_index;
    std::vector<double> list_value;
    // Column bounds when presolve ended (all columns; the reduced model's too).
    std::vector<double> col_lower, col_upper;
    // A column with no entries whose cost drives it to an infinite bound: the model is
    // unbounded when the rest has a feasible point. -1 when none.
    int unbounded_col = -1;
    int rows_removed = 0, cols_removed = 0;
    int nonzeros_removed = 0;  // net: entries filled in count against it
};

struct PresolveOptions {
    bool doubleton = true;     // doubleton equations whose column takes the other's bounds
    bool substitution = true;  // implied free columns with more than one entry
    // A substitution may add at most this many entries more than it removes (10, 30, 60
    // measured: 30 took the fewest dual iterations on dfl001, pilot87, greenbea and greenbeb,
    // e.g. dfl001 18,463 -> 17,013).
    int fill_limit = 30;
    double time_limit = kInf;                      // seconds of wall time
    const std::atomic<bool>* interrupt = nullptr;  // polled as the queues are worked off
};

PresolveResult presolve(const Model& m, const PresolveOptions& options = {});

// The point, duals and basis of `m` from those of the reduced model (sizes of p.reduced):
// row activities and reduced costs recomputed from the model, nonbasic columns at their
// bounds, num_row basic columns and logicals.
SimplexResult postsolve(const Model& m, const PresolveResult& p, const SimplexResult& reduced);

// Whether every basic column has a zero reduced cost and every basic row a zero dual
// (relative 1e-9), and exactly num_row of them are basic.
bool basisMatchesDuals(const Model& m, const SimplexResult& r);

}  // namespace model
