#include "model/steepest_edge.h"

#include <algorithm>

namespace model {

void initialSteepestEdgeWeights(const ColumnMatrix& a, const std::vector<int>& position,
                                std::vector<double>& weight) {
    std::fill(weight.begin(), weight.end(), 1.0);
    for (int j = 0; j < a.num_col; ++j) {
        if (position[j] >= 0) continue;
        double norm = 1.0;
        for (int k = (*a.start)[j]; k < (*a.start)[j + 1]; ++k) {
            norm += (*a.value)[k] * (*a.value)[k];
        }
        weight[j] = norm;
    }
    for (size_t j = a.num_col; j < weight.size(); ++j) {
        if (position[j] < 0) weight[j] = 2.0;  // exact only for the all-logical basis
    }
}

void updateSteepestEdgeWeights(int entering, int leaving, const HVector& row, const HVector& column,
                               const HVector& w, double pivot, const std::vector<int>& position,
                               const ColumnMatrix& a, std::vector<double>& weight) {
    double gamma_q = 1.0;
    for (int k = 0; k < column.count; ++k) {
        const double v = column.array[column.index[k]];
        gamma_q += v * v;
    }
    const double inv_pivot = 1.0 / pivot;
    const std::vector<int>& start = *a.start;
    const std::vector<int>& index = *a.index;
    const std::vector<double>& value = *a.value;
    for (int k = 0; k < row.count; ++k) {
        const int j = row.index[k];
        if (position[j] >= 0 || j == entering) continue;
        const double ratio = row.array[j] * inv_pivot;
        if (ratio == 0.0) continue;
        double dot;
        if (j < a.num_col) {
            dot = 0.0;
            for (int e = start[j]; e < start[j + 1]; ++e) dot += value[e] * w.array[index[e]];
        } else {
            dot = w.array[j - a.num_col];
        }
        const double updated = weight[j] - 2.0 * ratio * dot + ratio * ratio * gamma_q;
        weight[j] = std::max(updated, 1.0 + ratio * ratio);
    }
    weight[leaving] = std::max(gamma_q * inv_pivot * inv_pivot, 1.0 + inv_pivot * inv_pivot);
    weight[entering] = 1.0;
}

}  // namespace model
