// Substitutions through equations: implied free columns (column singletons among them),
// doubleton equations and slack columns; the row operations they make, with fill.
#include <algorithm>
#include <cmath>

#include "model/presolver.h"

namespace model {

namespace {

// A pivot on an entry this much smaller than the largest of its row (or column) would
// magnify rounding in the entries and costs it changes.
constexpr double kPivotRatio = 0.01;

// The sum of two entries that cancel to within this part of the larger is no entry.
constexpr double kCancelled = 1e-12;

}  // namespace

bool Presolver::impliedFree(int j) {
    const int count = a_.col_count[j];
    // (queued for a change of its cost alone, a column's implied bounds are as they were)
    if (count > 1 && (!options_.substitution || !bounds_unchecked_[j])) return false;
    bounds_unchecked_[j] = 0;
    // an equation to substitute through within the fill limit (the fill of the pivot chosen
    // below), else the implied bounds need not be looked at. In more rows than the limit and
    // 4, only equations of one or two entries qualify, which the rows' own tests take.
    if (options_.doubleton && count > options_.fill_limit + 4) return false;
    bool any_equation = false;
    for (int e = a_.col_head[j]; e >= 0 && !any_equation; e = a_.col_next[e]) {
        const int i = a_.row[e];
        const long long rows = a_.row_count[i];
        any_equation =
            row_lower_[i] == row_upper_[i] &&
            (count == 1 || (rows - 1) * (count - 1) - (rows + count - 1) <= options_.fill_limit);
    }
    // a column singleton with a cost in an inequality: see below
    const bool singleton_inequality = count == 1 && !any_equation && cost_[j] != 0.0;
    if (!any_equation && !singleton_inequality) return false;
    const double l = lower_[j], u = upper_[j];
    const double l_tol = 1e-12 * (1.0 + std::fabs(l)), u_tol = 1e-12 * (1.0 + std::fabs(u));
    bool lower_free = l == -kInf, upper_free = u == kInf;
    for (int e = a_.col_head[j]; e >= 0 && !(lower_free && upper_free); e = a_.col_next[e]) {
        double lo = 0.0, hi = 0.0;  // of a_ij x_j
        impliedTerm(e, lo, hi);
        const double a = a_.value[e];
        lower_free = lower_free || (a > 0 ? lo / a : hi / a) >= l - l_tol;
        upper_free = upper_free || (a > 0 ? hi / a : lo / a) <= u + u_tol;
    }
    if (!lower_free || !upper_free) return false;
    double col_largest = 0.0;
    for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e])
        col_largest = std::max(col_largest, std::fabs(a_.value[e]));
    if (singleton_inequality) {
        // x_j free in effect: every optimum has d_j = 0, so y_i = c_j / a, and the row at the
        // side that sign asks for; it becomes that equation
        const int e = a_.col_head[j];
        const int i = a_.row[e];
        const int side = m_.senseSign() * cost_[j] / a_.value[e] > 0 ? 1 : -1;
        const double b = side > 0 ? row_lower_[i] : row_upper_[i];
        if (std::fabs(b) == kInf) return false;  // no optimum: the engine will say which
        row_lower_[i] = row_upper_[i] = b;
        substitute(e, ReductionKind::kSubstitution);
        out_.stack.back().side = side;
        return true;
    }
    // the equation to pivot on: stable, least fill
    int best = -1;
    long long best_fill = 0;
    for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e]) {
        const int i = a_.row[e];
        if (row_lower_[i] != row_upper_[i]) continue;
        const double pivot = std::fabs(a_.value[e]);
        if (pivot < kPivotRatio * col_largest) continue;
        const long long rows = a_.row_count[i];
        const long long fill = (rows - 1) * (count - 1) - (rows + count - 1);
        // the row is walked for its largest entry only when it would be the choice
        if ((count > 1 && fill > options_.fill_limit) || (best >= 0 && fill >= best_fill)) continue;
        double row_largest = 0.0;
        for (int f = a_.row_head[i]; f >= 0; f = a_.row_next[f])
            row_largest = std::max(row_largest, std::fabs(a_.value[f]));
        if (pivot < kPivotRatio * row_largest) continue;
        best = e;
        best_fill = fill;
    }
    if (best < 0) return false;
    substitute(best, ReductionKind::kSubstitution);
    return true;
}

bool Presolver::doubletonRow(int i) {
    int e_j = a_.row_head[i], e_k = a_.row_next[e_j];
    // out goes the column in fewer rows, unless its entry is the far smaller one
    const double a_j = std::fabs(a_.value[e_j]), a_k = std::fabs(a_.value[e_k]);
    bool swap = a_.col_count[a_.col[e_k]] < a_.col_count[a_.col[e_j]];
    if (a_j < kPivotRatio * a_k) swap = false;
    if (a_k < kPivotRatio * a_j) swap = true;
    if (swap) std::swap(e_j, e_k);
    doubleton(i, e_j, e_k);
    return true;
}

// x_k = (b - a x_j) / a_k over the box of x_j bounds x_k.
void Presolver::doubleton(int i, int e_j, int e_k) {
    const int j = a_.col[e_j], k = a_.col[e_k];
    const double a = a_.value[e_j], a_k = a_.value[e_k];
    const double b = row_lower_[i];
    const double e1 = (b - a * lower_[j]) / a_k, e2 = (b - a * upper_[j]) / a_k;
    const double from_lower = std::min(e1, e2), from_upper = std::max(e1, e2);
    double lower, upper;
    if (!narrowedBounds(k, from_lower, from_upper, lower, upper)) {
        infeasible("row " + rowName(i) + " and the bounds of column " + colName(j) +
                   " put column " + colName(k) + " outside its bounds");
        return;
    }
    const double old_lower = lower_[k], old_upper = upper_[k];
    substitute(e_j, ReductionKind::kDoubleton);
    Reduction& r = out_.stack.back();
    r.old_lower = old_lower;
    r.old_upper = old_upper;
    r.new_lower = lower;
    r.new_upper = upper;
    setBounds(k, lower, upper);
}

void Presolver::substitute(int e, ReductionKind kind) {
    const int i = a_.row[e], j = a_.col[e];
    const double a = a_.value[e], b = row_lower_[i];
    Reduction r{kind, i, j, a};
    r.value = b;
    r.cost = cost_[j];
    r.first = pushRowList(i, j, r.count);
    r.col_first = pushColList(j, i, r.col_count);
    out_.stack.push_back(r);
    if (r.cost != 0.0) {
        offset_ += r.cost * b / a;
        for (int q = r.first; q < r.first + r.count; ++q) {
            const int k = out_.list_index[q];
            cost_[k] -= r.cost * out_.list_value[q] / a;
            queueColForCost(k);
        }
    }
    for (int q = r.col_first; q < r.col_first + r.col_count; ++q) {
        const int row = out_.list_index[q];
        const double factor = -out_.list_value[q] / a;
        addToRow(row, i, factor);
        if (row_lower_[row] > -kInf) row_lower_[row] += factor * b;
        if (row_upper_[row] < kInf) row_upper_[row] += factor * b;
    }
    removeRow(i);
    removeCol(j);
}

// Whether the cost c of a nonbasic column with bounds l, u has the sign the dual simplex
// needs at the start.
bool Presolver::dualFeasibleCost(double c, double l, double u) const {
    const double sc = m_.senseSign() * c;
    if (l > -kInf && u < kInf) return true;
    if (l > -kInf) return sc >= 0;
    if (u < kInf) return sc <= 0;
    return sc == 0;
}

bool Presolver::slackColumn(int j) {
    const int e = a_.col_head[j];
    const int i = a_.row[e];
    const double a = a_.value[e], c = cost_[j];
    const double rl = row_lower_[i], ru = row_upper_[i];
    if (c != 0.0) {
        // b - a x_j replaces x_j in the objective; not when that gives the row's columns
        // costs of the wrong sign for the dual simplex's start, which costs it more than
        // the column saves
        if (rl != ru) return false;
        double row_largest = 0.0;
        for (int f = a_.row_head[i]; f >= 0; f = a_.row_next[f]) {
            row_largest = std::max(row_largest, std::fabs(a_.value[f]));
            const int k = a_.col[f];
            if (k == j) continue;
            if (dualFeasibleCost(cost_[k], lower_[k], upper_[k]) &&
                !dualFeasibleCost(cost_[k] - c * a_.value[f] / a, lower_[k], upper_[k]))
                return false;
        }
        if (std::fabs(a) < kPivotRatio * row_largest) return false;
    }
    Reduction r{ReductionKind::kSlackColumn, i, j, a};
    r.cost = c;
    r.old_lower = rl;
    r.old_upper = ru;
    r.first = pushRowList(i, j, r.count);
    out_.stack.push_back(r);
    if (c != 0.0) {
        offset_ += c * rl / a;
        for (int q = r.first; q < r.first + r.count; ++q) {
            const int k = out_.list_index[q];
            cost_[k] -= c * out_.list_value[q] / a;
            queueColForCost(k);
        }
    }
    // r^T x = (RL or RU) - a x_j over x_j's box
    const double low_term = a > 0 ? a * upper_[j] : a * lower_[j];   // the largest a x_j
    const double high_term = a > 0 ? a * lower_[j] : a * upper_[j];  // the smallest
    row_lower_[i] = rl == -kInf || low_term == kInf ? -kInf : rl - low_term;
    row_upper_[i] = ru == kInf || high_term == -kInf ? kInf : ru - high_term;
    removeCol(j);
    return true;
}

// row_r += factor row_i, but for the column being substituted out (its entry in row_r goes
// with the column).
void Presolver::addToRow(int r, int i, double factor) {
    const int out_col = out_.stack.back().col;
    for (int e = a_.row_head[r]; e >= 0; e = a_.row_next[e]) entry_of_col_[a_.col[e]] = e;
    for (int e = a_.row_head[i]; e >= 0; e = a_.row_next[e]) {
        const int k = a_.col[e];
        if (k == out_col) continue;
        const double v = factor * a_.value[e];
        const int f = entry_of_col_[k];
        if (f < 0) {
            a_.add(r, k, v);
            changeActivity(r, v, lower_[k], upper_[k], 1);
        } else {
            const double sum = a_.value[f] + v;
            changeActivity(r, a_.value[f], lower_[k], upper_[k], -1);
            if (std::fabs(sum) <= kCancelled * std::max(std::fabs(a_.value[f]), std::fabs(v))) {
                a_.unlinkFromRow(f);
                a_.unlinkFromCol(f);
                entry_of_col_[k] = -1;
            } else {
                a_.value[f] = sum;
                changeActivity(r, sum, lower_[k], upper_[k], 1);
            }
        }
        queueCol(k);
    }
    for (int e = a_.row_head[r]; e >= 0; e = a_.row_next[e]) entry_of_col_[a_.col[e]] = -1;
    queueRow(r);
}

}  // namespace model
