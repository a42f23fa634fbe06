#include "model/pivot_row.h"

#include "model/model.h"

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
    std::vector<int> fill(ar_start_.begin(), ar_start_.end() - 1);
    listed_.assign(num_col, 0);
    ar_index_.resize(nnz);
    ar_value_.resize(nnz);
    for (int j = 0; j < num_col; ++j) {
        for (int k = a_start[j]; k < a_start[j + 1]; ++k) {
            const int at = fill[a_index[k]]++;
            ar_index_[at] = j;
            ar_value_[at] = a_value[k];
        }
    }
}

void PivotRow::compute(const HVector& rho, const std::vector<int>& position, HVector& row) const {
    row.clear();
    if (rho.count < kRowWiseDensity * num_row_) {
        for (int k = 0; k < rho.count; ++k) {
            const int i = rho.index[k];
            const double r = rho.array[i];
            if (r == 0.0) continue;
            for (int e = ar_start_[i]; e < ar_start_[i + 1]; ++e) {
                const int j = ar_index_[e];
                if (position[j] >= 0) continue;
                if (!listed_[j]) {
                    listed_[j] = 1;
                    row.index[row.count++] = j;
                }
                row.array[j] += r * ar_value_[e];
            }
        }
        for (int k = 0; k < row.count; ++k) listed_[row.index[k]] = 0;
    } else {
        const std::vector<int>& start = *a_start_;
        const std::vector<int>& index = *a_index_;
        const std::vector<double>& value = *a_value_;
        for (int j = 0; j < num_col_; ++j) {
            if (position[j] >= 0) continue;
            double sum = 0.0;
            for (int e = start[j]; e < start[j + 1]; ++e) sum += rho.array[index[e]] * value[e];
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
