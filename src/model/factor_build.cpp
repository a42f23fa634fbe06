// The build: the basis is loaded, its singletons and triangular parts are pivoted without
// arithmetic, Markowitz elimination takes the rest, and a singular basis is mended.
#include <algorithm>
#include <cmath>

#include "model/factor.h"

namespace model {

void Factor::setup(int num_row, int num_col, const int* a_start, const int* a_index,
                   const double* a_value) {
    m_ = num_row;
    n_ = num_col;
    a_start_ = a_start;
    a_index_ = a_index;
    a_value_ = a_value;
    update_limit_ = kDefaultUpdateLimit;
    mark_.assign(m_, 0);
    reach_.assign(m_, 0);
    stack_.assign(m_, 0);
    stack_edge_.assign(m_, 0);
    spike_.setup(m_);
    permute_work_.setup(m_);
    update_work_.setup(m_);
    refine_work_.setup(m_);
    row_eta_z_.setup(m_);
}

void Factor::setPivotThreshold(double u) {
    pivot_threshold_ = std::clamp(u, 0.001, 0.9);
}

void Factor::startBuild() {
    const int m = m_;
    mends_.clear();
    mended_.assign(m, 0);
    num_updates_ = 0;
    build_work_ = 0.0;
    solve_work_ = 0.0;
    work_at_update_ = 0.0;
    work_per_update_ = 0.0;
    unstable_ = false;
    spike_valid_ = false;
    row_eta_z_row_ = -1;
    row_done_.assign(m, 0);
    position_done_.assign(m, 0);
    ut_row_.clear();
    ut_position_.clear();
    ut_value_.clear();
    row_of_position_.assign(m, -1);
    position_of_row_.assign(m, -1);
    pivot_rows_.clear();
    l_rows_.clear();
    ld_pivots_ = 0;
    ld_rows_.clear();
    lc_start_.assign(m, 0);
    lc_count_.assign(m, 0);
    lc_index_.clear();
    lc_value_.clear();
    u_diag_.assign(m, 0.0);
    re_row_.clear();
    re_start_.assign(1, 0);
    re_index_.clear();
    re_value_.clear();
}

// Pivot (row, position): the L entries pushed since the last pivot form its column eta.
void Factor::addPivot(int row, int position, double diagonal) {
    const int l_end = static_cast<int>(lc_index_.size());
    const int l_start = pivot_rows_.empty() ? 0 : [&] {
        const int last = pivot_rows_.back();
        return lc_start_[last] + lc_count_[last];
    }();
    lc_start_[row] = l_start;
    lc_count_[row] = l_end - l_start;
    if (l_end > l_start) l_rows_.push_back(row);
    row_of_position_[position] = row;
    position_of_row_[row] = position;
    pivot_rows_.push_back(row);
    u_diag_[row] = diagonal;
    row_done_[row] = 1;
    position_done_[position] = 1;
}

int Factor::build(std::vector<int>& basic_index) {
    const int m = m_;
    startBuild();

    // B column-wise (rows), then row-wise (positions). A row given twice in a column is
    // added up, and zeros are left out.
    b_start_.assign(m + 1, 0);
    b_index_.clear();
    b_value_.clear();
    std::vector<int> at_of_row(m, -1);
    for (int k = 0; k < m; ++k) {
        const int j = basic_index[k];
        const int first = static_cast<int>(b_index_.size());
        if (j >= n_) {
            b_index_.push_back(j - n_);
            b_value_.push_back(1.0);
        } else {
            for (int e = a_start_[j]; e < a_start_[j + 1]; ++e) {
                const int i = a_index_[e];
                if (at_of_row[i] >= first) {
                    b_value_[at_of_row[i]] += a_value_[e];
                } else {
                    at_of_row[i] = static_cast<int>(b_index_.size());
                    b_index_.push_back(i);
                    b_value_.push_back(a_value_[e]);
                }
            }
            int kept = first;
            for (int at = first; at < static_cast<int>(b_index_.size()); ++at) {
                if (b_value_[at] == 0.0) continue;
                b_index_[kept] = b_index_[at];
                b_value_[kept++] = b_value_[at];
            }
            b_index_.resize(kept);
            b_value_.resize(kept);
        }
        b_start_[k + 1] = static_cast<int>(b_index_.size());
    }
    br_start_.assign(m + 1, 0);
    for (int i : b_index_) ++br_start_[i + 1];
    for (int i = 0; i < m; ++i) br_start_[i + 1] += br_start_[i];
    br_index_.resize(b_index_.size());
    br_value_.resize(b_index_.size());
    {
        std::vector<int> fill(br_start_.begin(), br_start_.end() - 1);
        for (int k = 0; k < m; ++k) {
            for (int e = b_start_[k]; e < b_start_[k + 1]; ++e) {
                const int at = fill[b_index_[e]]++;
                br_index_[at] = k;
                br_value_[at] = b_value_[e];
            }
        }
    }

    // Column singletons: the pivot's row leaves, and with it one entry of each column that
    // crosses it. No arithmetic: the row becomes a row of U as it stands.
    std::vector<int> count(m);
    std::vector<int> queue;
    for (int k = 0; k < m; ++k) {
        count[k] = b_start_[k + 1] - b_start_[k];
        if (count[k] == 1) queue.push_back(k);
    }
    while (!queue.empty()) {
        const int k = queue.back();
        queue.pop_back();
        if (position_done_[k] || count[k] != 1) continue;
        int row = -1;
        double pivot = 0.0;
        for (int e = b_start_[k]; e < b_start_[k + 1]; ++e) {
            if (!row_done_[b_index_[e]]) {
                row = b_index_[e];
                pivot = b_value_[e];
                break;
            }
        }
        if (row < 0 || std::fabs(pivot) <= kPivotTolerance) continue;  // left to the kernel
        for (int e = br_start_[row]; e < br_start_[row + 1]; ++e) {
            const int other = br_index_[e];
            if (other == k || position_done_[other]) continue;
            ut_row_.push_back(row);
            ut_position_.push_back(other);
            ut_value_.push_back(br_value_[e]);
            if (--count[other] == 1) queue.push_back(other);
        }
        addPivot(row, k, pivot);
    }

    // Row singletons: the pivot's column leaves; its other entries are the multipliers of
    // an L eta. No fill, as the pivot row has nothing else. The threshold still applies.
    for (int i = 0; i < m; ++i) {
        count[i] = 0;
        if (row_done_[i]) continue;
        for (int e = br_start_[i]; e < br_start_[i + 1]; ++e) {
            if (!position_done_[br_index_[e]]) ++count[i];
        }
        if (count[i] == 1) queue.push_back(i);
    }
    while (!queue.empty()) {
        const int row = queue.back();
        queue.pop_back();
        if (row_done_[row] || count[row] != 1) continue;
        int k = -1;
        double pivot = 0.0;
        for (int e = br_start_[row]; e < br_start_[row + 1]; ++e) {
            if (!position_done_[br_index_[e]]) {
                k = br_index_[e];
                pivot = br_value_[e];
                break;
            }
        }
        double column_max = 0.0;
        for (int e = b_start_[k]; e < b_start_[k + 1]; ++e) {
            if (!row_done_[b_index_[e]]) column_max = std::max(column_max, std::fabs(b_value_[e]));
        }
        if (std::fabs(pivot) <= kPivotTolerance ||
            std::fabs(pivot) < pivot_threshold_ * column_max) {
            continue;
        }
        for (int e = b_start_[k]; e < b_start_[k + 1]; ++e) {
            const int i = b_index_[e];
            if (i == row || row_done_[i]) continue;
            lc_index_.push_back(i);
            lc_value_.push_back(b_value_[e] / pivot);
            if (--count[i] == 1) queue.push_back(i);
        }
        addPivot(row, k, pivot);
    }

    // The kernel: what is left has two or more entries in every row and column.
    std::vector<int> kernel_rows, kernel_positions, deficient;
    for (int i = 0; i < m; ++i) {
        if (!row_done_[i]) kernel_rows.push_back(i);
        if (!position_done_[i]) kernel_positions.push_back(i);
    }
    kernel_size_ = static_cast<int>(kernel_positions.size());
    if (!kernel_positions.empty()) eliminateKernel(kernel_rows, kernel_positions, deficient);

    // Mend: each dependent position takes the logical of a row left without a pivot. The
    // logical e_r passes L unchanged (r was never a pivot row), so it is U's unit column r.
    int next_row = 0;
    for (int k : deficient) {
        while (row_done_[next_row]) ++next_row;
        mends_.push_back({k, basic_index[k], n_ + next_row});
        mended_[k] = 1;
        basic_index[k] = n_ + next_row;
        addPivot(next_row, k, 1.0);
    }
    assembleFactor(deficient);
    // Loading B, the triangular pass and the assembly walk each entry a few times, and some
    // thirty arrays of length m are set up. The caller then refreshes its values: a few
    // solves and a few passes over A (the primal and dual values and their residuals).
    build_work_ += 4.0 * static_cast<double>(b_index_.size()) +
                   6.0 * static_cast<double>(build_fill_) + 30.0 * m +
                   6.0 * static_cast<double>(a_start_[n_]);
    return static_cast<int>(mends_.size());
}

FactorStats Factor::stats() const {
    FactorStats s;
    s.kernel_size = kernel_size_;
    s.l_entries = static_cast<long long>(lc_index_.size());
    s.u_entries = u_live_;
    s.r_entries = static_cast<long long>(re_index_.size());
    s.num_updates = num_updates_;
    return s;
}

void Factor::assembleFactor(const std::vector<int>& deficient) {
    const int m = m_;
    // Entries found in a column that later turned out dependent belong to no column now.
    std::vector<char> dropped(m, 0);
    for (int k : deficient) dropped[k] = 1;

    // U row-wise: row r holds the column rows r(k) of its entries.
    ur_start_.assign(m, 0);
    ur_count_.assign(m, 0);
    ur_space_.assign(m, 0);
    uc_start_.assign(m, 0);
    uc_count_.assign(m, 0);
    const size_t num_ut = ut_row_.size();
    for (size_t e = 0; e < num_ut; ++e) {
        if (dropped[ut_position_[e]]) continue;
        ++ur_count_[ut_row_[e]];
        ++uc_count_[row_of_position_[ut_position_[e]]];
    }
    // Lists laid out in pivot order, the order the ordinary solves walk them in.
    int ur_total = 0, uc_total = 0;
    for (int r : pivot_rows_) {
        ur_start_[r] = ur_total;
        ur_space_[r] = ur_count_[r];
        ur_total += ur_count_[r];
        uc_start_[r] = uc_total;
        uc_total += uc_count_[r];
        ur_count_[r] = 0;
        uc_count_[r] = 0;
    }
    ur_index_.assign(ur_total, 0);
    ur_value_.assign(ur_total, 0.0);
    uc_index_.assign(uc_total, 0);
    uc_value_.assign(uc_total, 0.0);
    for (size_t e = 0; e < num_ut; ++e) {
        if (dropped[ut_position_[e]]) continue;
        const int r = ut_row_[e];
        const int c = row_of_position_[ut_position_[e]];
        const int at_row = ur_start_[r] + ur_count_[r]++;
        ur_index_[at_row] = c;
        ur_value_[at_row] = ut_value_[e];
        const int at_col = uc_start_[c] + uc_count_[c]++;
        uc_index_[at_col] = r;
        uc_value_[at_col] = ut_value_[e];
    }
    u_live_ = ur_total;
    u_order_ = pivot_rows_;
    u_order_position_.assign(m, 0);
    for (int t = 0; t < m; ++t) u_order_position_[u_order_[t]] = t;
    if (ld_pivots_ > 0) setupDenseU();

    // L row-wise: row i holds (pivot row p, l_ip).
    lr_start_.assign(m, 0);
    lr_count_.assign(m, 0);
    for (int i : lc_index_) ++lr_count_[i];
    int lr_total = 0;
    for (int i : pivot_rows_) {
        lr_start_[i] = lr_total;
        lr_total += lr_count_[i];
        lr_count_[i] = 0;
    }
    lr_index_.assign(lr_total, 0);
    lr_value_.assign(lr_total, 0.0);
    lr_sparse_count_.assign(m, 0);
    for (int t = 0; t < static_cast<int>(l_rows_.size()); ++t) {
        const int p = l_rows_[t];
        const bool sparse = ld_pivots_ == 0 || t < ld_eta_begin_;
        for (int e = lc_start_[p]; e < lc_start_[p] + lc_count_[p]; ++e) {
            const int i = lc_index_[e];
            const int at = lr_start_[i] + lr_count_[i]++;
            lr_index_[at] = p;
            lr_value_[at] = lc_value_[e];
            if (sparse) ++lr_sparse_count_[i];
        }
    }
    build_fill_ = u_live_ + lr_total + m;
    ut_row_.clear();
    ut_position_.clear();
    ut_value_.clear();
}

}  // namespace model
