// Bounds on the rows' duals from the columns' dual constraints; the columns they dominate and
// the rows whose side they make bind.
#include <cmath>
#include <vector>

#include "model/presolver.h"

namespace model {

namespace {

// Sweeps over the columns, each tightening the dual bounds from those of the last.
constexpr int kDualSweeps = 3;

// A dual bound beyond this makes the row's side bind (well above the engine's dual errors:
// the row, an equation then, must get back a dual of that sign).
constexpr double kDualForcing = 1e-6;

}  // namespace

int Presolver::dominatedByDualBounds() {
    const double s = m_.senseSign();
    const int nr = m_.num_row, nc = m_.num_col;
    // w_i = s y_i; its bounds start from the row's type
    std::vector<double> lo(static_cast<std::size_t>(nr)), hi(lo);
    // the column whose constraint gave each bound in the first sweep (-1: the row's type)
    std::vector<int> lo_source(static_cast<std::size_t>(nr), -1), hi_source(lo_source);
    for (int i = 0; i < nr; ++i) {
        const bool has_lower = row_lower_[i] > -kInf, has_upper = row_upper_[i] < kInf;
        lo[i] = has_lower && !has_upper ? 0.0 : -kInf;
        hi[i] = has_upper && !has_lower ? 0.0 : kInf;
    }
    const std::vector<double> type_lo = lo, type_hi = hi;
    // The constraints the bounds rest on: those columns must not be fixed nor those rows
    // turned into equations in this pass, or the bounds would not hold for the model that
    // results (its duals would not bound the reduced costs of what the pass took out).
    std::vector<char> col_used(static_cast<std::size_t>(nc), 0);
    std::vector<char> row_used(static_cast<std::size_t>(nr), 0);
    auto sweep_columns = [&](int sweep) {
        bool changed = false;
        for (int k = 0; k < nc; ++k) {
            if (!col_on_[k] || a_.col_count[k] == 0) continue;
            // u_k infinite: sum_r a_rk w_r <= s c_k; l_k infinite: >= s c_k
            for (int direction : {1, -1}) {
                if (direction > 0 ? upper_[k] < kInf : lower_[k] > -kInf) continue;
                // the least (direction +1) or the most each term a_rk w_r can be
                auto term = [&](int e) {
                    const int r = a_.row[e];
                    const double a = a_.value[e];
                    // the first sweep reads the rows' types alone
                    const double w_lo = sweep == 0 ? type_lo[r] : lo[r];
                    const double w_hi = sweep == 0 ? type_hi[r] : hi[r];
                    return (a > 0) == (direction > 0) ? a * w_lo : a * w_hi;
                };
                long double sum = 0;
                int infinite = 0, infinite_entry = -1;
                for (int e = a_.col_head[k]; e >= 0 && infinite < 2; e = a_.col_next[e]) {
                    const double t = term(e);
                    if (std::fabs(t) == kInf) {
                        ++infinite;
                        infinite_entry = e;
                    } else {
                        sum += t;
                    }
                }
                if (infinite > 1) continue;
                int tightened = -1;  // the entry whose row's bound it tightened; -2: several
                for (int e = a_.col_head[k]; e >= 0; e = a_.col_next[e]) {
                    if (infinite == 1 && e != infinite_entry) continue;
                    const double own = term(e);
                    const double rest =
                        static_cast<double>(std::fabs(own) == kInf ? sum : sum - own);
                    const int i = a_.row[e];
                    const double a = a_.value[e];
                    const double w = (s * cost_[k] - rest) / a;
                    const double tol = presolveTolerance(w);
                    bool tighter = false;
                    if ((a > 0) == (direction > 0)) {
                        if (w < hi[i] - tol) {
                            hi[i] = w;
                            hi_source[i] = sweep == 0 ? k : -1;
                            tighter = true;
                        }
                    } else if (w > lo[i] + tol) {
                        lo[i] = w;
                        lo_source[i] = sweep == 0 ? k : -1;
                        tighter = true;
                    }
                    if (!tighter) continue;
                    tightened = tightened == -1 ? e : -2;
                }
                if (tightened == -1) continue;
                // the bound found rests on this column and the other rows' (two found: on
                // every row's)
                changed = true;
                col_used[k] = 1;
                for (int e = a_.col_head[k]; e >= 0; e = a_.col_next[e])
                    if (e != tightened) row_used[a_.row[e]] = 1;
            }
        }
        return changed;
    };
    // crossed bounds: no dual feasible point, so no optimum to keep; the engine says which
    auto crossed = [&] {
        for (int i = 0; i < nr; ++i)
            if (row_on_[i] && lo[i] > hi[i] + presolveTolerance(hi[i])) return true;
        return false;
    };
    // The first sweep's bounds rest on one column each and the types of the other rows in it:
    // a column is tested without the bounds it gave itself, or that a column fixed before it
    // in this pass gave (the type then).
    bool changed = sweep_columns(0);
    if (crossed()) return 0;
    // s d_j within [least, most] over the dual bounds: a sign there sends x_j to its bound
    auto fix_by_sign = [&](int j, double least, double most) {
        const double tol = 1e-9 * (1.0 + std::fabs(cost_[j]));
        if (least > tol && lower_[j] > -kInf) {
            fixColumn(j, lower_[j]);
            return true;
        }
        if (most < -tol && upper_[j] < kInf) {
            fixColumn(j, upper_[j]);
            return true;
        }
        return false;
    };
    int found = 0;
    for (int j = 0; j < nc && !done_; ++j) {
        if (!col_on_[j] || a_.col_count[j] == 0 || lower_[j] == upper_[j]) continue;
        double least = s * cost_[j], most = least;
        for (int e = a_.col_head[j]; e >= 0 && (least > -kInf || most < kInf); e = a_.col_next[e]) {
            const int i = a_.row[e];
            const bool has_lower = row_lower_[i] > -kInf, has_upper = row_upper_[i] < kInf;
            auto valid = [&](int source) { return source < 0 || (source != j && col_on_[source]); };
            const double w_lo = valid(lo_source[i]) ? lo[i] : has_lower && !has_upper ? 0.0 : -kInf;
            const double w_hi = valid(hi_source[i]) ? hi[i] : has_upper && !has_lower ? 0.0 : kInf;
            const double a = a_.value[e];
            least -= a > 0 ? a * w_hi : a * w_lo;
            most -= a > 0 ? a * w_lo : a * w_hi;
        }
        if (fix_by_sign(j, least, most)) ++found;
    }
    if (found > 0 || done_) return found;
    // Nothing fixed: the bounds are carried through the columns again, and what they prove
    // leaves alone every constraint any bound rests on.
    for (int sweep = 1; sweep < kDualSweeps && changed; ++sweep) changed = sweep_columns(sweep);
    if (crossed()) return 0;
    for (int j = 0; j < nc && !done_; ++j) {
        if (!col_on_[j] || col_used[j] || a_.col_count[j] == 0 || lower_[j] == upper_[j]) continue;
        // the range of s d_j = s c_j - sum_i a_ij w_i over the bounds
        double least = s * cost_[j], most = least;
        for (int e = a_.col_head[j]; e >= 0 && (least > -kInf || most < kInf); e = a_.col_next[e]) {
            const int i = a_.row[e];
            const double a = a_.value[e];
            least -= a > 0 ? a * hi[i] : a * lo[i];
            most -= a > 0 ? a * lo[i] : a * hi[i];
        }
        if (fix_by_sign(j, least, most)) ++found;
    }
    // w_i > 0 at every dual feasible point: row i is at RL in every optimum (w_i < 0: at RU),
    // and becomes that equation
    for (int i = 0; i < nr && !done_; ++i) {
        if (!row_on_[i] || row_used[i] || row_lower_[i] == row_upper_[i]) continue;
        if (lo[i] > kDualForcing && row_lower_[i] > -kInf)
            row_upper_[i] = row_lower_[i];
        else if (hi[i] < -kDualForcing && row_upper_[i] < kInf)
            row_lower_[i] = row_upper_[i];
        else
            continue;
        for (int e = a_.row_head[i]; e >= 0; e = a_.row_next[e]) queueCol(a_.col[e]);
        queueRow(i);
        ++found;
    }
    return found;
}

}  // namespace model
