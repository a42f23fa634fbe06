// Postsolve: the reductions undone backwards, each setting the values, duals and statuses of
// what it removed while the rows removed before it still have no dual (they were not in the
// model then). The reduced costs kept are those of the model of that time: each reduction
// brings the entries and costs it needs in its lists, and the bounds are those of its time.
#include <algorithm>
#include <cmath>

#include "model/presolve.h"

namespace model {

namespace {

bool Nonbasic(BasisStatus s) {
    return s != BasisStatus::kBasic;
}

// A value the engine left this near its bound stays as it is (its row activities were
// computed with it); one farther off is put on the bound.
void Snap(double bound, double& x) {
    if (std::fabs(x - bound) > 1e-9 * (1.0 + std::fabs(bound))) x = bound;
}

// The status of a nonbasic column by the model's bounds, its value at that bound.
void PlaceColumn(double lower, double upper, double d, double s, BasisStatus& status, double& x) {
    if (!Nonbasic(status)) return;
    if (lower == upper) {
        status = BasisStatus::kFixed;
        Snap(lower, x);
        return;
    }
    bool at_upper = status == BasisStatus::kAtUpper;
    if (status == BasisStatus::kFixed) at_upper = s * d < 0;
    if (status == BasisStatus::kAtZero) {
        if (lower == -kInf && upper == kInf) {
            x = 0.0;
            return;
        }
        at_upper = lower == -kInf || (upper < kInf && std::fabs(upper - x) < std::fabs(x - lower));
    }
    if (at_upper && upper == kInf) at_upper = false;
    if (!at_upper && lower == -kInf) at_upper = upper < kInf;
    if (at_upper) {
        status = BasisStatus::kAtUpper;
        Snap(upper, x);
    } else if (lower > -kInf) {
        status = BasisStatus::kAtLower;
        Snap(lower, x);
    } else {
        status = BasisStatus::kAtZero;
        x = 0.0;
    }
}

}  // namespace

SimplexResult postsolve(const Model& m, const PresolveResult& p, const SimplexResult& red) {
    const double s = m.senseSign();
    const int n = m.num_col, nr = m.num_row;
    SimplexResult r;
    r.status = red.status;
    r.iterations = red.iterations;
    r.phase1_iterations = red.phase1_iterations;
    r.message = red.message;
    std::vector<double> x(static_cast<std::size_t>(n), 0.0), d(x),
        y(static_cast<std::size_t>(nr), 0.0);
    std::vector<BasisStatus> col_st(static_cast<std::size_t>(n), BasisStatus::kAtLower);
    std::vector<BasisStatus> row_st(static_cast<std::size_t>(nr), BasisStatus::kBasic);
    std::vector<double> lower = p.col_lower, upper = p.col_upper;
    for (std::size_t k = 0; k < p.col_of.size(); ++k) {
        const int j = p.col_of[k];
        x[j] = red.col_value[k];
        d[j] = red.col_dual[k];
        col_st[j] = red.basis.col_status[k];
    }
    for (std::size_t k = 0; k < p.row_of.size(); ++k) {
        y[p.row_of[k]] = red.row_dual[k];
        row_st[p.row_of[k]] = red.basis.row_status[k];
    }
    // A row comes back with dual v: the reduced costs of the columns its list names (those of
    // the model of that time) move by -a v.
    auto set_row_dual = [&](const Reduction& e, double v) {
        for (int q = e.first; q < e.first + e.count; ++q) d[p.list_index[q]] -= p.list_value[q] * v;
        y[e.row] = v;
    };
    // c_j - sum_r a_rj y_r over the column list, at the cost of the time.
    auto reduced_cost = [&](const Reduction& e) {
        double dj = e.cost;
        for (int q = e.col_first; q < e.col_first + e.col_count; ++q)
            dj -= p.list_value[q] * y[p.list_index[q]];
        return dj;
    };

    for (auto it = p.stack.rbegin(); it != p.stack.rend(); ++it) {
        const Reduction& e = *it;
        switch (e.kind) {
            case ReductionKind::kEmptyRow:
            case ReductionKind::kRedundantRow:
                y[e.row] = 0.0;
                row_st[e.row] = BasisStatus::kBasic;
                break;
            case ReductionKind::kFixedColumn: {
                const int j = e.col;
                lower[j] = e.old_lower;
                upper[j] = e.old_upper;
                x[j] = e.value;
                d[j] = reduced_cost(e);
                if (lower[j] == upper[j])
                    col_st[j] = s * d[j] >= 0 ? BasisStatus::kAtLower : BasisStatus::kAtUpper;
                else if (e.value == lower[j])
                    col_st[j] = BasisStatus::kAtLower;
                else if (e.value == upper[j])
                    col_st[j] = BasisStatus::kAtUpper;
                else
                    col_st[j] = BasisStatus::kAtZero;
                break;
            }
            case ReductionKind::kSingletonRow: {
                const int j = e.col, i = e.row;
                lower[j] = e.old_lower;
                upper[j] = e.old_upper;
                row_st[i] = BasisStatus::kBasic;
                y[i] = 0.0;
                if (!Nonbasic(col_st[j]) || col_st[j] == BasisStatus::kAtZero) break;
                bool at_lower = col_st[j] == BasisStatus::kAtLower;
                if (col_st[j] == BasisStatus::kFixed || e.new_lower == e.new_upper)
                    at_lower = s * d[j] >= 0;
                const bool tightened =
                    at_lower ? e.new_lower != e.old_lower : e.new_upper != e.old_upper;
                if (!tightened) break;
                y[i] = d[j] / e.a;
                d[j] = 0.0;
                col_st[j] = BasisStatus::kBasic;
                row_st[i] = at_lower == (e.a > 0) ? BasisStatus::kAtLower : BasisStatus::kAtUpper;
                break;
            }
            case ReductionKind::kForcingRow: {
                double t = 0.0;
                int entering = -1;
                for (int q = e.first; q < e.first + e.count; ++q) {
                    const int j = p.list_index[q];
                    if (lower[j] == upper[j]) continue;
                    const double ratio = e.side * s * d[j] / p.list_value[q];
                    if (ratio > t) {
                        t = ratio;
                        entering = j;
                    }
                }
                if (entering < 0) {
                    y[e.row] = 0.0;
                    row_st[e.row] = BasisStatus::kBasic;
                    break;
                }
                set_row_dual(e, s * e.side * t);
                d[entering] = 0.0;
                col_st[entering] = BasisStatus::kBasic;
                row_st[e.row] = e.side > 0 ? BasisStatus::kAtLower : BasisStatus::kAtUpper;
                break;
            }
            case ReductionKind::kSlackColumn: {
                const int i = e.row, j = e.col;
                double rest = 0.0;
                for (int q = e.first; q < e.first + e.count; ++q)
                    rest += p.list_value[q] * x[p.list_index[q]];
                const double rl = e.old_lower, ru = e.old_upper;
                const double y_reduced = y[i];
                y[i] = y_reduced + e.cost / e.a;
                d[j] = -e.a * y_reduced;
                const BasisStatus st = row_st[i];
                if (Nonbasic(st) && st != BasisStatus::kAtZero) {
                    // the reduced row at the side that x_j's bound gave it
                    bool at_lower = st == BasisStatus::kAtLower;
                    if (st == BasisStatus::kFixed) at_lower = s * y_reduced >= 0;
                    const bool j_at_upper = at_lower == (e.a > 0);
                    x[j] = j_at_upper ? upper[j] : lower[j];
                    col_st[j] = j_at_upper ? BasisStatus::kAtUpper : BasisStatus::kAtLower;
                    row_st[i] = rl == ru   ? BasisStatus::kFixed
                                : at_lower ? BasisStatus::kAtLower
                                           : BasisStatus::kAtUpper;
                    break;
                }
                // x_j basic with the row at a side it can reach, else at a bound
                row_st[i] = BasisStatus::kBasic;
                col_st[j] = BasisStatus::kBasic;
                d[j] = 0.0;
                const double tol = 1e-9 * (1.0 + std::fabs(rest));
                bool placed = false;
                for (double side : {rl, ru}) {
                    if (placed || std::fabs(side) == kInf) continue;
                    const double v = (side - rest) / e.a;
                    if (v < lower[j] - tol || v > upper[j] + tol) continue;
                    x[j] = std::min(std::max(v, lower[j]), upper[j]);
                    row_st[i] = rl == ru     ? BasisStatus::kFixed
                                : side == rl ? BasisStatus::kAtLower
                                             : BasisStatus::kAtUpper;
                    placed = true;
                }
                if (placed) break;
                // the row inside its sides whatever x_j: x_j rests at a finite bound
                const bool up = lower[j] == -kInf;
                x[j] = up ? upper[j] : lower[j];
                col_st[j] = up ? BasisStatus::kAtUpper : BasisStatus::kAtLower;
                if (x[j] == kInf || x[j] == -kInf) {
                    x[j] = 0.0;
                    col_st[j] = BasisStatus::kAtZero;
                }
                break;
            }
            case ReductionKind::kParallelRow: {
                // row k = alpha row i; row i's sides were tightened by k's
                const int i = e.other, k = e.row;
                const double alpha = e.a;
                row_st[k] = BasisStatus::kBasic;
                y[k] = 0.0;
                const BasisStatus st = row_st[i];
                if (!Nonbasic(st) || st == BasisStatus::kAtZero || y[i] == 0.0) break;
                bool at_lower = st == BasisStatus::kAtLower;
                if (st == BasisStatus::kFixed) at_lower = s * y[i] >= 0;
                const bool from_k =
                    at_lower ? e.new_lower != e.old_lower : e.new_upper != e.old_upper;
                if (!from_k) break;
                // the same multiple of the same entries: no reduced cost changes
                y[k] = y[i] / alpha;
                y[i] = 0.0;
                row_st[i] = BasisStatus::kBasic;
                row_st[k] = at_lower == (alpha > 0) ? BasisStatus::kAtLower : BasisStatus::kAtUpper;
                break;
            }
            case ReductionKind::kMergedColumns: {
                // x_j holds x_j + alpha x_k
                const int j = e.other, k = e.col;
                const double alpha = e.a, sum = x[j];
                lower[j] = e.old_lower;
                upper[j] = e.old_upper;
                d[k] = alpha * d[j];
                const BasisStatus st = col_st[j];
                if (st == BasisStatus::kAtLower || st == BasisStatus::kAtUpper ||
                    st == BasisStatus::kFixed) {
                    const bool up =
                        st == BasisStatus::kAtUpper || (st == BasisStatus::kFixed && s * d[j] < 0);
                    x[j] = up ? upper[j] : lower[j];
                    col_st[j] = up ? BasisStatus::kAtUpper : BasisStatus::kAtLower;
                    const bool k_up = up == (alpha > 0);
                    x[k] = k_up ? upper[k] : lower[k];
                    col_st[k] = k_up ? BasisStatus::kAtUpper : BasisStatus::kAtLower;
                    break;
                }
                // basic: one of them basic, the other at a bound that leaves it in its box
                const double tol = 1e-9 * (1.0 + std::fabs(sum));
                col_st[j] = col_st[k] = BasisStatus::kBasic;
                bool placed = false;
                for (double bound : {lower[k], upper[k]}) {
                    if (placed || std::fabs(bound) == kInf) continue;
                    const double v = sum - alpha * bound;
                    if (v < lower[j] - tol || v > upper[j] + tol) continue;
                    x[k] = bound;
                    col_st[k] = bound == lower[k] ? BasisStatus::kAtLower : BasisStatus::kAtUpper;
                    x[j] = std::min(std::max(v, lower[j]), upper[j]);
                    placed = true;
                }
                // else x_j's box lies inside what x_k can make up: x_j at a bound
                for (double bound : {lower[j], upper[j]}) {
                    if (placed || std::fabs(bound) == kInf) continue;
                    x[j] = bound;
                    col_st[j] = bound == lower[j] ? BasisStatus::kAtLower : BasisStatus::kAtUpper;
                    x[k] = (sum - bound) / alpha;
                    placed = true;
                }
                if (!placed) {  // both free: cannot be, the sum had a bound
                    x[j] = 0.0;
                    col_st[j] = BasisStatus::kAtZero;
                    x[k] = sum / alpha;
                }
                break;
            }
            case ReductionKind::kDoubleton:
            case ReductionKind::kSubstitution: {
                const int j = e.col;
                double rest = 0.0;
                for (int q = e.first; q < e.first + e.count; ++q)
                    rest += p.list_value[q] * x[p.list_index[q]];
                // the dual that leaves the other columns' reduced costs as they are
                const double y_free = reduced_cost(e) / e.a;
                row_st[e.row] = e.side < 0 ? BasisStatus::kAtUpper : BasisStatus::kAtLower;
                bool transfer = false, at_lower = false;
                const int k = e.kind == ReductionKind::kDoubleton ? p.list_index[e.first] : -1;
                if (k >= 0) {
                    lower[k] = e.old_lower;
                    upper[k] = e.old_upper;
                    if (Nonbasic(col_st[k]) && col_st[k] != BasisStatus::kAtZero) {
                        at_lower = col_st[k] == BasisStatus::kAtLower;
                        if (col_st[k] == BasisStatus::kFixed || e.new_lower == e.new_upper)
                            at_lower = s * d[k] >= 0;
                        transfer =
                            at_lower ? e.new_lower != e.old_lower : e.new_upper != e.old_upper;
                    }
                }
                if (!transfer) {
                    x[j] = (e.value - rest) / e.a;
                    y[e.row] = y_free;
                    d[j] = 0.0;
                    col_st[j] = BasisStatus::kBasic;
                    break;
                }
                // x_k rests on a bound of x_j's: x_j nonbasic there, x_k basic
                const double a_k = p.list_value[e.first];
                const bool j_at_upper = at_lower == (e.a / a_k > 0);
                x[j] = j_at_upper ? upper[j] : lower[j];
                col_st[j] = j_at_upper ? BasisStatus::kAtUpper : BasisStatus::kAtLower;
                y[e.row] = y_free + d[k] / a_k;
                d[j] = -e.a * d[k] / a_k;
                d[k] = 0.0;
                col_st[k] = BasisStatus::kBasic;
                break;
            }
        }
    }

    // Statuses by the model's bounds, then activities and reduced costs from the model itself.
    for (int j = 0; j < n; ++j)
        PlaceColumn(m.col_lower[j], m.col_upper[j], d[j], s, col_st[j], x[j]);
    r.col_value = x;
    r.row_activity = rowActivities(m, x);
    r.row_dual = y;
    r.col_dual.assign(static_cast<std::size_t>(n), 0.0);
    for (int j = 0; j < n; ++j) {
        double dj = m.col_cost[j];
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) dj -= m.a_value[k] * y[m.a_index[k]];
        r.col_dual[j] = dj;
    }
    for (int i = 0; i < nr; ++i) {
        BasisStatus& st = row_st[i];
        if (!Nonbasic(st)) continue;
        const double rl = m.row_lower[i], ru = m.row_upper[i];
        if (rl == ru)
            st = BasisStatus::kFixed;
        else if (st == BasisStatus::kFixed)
            st = s * y[i] >= 0 ? BasisStatus::kAtLower : BasisStatus::kAtUpper;
        if (st == BasisStatus::kAtLower && rl == -kInf) st = BasisStatus::kAtUpper;
        if (st == BasisStatus::kAtUpper && ru == kInf) st = BasisStatus::kAtLower;
        if (st != BasisStatus::kFixed && rl == -kInf && ru == kInf) st = BasisStatus::kAtZero;
        // a nonbasic row's activity is its side (A x differs from it by rounding)
        if (st == BasisStatus::kAtLower || st == BasisStatus::kFixed)
            r.row_activity[i] = rl;
        else if (st == BasisStatus::kAtUpper)
            r.row_activity[i] = ru;
    }
    r.basis.col_status = std::move(col_st);
    r.basis.row_status = std::move(row_st);
    r.objective = objectiveValue(m, r.col_value);
    return r;
}

bool basisMatchesDuals(const Model& m, const SimplexResult& r) {
    if (r.basis.col_status.size() != static_cast<std::size_t>(m.num_col) ||
        r.basis.row_status.size() != static_cast<std::size_t>(m.num_row))
        return false;
    double scale = 1.0;
    for (double c : m.col_cost) scale = std::max(scale, 1.0 + std::fabs(c));
    const double tolerance = 1e-9 * scale;
    int basic = 0;
    for (int j = 0; j < m.num_col; ++j)
        if (r.basis.col_status[j] == BasisStatus::kBasic) {
            ++basic;
            if (std::fabs(r.col_dual[j]) > tolerance) return false;
        }
    for (int i = 0; i < m.num_row; ++i)
        if (r.basis.row_status[i] == BasisStatus::kBasic) {
            ++basic;
            if (std::fabs(r.row_dual[i]) > tolerance) return false;
        }
    return basic == m.num_row;
}

}  // namespace model
