#include "model/pivot_row.h"

#include <algorithm>
#include <utility>

namespace model {

void PivotRow::setup(int num_row, int num_col, const std::vector<int>& a_start,
                     const std::vector<int>& a_index, const std::vector<double>& a_value) {
    num_row_ = num_row;
    num_col_ = num_col;
    a_start_ = &a_start;
    a_index_ = &a_index;
    a_value_ = &a_value;
    const int nnz = a_start[num_col];
    ar_start_.assign(num_row + 1, 0);
    for (int k = 0; k < nnz; ++k) ++ar_start_[a_index[k] + 1];
    for (int i = 0; i < num_row; ++i) ar_start_[i + 1] += ar_start_[i];
    ar_nonbasic_end_.assign(num_row, 0);
    ar_index_.resize(nnz);
    ar_value_.resize(nnz);
    ar_entry_.resize(nnz);
    ar_place_.resize(nnz);
    listed_.assign(num_col, 0);
    slot_.assign(num_col, -1);
    int longest = 0;
    for (int j = 0; j < num_col; ++j) longest = std::max(longest, a_start[j + 1] - a_start[j]);
    length_start_.assign(longest + 2, 0);
    nonbasic_.clear();
    nonbasic_entries_ = 0;
    // all columns basic until setBasis
    for (int i = 0; i < num_row; ++i) ar_nonbasic_end_[i] = ar_start_[i];
    std::vector<int> fill(ar_start_.begin(), ar_start_.end() - 1);
    for (int j = 0; j < num_col; ++j) {
        for (int k = a_start[j]; k < a_start[j + 1]; ++k) {
            const int at = fill[a_index[k]]++;
            ar_index_[at] = j;
            ar_value_[at] = a_value[k];
            ar_entry_[at] = k;
            ar_place_[k] = at;
        }
    }
}

void PivotRow::setBasis(const std::vector<int>& position) {
    const std::vector<int>& start = *a_start_;
    // only the columns whose side changed since the last call or update move their entries
    nonbasic_.clear();
    nonbasic_entries_ = 0;
    for (int j = 0; j < num_col_; ++j) {
        const bool nonbasic = position[j] < 0;
        if (nonbasic != (slot_[j] >= 0)) moveEntries(j, nonbasic);
        slot_[j] = nonbasic ? 0 : -1;
        if (!nonbasic) continue;
        nonbasic_.push_back(j);
        nonbasic_entries_ += start[j + 1] - start[j];
    }
    // Short columns: the column-wise product visits them by length (a counting sort, keeping
    // column order within a length), so that the loop over a column's entries ends the same
    // way many times in a row. Long ones keep column order, which the passes over the row
    // that follow read faster.
    if (nonbasic_entries_ <= kSortedLength * static_cast<double>(nonbasic_.size())) {
        std::vector<int>& first = length_start_;
        std::fill(first.begin(), first.end(), 0);
        for (const int j : nonbasic_) ++first[start[j + 1] - start[j] + 1];
        for (std::size_t l = 1; l < first.size(); ++l) first[l] += first[l - 1];
        by_length_.resize(nonbasic_.size());
        for (const int j : nonbasic_) by_length_[first[start[j + 1] - start[j]]++] = j;
        nonbasic_.swap(by_length_);
    }
    for (std::size_t s = 0; s < nonbasic_.size(); ++s) slot_[nonbasic_[s]] = static_cast<int>(s);
}

void PivotRow::moveEntries(int j, bool to_nonbasic) {
    const std::vector<int>& start = *a_start_;
    const std::vector<int>& index = *a_index_;
    for (int k = start[j]; k < start[j + 1]; ++k) {
        const int i = index[k];
        const int at = ar_place_[k];
        // the place across the boundary of row i, swapped with this entry's
        const int other = to_nonbasic ? ar_nonbasic_end_[i]++ : --ar_nonbasic_end_[i];
        std::swap(ar_index_[at], ar_index_[other]);
        std::swap(ar_value_[at], ar_value_[other]);
        std::swap(ar_entry_[at], ar_entry_[other]);
        ar_place_[ar_entry_[at]] = at;
        ar_place_[ar_entry_[other]] = other;
    }
}

void PivotRow::update(int entering, int leaving) {
    const std::vector<int>& start = *a_start_;
    if (entering >= 0 && entering < num_col_ && slot_[entering] >= 0) {
        moveEntries(entering, false);
        const int s = slot_[entering];
        const int last = nonbasic_.back();
        nonbasic_[s] = last;
        slot_[last] = s;
        nonbasic_.pop_back();
        slot_[entering] = -1;
        nonbasic_entries_ -= start[entering + 1] - start[entering];
    }
    if (leaving >= 0 && leaving < num_col_ && slot_[leaving] < 0) {
        moveEntries(leaving, true);
        slot_[leaving] = static_cast<int>(nonbasic_.size());
        nonbasic_.push_back(leaving);
        nonbasic_entries_ += start[leaving + 1] - start[leaving];
    }
}

void PivotRow::compute(const HVector& rho, const std::vector<int>& position, HVector& row) const {
    row.clear();
    // the row-wise work, counted until it exceeds the column-wise one
    const double column_work = static_cast<double>(nonbasic_entries_);
    double row_work = 0.0;
    for (int k = 0; k < rho.count && row_work <= column_work; ++k) {
        const int i = rho.index[k];
        row_work += kRowWiseCost * (ar_nonbasic_end_[i] - ar_start_[i]);
    }
    if (row_work <= column_work) {
        // a column is listed the first time one of its entries is met, without a branch on it
        int count = 0;
        // (locals throughout: the stores through row could alias the members' arrays)
        unsigned char* listed = listed_.data();
        double* values = row.array.data();
        int* listed_index = row.index.data();
        const int* ar_start = ar_start_.data();
        const int* ar_end = ar_nonbasic_end_.data();
        const int* ar_index = ar_index_.data();
        const double* ar_value = ar_value_.data();
        for (int k = 0; k < rho.count; ++k) {
            const int i = rho.index[k];
            const double r = rho.array[i];
            if (r == 0.0) continue;
            const int end = ar_end[i];
            for (int e = ar_start[i]; e < end; ++e) {
                const int j = ar_index[e];
                listed_index[count] = j;
                count += listed[j] ^ 1;
                listed[j] = 1;
                values[j] += r * ar_value[e];
            }
        }
        row.count = count;
        for (int k = 0; k < count; ++k) listed[listed_index[k]] = 0;
    } else {
        const std::vector<int>& start = *a_start_;
        const std::vector<int>& index = *a_index_;
        const std::vector<double>& value = *a_value_;
        const double* r = rho.array.data();
        for (const int j : nonbasic_) {
            double sum = 0.0;
            for (int e = start[j]; e < start[j + 1]; ++e) sum += r[index[e]] * value[e];
            if (sum != 0.0) {
                row.index[row.count++] = j;
                row.array[j] = sum;
            }
        }
    }
    for (int k = 0; k < rho.count; ++k) {
        const int i = rho.index[k];
        if (rho.array[i] == 0.0 || position[num_col_ + i] >= 0) continue;
        row.index[row.count++] = num_col_ + i;
        row.array[num_col_ + i] = rho.array[i];
    }
}

}  // namespace model
