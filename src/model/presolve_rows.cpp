// Row reductions: empty, singleton, forcing and redundant rows; the rows' activity bounds.
#include <algorithm>
#include <cmath>

#include "model/presolver.h"

namespace model {

namespace {

// Activity bounds that compare equal only up to rounding of their sums.
double TightTolerance(double x) {
    return 1e-12 * (1.0 + std::fabs(x));
}

// A row this short that changed sends its columns to be looked at again.
constexpr int kRecheckRowLength = 40;

}  // namespace

const Presolver::Activity& Presolver::activity(int i) {
    Activity& act = activity_[i];
    if (!activity_stale_[i]) return act;
    act = Activity{};
    for (int e = a_.row_head[i]; e >= 0; e = a_.row_next[e]) {
        const int j = a_.col[e];
        const double a = a_.value[e];
        const double lo = a > 0 ? a * lower_[j] : a * upper_[j];
        const double hi = a > 0 ? a * upper_[j] : a * lower_[j];
        if (lo == -kInf)
            ++act.min_inf;
        else
            act.min += lo;
        if (hi == kInf)
            ++act.max_inf;
        else
            act.max += hi;
    }
    activity_stale_[i] = 0;
    activity_updates_[i] = 0;
    return act;
}

void Presolver::changeActivity(int i, double a, double l, double u, int sign) {
    if (activity_stale_[i]) return;
    if (++activity_updates_[i] > a_.row_count[i] + 8) {
        activity_stale_[i] = 1;  // summed afresh when next asked: rounding does not build up
        return;
    }
    Activity& act = activity_[i];
    const double lo = a > 0 ? a * l : a * u;
    const double hi = a > 0 ? a * u : a * l;
    if (lo == -kInf)
        act.min_inf += sign;
    else
        act.min += sign * static_cast<long double>(lo);
    if (hi == kInf)
        act.max_inf += sign;
    else
        act.max += sign * static_cast<long double>(hi);
}

void Presolver::impliedTerm(int e, double& lo, double& hi) {
    const int i = a_.row[e], j = a_.col[e];
    const double a = a_.value[e];
    const Activity& act = activity(i);
    const double own_lo = a > 0 ? a * lower_[j] : a * upper_[j];
    const double own_hi = a > 0 ? a * upper_[j] : a * lower_[j];
    // the others' activity bounds
    double rest_min = -kInf, rest_max = kInf;
    if (own_lo == -kInf ? act.min_inf == 1 : act.min_inf == 0)
        rest_min = static_cast<double>(own_lo == -kInf ? act.min : act.min - own_lo);
    if (own_hi == kInf ? act.max_inf == 1 : act.max_inf == 0)
        rest_max = static_cast<double>(own_hi == kInf ? act.max : act.max - own_hi);
    lo = row_lower_[i] == -kInf || rest_max == kInf ? -kInf : row_lower_[i] - rest_max;
    hi = row_upper_[i] == kInf || rest_min == -kInf ? kInf : row_upper_[i] - rest_min;
}

void Presolver::examineRow(int i) {
    const double rl = row_lower_[i], ru = row_upper_[i];
    if (a_.row_count[i] == 0) {
        if (rl > presolveTolerance(0.0) || ru < -presolveTolerance(0.0)) {
            infeasible("row " + rowName(i) + " has no entries left and excludes 0");
            return;
        }
        out_.stack.push_back({ReductionKind::kEmptyRow, i});
        removeRow(i);
        return;
    }
    if (a_.row_count[i] == 1) {
        singletonRow(i);
        return;
    }
    const Activity& act = activity(i);
    const double amin = act.min_inf ? -kInf : static_cast<double>(act.min);
    const double amax = act.max_inf ? kInf : static_cast<double>(act.max);
    if (amin > ru + presolveTolerance(ru) || amax < rl - presolveTolerance(rl)) {
        infeasible("row " + rowName(i) + " cannot reach its sides within the column bounds");
        return;
    }
    if (amin >= rl - TightTolerance(rl) && amax <= ru + TightTolerance(ru)) {
        out_.stack.push_back({ReductionKind::kRedundantRow, i});
        removeRow(i);
        return;
    }
    int side = 0;
    if (amax < kInf && amax <= rl + TightTolerance(rl))
        side = 1;  // every column at the bound that maximises the activity
    else if (amin > -kInf && amin >= ru - TightTolerance(ru))
        side = -1;
    if (side == 0) {
        if (rl == ru && a_.row_count[i] == 2 && options_.doubleton) {
            doubletonRow(i);
        } else if (a_.row_count[i] <= kRecheckRowLength) {
            // the row changed: its columns' implied bounds may have too
            for (int e = a_.row_head[i]; e >= 0; e = a_.row_next[e]) queueCol(a_.col[e]);
        }
        return;
    }
    Reduction r{ReductionKind::kForcingRow, i};
    r.side = side;
    r.first = pushRowList(i, -1, r.count);
    out_.stack.push_back(r);
    removeRow(i);
    for (int q = r.first; q < r.first + r.count; ++q) {
        const int j = out_.list_index[q];
        const bool up = (side > 0) == (out_.list_value[q] > 0);
        fixColumn(j, up ? upper_[j] : lower_[j]);
    }
}

void Presolver::singletonRow(int i) {
    const int e = a_.row_head[i];
    const int j = a_.col[e];
    const double a = a_.value[e];
    const double rl = row_lower_[i], ru = row_upper_[i];
    const double from_lower = a > 0 ? rl / a : ru / a;
    const double from_upper = a > 0 ? ru / a : rl / a;
    double lower, upper;
    if (!narrowedBounds(j, from_lower, from_upper, lower, upper)) {
        infeasible("row " + rowName(i) + " puts column " + colName(j) + " outside its bounds");
        return;
    }
    Reduction r{ReductionKind::kSingletonRow, i, j, a};
    r.old_lower = lower_[j];
    r.old_upper = upper_[j];
    r.new_lower = lower;
    r.new_upper = upper;
    out_.stack.push_back(r);
    removeRow(i);
    setBounds(j, lower, upper);
}

}  // namespace model
