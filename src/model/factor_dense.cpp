// The end of the build once the active submatrix has filled in: Gaussian elimination on
// it as a dense array, column by column with partial pivoting (the largest entry of the
// column), whose inner loops run over contiguous memory.
#include <algorithm>
#include <cmath>
#include <utility>

#include "model/factor.h"

namespace model {

void Factor::eliminateDense(const std::vector<int>& rows, const std::vector<int>& positions,
                            std::vector<double>& dense, std::vector<int>& deficient) {
    const int num_rows = static_cast<int>(rows.size());
    const int num_cols = static_cast<int>(positions.size());
    // dense is column-major, num_rows x num_cols; rows above `done` are pivoted, and the
    // rows are swapped as they are chosen (row_id says which row each slot holds).
    std::vector<int> row_id(rows);
    int done = 0;
    const int eta_begin = static_cast<int>(l_rows_.size());
    const int order_begin = static_cast<int>(pivot_rows_.size());
    for (int c = 0; c < num_cols; ++c) {
        double* col = dense.data() + static_cast<size_t>(c) * num_rows;
        int best = -1;
        double big = kPivotTolerance;
        for (int s = done; s < num_rows; ++s) {
            if (std::fabs(col[s]) > big) {
                big = std::fabs(col[s]);
                best = s;
            }
        }
        if (best < 0) {
            deficient.push_back(positions[c]);
            continue;
        }
        if (best != done) {
            std::swap(row_id[best], row_id[done]);
            for (int c2 = c; c2 < num_cols; ++c2) {
                double* other = dense.data() + static_cast<size_t>(c2) * num_rows;
                std::swap(other[best], other[done]);
            }
        }
        const double pivot = col[done];
        const int r = row_id[done];
        for (int s = done + 1; s < num_rows; ++s) {
            const double l = col[s] / pivot;
            col[s] = l;
            if (std::fabs(l) > kTinyValue) {
                lc_index_.push_back(row_id[s]);
                lc_value_.push_back(l);
            }
        }
        for (int c2 = c + 1; c2 < num_cols; ++c2) {
            double* other = dense.data() + static_cast<size_t>(c2) * num_rows;
            const double a = other[done];
            if (std::fabs(a) <= kTinyValue) continue;
            ut_row_.push_back(r);
            ut_position_.push_back(positions[c2]);
            ut_value_.push_back(a);
            for (int s = done + 1; s < num_rows; ++s) other[s] -= a * col[s];
        }
        addPivot(r, positions[c], pivot);
        ++done;
        // contiguous inner loops: some four entries in the time of one of a sparse loop
        build_work_ += 0.25 * static_cast<double>(num_rows - done) * (num_cols - c);
    }
    ld_eta_begin_ = eta_begin;
    ld_order_begin_ = order_begin;
    setupDenseL(row_id, done);
}

}  // namespace model

namespace model {

namespace {
// Blocks with fewer slots, or with more entries (two copies of 32 MB at most), stay with
// the sparse etas alone.
constexpr int kDenseBlockMinSlots = 16;
constexpr double kDenseBlockMaxEntries = 4e6;
}  // namespace

void Factor::setupDenseL(const std::vector<int>& slot_rows, int pivots) {
    const int slots = static_cast<int>(slot_rows.size());
    ld_pivots_ = 0;
    if (slots < kDenseBlockMinSlots || pivots == 0 ||
        static_cast<double>(slots) * pivots > kDenseBlockMaxEntries) {
        return;
    }
    std::vector<int> slot_of(m_, -1);
    for (int s = 0; s < slots; ++s) slot_of[slot_rows[s]] = s;
    ld_rows_ = slot_rows;
    ld_col_.assign(static_cast<size_t>(slots) * pivots, 0.0);
    ld_row_.assign(static_cast<size_t>(slots) * pivots, 0.0);
    ld_x_.assign(slots, 0.0);
    for (int t = 0; t < pivots; ++t) {
        const int r = slot_rows[t];
        for (int e = lc_start_[r]; e < lc_start_[r] + lc_count_[r]; ++e) {
            const int s = slot_of[lc_index_[e]];
            ld_col_[static_cast<size_t>(t) * slots + s] = lc_value_[e];
            ld_row_[static_cast<size_t>(s) * pivots + t] = lc_value_[e];
        }
    }
    ld_pivots_ = pivots;
}

void Factor::setupDenseU() {
    const int pivots = ld_pivots_;
    ud_slot_.assign(m_, -1);
    for (int s = 0; s < static_cast<int>(ld_rows_.size()); ++s) ud_slot_[ld_rows_[s]] = s;
    ud_.assign(static_cast<size_t>(pivots) * pivots, 0.0);
    ucs_start_.assign(pivots, 0);
    ucs_count_.assign(pivots, 0);
    ucs_index_.clear();
    ucs_value_.clear();
    for (int t = 0; t < pivots; ++t) {
        const int r = ld_rows_[t];
        ucs_start_[t] = static_cast<int>(ucs_index_.size());
        for (int e = uc_start_[r]; e < uc_start_[r] + uc_count_[r]; ++e) {
            const int s = ud_slot_[uc_index_[e]];
            if (s >= 0 && s < t) {
                ud_[static_cast<size_t>(t) * pivots + s] = uc_value_[e];
            } else {
                ucs_index_.push_back(uc_index_[e]);
                ucs_value_.push_back(uc_value_[e]);
            }
        }
        ucs_count_[t] = static_cast<int>(ucs_index_.size()) - ucs_start_[t];
    }
}

// Row `row` leaves U: its entry in the column of `column_row`, if that is a column of the
// block that no update has replaced, goes from the block too.
void Factor::removeFromDenseU(int column_row, int row) {
    const int t = ud_slot_[column_row];
    if (t < 0 || t >= ld_pivots_ || u_order_[ld_order_begin_ + t] < 0) return;
    const int s = ud_slot_[row];
    if (s >= 0 && s < t) {
        ud_[static_cast<size_t>(t) * ld_pivots_ + s] = 0.0;
        return;
    }
    const int first = ucs_start_[t];
    const int last = first + ucs_count_[t] - 1;
    for (int at = first; at <= last; ++at) {
        if (ucs_index_[at] == row) {
            ucs_index_[at] = ucs_index_[last];
            ucs_value_[at] = ucs_value_[last];
            --ucs_count_[t];
            return;
        }
    }
}

}  // namespace model
