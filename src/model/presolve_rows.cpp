// Row reductions: empty, singleton, forcing and redundant rows.
#include <algorithm>
#include <cmath>

#include "model/presolver.h"

namespace model {

namespace {

// Activity bounds that compare equal only up to rounding of their sums.
double TightTolerance(double x) {
    return 1e-12 * (1.0 + std::fabs(x));
}

}  // namespace

void Presolver::activityBounds(int i, double& amin, double& amax) const {
    amin = amax = 0.0;
    for (int p = r_start_[i]; p < r_start_[i + 1]; ++p) {
        const int j = r_index_[p];
        if (!col_on_[j]) continue;
        const double a = r_value_[p];
        const double lo = a > 0 ? a * lower_[j] : a * upper_[j];
        const double hi = a > 0 ? a * upper_[j] : a * lower_[j];
        amin += lo;
        amax += hi;
    }
}

void Presolver::examineRow(int i) {
    const double rl = row_lower_[i], ru = row_upper_[i];
    if (row_count_[i] == 0) {
        if (rl > presolveTolerance(0.0) || ru < -presolveTolerance(0.0)) {
            infeasible("row " + rowName(i) + " has no entries left and excludes 0");
            return;
        }
        out_.stack.push_back({ReductionKind::kEmptyRow, i});
        removeRow(i);
        return;
    }
    if (row_count_[i] == 1) {
        singletonRow(i);
        return;
    }
    double amin = 0.0, amax = 0.0;
    activityBounds(i, amin, amax);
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
    if (side == 0) return;
    Reduction r{ReductionKind::kForcingRow, i};
    r.side = side;
    r.first = static_cast<int>(out_.list_index.size());
    for (int p = r_start_[i]; p < r_start_[i + 1]; ++p) {
        if (!col_on_[r_index_[p]]) continue;
        out_.list_index.push_back(r_index_[p]);
        out_.list_value.push_back(r_value_[p]);
    }
    r.count = static_cast<int>(out_.list_index.size()) - r.first;
    out_.stack.push_back(r);
    removeRow(i);
    for (int q = r.first; q < r.first + r.count; ++q) {
        const int j = out_.list_index[q];
        const bool up = (side > 0) == (out_.list_value[q] > 0);
        fixColumn(j, up ? upper_[j] : lower_[j]);
    }
}

void Presolver::singletonRow(int i) {
    int j = -1;
    double a = 0.0;
    for (int p = r_start_[i]; p < r_start_[i + 1]; ++p)
        if (col_on_[r_index_[p]]) {
            j = r_index_[p];
            a = r_value_[p];
            break;
        }
    const double rl = row_lower_[i], ru = row_upper_[i];
    const double from_lower = a > 0 ? rl / a : ru / a;
    const double from_upper = a > 0 ? ru / a : rl / a;
    double lower = lower_[j], upper = upper_[j];
    const bool tighter_lower = from_lower > lower + presolveTolerance(from_lower);
    const bool tighter_upper = from_upper < upper - presolveTolerance(from_upper);
    if (tighter_lower) lower = from_lower;
    if (tighter_upper) upper = from_upper;
    if (lower > upper) {
        if (lower - upper > presolveTolerance(std::max(std::fabs(lower), std::fabs(upper)))) {
            infeasible("row " + rowName(i) + " puts column " + colName(j) + " outside its bounds");
            return;
        }
        // crossed by rounding: the column keeps its own bound
        if (tighter_lower)
            lower = upper;
        else
            upper = lower;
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
