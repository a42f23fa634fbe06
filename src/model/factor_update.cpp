// The Forrest-Tomlin update: the spike replaces a column of U, its pivot row moves to the
// end of the order, and a row eta clears what that row has left of its diagonal.
#include <algorithm>
#include <cmath>

#include "model/factor.h"

namespace model {

namespace {
// The new pivot, from U and the spike, may differ this much (relatively) from the pivot
// of the entering column's FTRAN before the update counts as unstable.
constexpr double kPivotAgreement = 1e-8;
// Entries of L, U and the row etas may grow to this multiple of the build's before a new
// build is advised.
constexpr double kFillGrowth = 3.0;
// The solve for the row eta is hypersparse while the etas stay below this density.
constexpr double kHyperRowEta = 0.10;
// The weight of the latest update's solve work in the running figure.
constexpr double kWorkSmoothing = 0.1;
// The synthetic clock counts from this many updates on.
constexpr int kClockMinUpdates = 10;
}  // namespace

void Factor::appendToURow(int row, int column_row, double value) {
    if (ur_count_[row] == ur_space_[row]) {
        const int old_start = ur_start_[row];
        const int room = 2 * ur_count_[row] + 4;
        ur_start_[row] = static_cast<int>(ur_index_.size());
        ur_space_[row] = room;
        ur_index_.resize(ur_index_.size() + room);
        ur_value_.resize(ur_index_.size());
        std::copy_n(ur_index_.begin() + old_start, ur_count_[row],
                    ur_index_.begin() + ur_start_[row]);
        std::copy_n(ur_value_.begin() + old_start, ur_count_[row],
                    ur_value_.begin() + ur_start_[row]);
    }
    const int at = ur_start_[row] + ur_count_[row]++;
    ur_index_[at] = column_row;
    ur_value_[at] = value;
}

void Factor::removeFromURow(int row, int column_row) {
    const int first = ur_start_[row];
    const int last = first + ur_count_[row] - 1;
    for (int at = first; at <= last; ++at) {
        if (ur_index_[at] == column_row) {
            ur_index_[at] = ur_index_[last];
            ur_value_[at] = ur_value_[last];
            --ur_count_[row];
            return;
        }
    }
}

void Factor::removeFromUColumn(int column_row, int row) {
    const int first = uc_start_[column_row];
    const int last = first + uc_count_[column_row] - 1;
    for (int at = first; at <= last; ++at) {
        if (uc_index_[at] == row) {
            uc_index_[at] = uc_index_[last];
            uc_value_[at] = uc_value_[last];
            --uc_count_[column_row];
            return;
        }
    }
}

bool Factor::update(const HVector& column, int row_out) {
    if (!spike_valid_) {
        unstable_ = true;
        return false;
    }
    spike_valid_ = false;
    const double work = solve_work_ - work_at_update_;
    const int r = row_of_position_[row_out];
    const double alpha = column.array[row_out];
    const double old_diagonal = u_diag_[r];

    // z = U^{-T} e_r gives the row eta's multipliers and, with the spike, the new pivot.
    HVector& z = update_work_;
    const bool hyper = row_eta_density_ < kHyperRowEta;
    if (row_eta_z_row_ == r && row_eta_z_hyper_ == hyper) {
        z.copyFrom(row_eta_z_);  // from the BTRAN of e_{row_out}
        solve_work_ += z.count;
    } else {
        z.clear();
        z.array[r] = 1.0;
        z.index[0] = r;
        z.count = 1;
        solveUTranspose(z, hyper);
    }
    row_eta_z_row_ = -1;
    followDensity(row_eta_density_, z);
    double new_diagonal = spike_.array[r];
    for (int k = 0; k < z.count; ++k) {
        const int i = z.index[k];
        if (i != r) new_diagonal += old_diagonal * z.array[i] * spike_.array[i];
    }
    const double expected = alpha * old_diagonal;
    if (std::fabs(new_diagonal) <= kPivotTolerance || std::fabs(expected) <= kPivotTolerance) {
        unstable_ = true;
        return false;
    }
    const bool stable = std::fabs(new_diagonal - expected) <=
                        kPivotAgreement * std::max(std::fabs(new_diagonal), std::fabs(expected));

    // The row eta: row r + u_rr * sum_{i != r} z_i row_i.
    re_row_.push_back(r);
    for (int k = 0; k < z.count; ++k) {
        const int i = z.index[k];
        if (i == r) continue;
        re_index_.push_back(i);
        re_value_.push_back(-old_diagonal * z.array[i]);
    }
    re_start_.push_back(static_cast<int>(re_index_.size()));
    z.clear();

    // Row r of U leaves (the eta took it), then the old column r, and the spike comes in.
    for (int e = ur_start_[r]; e < ur_start_[r] + ur_count_[r]; ++e) {
        removeFromUColumn(ur_index_[e], r);
        if (ld_pivots_ > 0) removeFromDenseU(ur_index_[e], r);
    }
    u_live_ -= ur_count_[r];
    ur_count_[r] = 0;
    for (int e = uc_start_[r]; e < uc_start_[r] + uc_count_[r]; ++e) {
        removeFromURow(uc_index_[e], r);
    }
    u_live_ -= uc_count_[r];
    uc_start_[r] = static_cast<int>(uc_index_.size());
    uc_count_[r] = 0;
    for (int k = 0; k < spike_.count; ++k) {
        const int i = spike_.index[k];
        if (i == r) continue;
        const double v = spike_.array[i];
        uc_index_.push_back(i);
        uc_value_.push_back(v);
        ++uc_count_[r];
        appendToURow(i, r, v);
    }
    u_live_ += uc_count_[r];
    u_diag_[r] = new_diagonal;
    u_order_[u_order_position_[r]] = -1;
    u_order_position_[r] = static_cast<int>(u_order_.size());
    u_order_.push_back(r);
    solve_work_ += 2.0 * spike_.count;
    // The first update's solves include the fresh ones after the build: no marginal cost.
    if (num_updates_ == 1) {
        work_per_update_ = work;
    } else if (num_updates_ > 1) {
        work_per_update_ = (1.0 - kWorkSmoothing) * work_per_update_ + kWorkSmoothing * work;
    }
    work_at_update_ = solve_work_;
    ++num_updates_;
    if (!stable) unstable_ = true;
    return stable;
}

bool Factor::refactorAdvised() const {
    if (unstable_ || num_updates_ >= update_limit_) return true;
    const double fill = static_cast<double>(u_live_) + static_cast<double>(re_index_.size()) +
                        static_cast<double>(lc_index_.size()) + m_;
    if (fill > kFillGrowth * static_cast<double>(build_fill_)) return true;
    // The run since the build has cost (build + solves) / k per update; once an update's
    // solves cost more than that, building afresh lowers the average.
    return num_updates_ >= kClockMinUpdates &&
           work_per_update_ * num_updates_ > build_work_ + solve_work_;
}

}  // namespace model
