// Dominated columns by the bounds that column singletons put on the rows' duals.
#include <cmath>
#include <vector>

#include "model/presolver.h"

namespace model {

namespace {

// A bound on w_i = s y_i and the column singleton that gives it (-1: the row's type).
struct DualBound {
    double value;
    int source;
};

}  // namespace

int Presolver::dominatedByDualBounds() {
    const double s = m_.senseSign();
    const int nr = m_.num_row;
    std::vector<DualBound> lo(static_cast<std::size_t>(nr)), hi(lo);
    for (int i = 0; i < nr; ++i) {
        const bool has_lower = row_lower_[i] > -kInf, has_upper = row_upper_[i] < kInf;
        lo[i] = {has_lower && !has_upper ? 0.0 : -kInf, -1};
        hi[i] = {has_upper && !has_lower ? 0.0 : kInf, -1};
    }
    for (int k = 0; k < m_.num_col; ++k) {
        if (!col_on_[k] || a_.col_count[k] != 1) continue;
        const int e = a_.col_head[k];
        const int i = a_.row[e];
        const double a = a_.value[e], w = s * cost_[k] / a;
        // u_k infinite: s d_k >= 0, i.e. a w_i <= s c_k; l_k infinite: a w_i >= s c_k
        const bool up_bound = upper_[k] == kInf, down_bound = lower_[k] == -kInf;
        if ((up_bound && a > 0) || (down_bound && a < 0)) {
            if (w < hi[i].value) hi[i] = {w, k};
        }
        if ((up_bound && a < 0) || (down_bound && a > 0)) {
            if (w > lo[i].value) lo[i] = {w, k};
        }
    }
    // crossed bounds: no dual feasible point, so no optimum to keep; the engine says which
    for (int i = 0; i < nr; ++i)
        if (row_on_[i] && lo[i].value > hi[i].value) return 0;
    // a bound from a column fixed in this pass no longer holds
    auto bound = [&](const DualBound& b, int j, double own) {
        return b.source < 0 || (b.source != j && col_on_[b.source]) ? b.value : own;
    };
    int fixed = 0;
    for (int j = 0; j < m_.num_col && !done_; ++j) {
        if (!col_on_[j] || a_.col_count[j] == 0 || lower_[j] == upper_[j]) continue;
        // the range of s d_j = s c_j - sum_i a_ij w_i over the bounds
        double least = s * cost_[j], most = least;
        for (int e = a_.col_head[j]; e >= 0 && (least > -kInf || most < kInf); e = a_.col_next[e]) {
            const int i = a_.row[e];
            const bool has_lower = row_lower_[i] > -kInf, has_upper = row_upper_[i] < kInf;
            const double w_lo = bound(lo[i], j, has_lower && !has_upper ? 0.0 : -kInf);
            const double w_hi = bound(hi[i], j, has_upper && !has_lower ? 0.0 : kInf);
            const double a = a_.value[e];
            least -= a > 0 ? a * w_hi : a * w_lo;
            most -= a > 0 ? a * w_lo : a * w_hi;
        }
        const double tol = 1e-9 * (1.0 + std::fabs(cost_[j]));
        if (least > tol && lower_[j] > -kInf) {
            fixColumn(j, lower_[j]);
            ++fixed;
        } else if (most < -tol && upper_[j] < kInf) {
            fixColumn(j, upper_[j]);
            ++fixed;
        }
    }
    return fixed;
}

}  // namespace model
