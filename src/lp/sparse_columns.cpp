#include "lp/sparse_columns.h"

#include <cmath>

namespace lp {

void SparseColumns::Build(const Matrix& dense, std::int32_t m, std::int32_t n) {
    rows = m;
    cols = n;
    start.assign(std::size_t(n) + 1, 0);
    negzero_start.assign(std::size_t(n) + 1, 0);
    for (std::int32_t i = 0; i < m; ++i)
        for (std::int32_t j = 0; j < n; ++j) {
            double a = dense[i][j];
            if (a != 0.0)
                ++start[std::size_t(j) + 1];
            else if (std::signbit(a))
                ++negzero_start[std::size_t(j) + 1];
        }
    for (std::int32_t j = 0; j < n; ++j) {
        start[j + 1] += start[j];
        negzero_start[j + 1] += negzero_start[j];
    }
    row.resize(start[n]);
    value.resize(start[n]);
    negzero_row.resize(negzero_start[n]);
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    std::vector<std::size_t> fill_zero(negzero_start.begin(), negzero_start.end() - 1);
    for (std::int32_t i = 0; i < m; ++i)
        for (std::int32_t j = 0; j < n; ++j) {
            double a = dense[i][j];
            if (a != 0.0) {
                row[fill[j]] = i;
                value[fill[j]++] = a;
            } else if (std::signbit(a)) {
                negzero_row[fill_zero[j]++] = i;
            }
        }
}

void SparseColumns::Begin(std::int32_t m) {
    rows = m;
    cols = 0;
    start.assign(1, 0);
    negzero_start.assign(1, 0);
    row.clear();
    value.clear();
    negzero_row.clear();
}

void SparseColumns::Append(std::int32_t r, double v) {
    if (v == 0.0) return;
    row.push_back(r);
    value.push_back(v);
}

void SparseColumns::EndColumn() {
    start.push_back(row.size());
    negzero_start.push_back(negzero_row.size());
    ++cols;
}

void SparseColumns::Scatter(std::int32_t j, double* out) const {
    for (std::int32_t k = 0; k < rows; ++k) out[k] = 0.0;
    for (std::size_t p = start[j]; p < start[j + 1]; ++p) out[row[p]] = value[p];
    for (std::size_t p = negzero_start[j]; p < negzero_start[j + 1]; ++p)
        out[negzero_row[p]] = -0.0;
}

}  // namespace lp
