#include "model/model.h"

#include <cmath>
#include <cstddef>

namespace model {

std::string validate(const Model& m) {
    const auto n = static_cast<std::size_t>(m.num_col);
    const auto r = static_cast<std::size_t>(m.num_row);
    if (m.num_row < 0 || m.num_col < 0) return "negative size";
    if (m.col_cost.size() != n || m.col_lower.size() != n || m.col_upper.size() != n)
        return "column arrays do not have num_col entries";
    if (m.row_lower.size() != r || m.row_upper.size() != r)
        return "row arrays do not have num_row entries";
    if (m.a_start.size() != n + 1 || m.a_start[0] != 0) return "a_start is not num_col + 1 long";
    for (std::size_t j = 0; j < n; ++j)
        if (m.a_start[j + 1] < m.a_start[j]) return "a_start decreases";
    const auto nz = static_cast<std::size_t>(m.a_start[n]);
    if (m.a_index.size() != nz || m.a_value.size() != nz) return "a_index/a_value size";
    for (std::size_t k = 0; k < nz; ++k) {
        if (m.a_index[k] < 0 || m.a_index[k] >= m.num_row) return "row index out of range";
        if (!std::isfinite(m.a_value[k])) return "non-finite matrix entry";
    }
    if (!m.col_names.empty() && m.col_names.size() != n) return "col_names size";
    if (!m.row_names.empty() && m.row_names.size() != r) return "row_names size";
    if (!std::isfinite(m.offset)) return "non-finite objective constant";
    for (std::size_t j = 0; j < n; ++j) {
        if (!std::isfinite(m.col_cost[j])) return "non-finite cost";
        if (std::isnan(m.col_lower[j]) || std::isnan(m.col_upper[j])) return "NaN bound";
        if (m.col_lower[j] == kInf || m.col_upper[j] == -kInf) return "bound on the wrong side";
    }
    for (std::size_t i = 0; i < r; ++i) {
        if (std::isnan(m.row_lower[i]) || std::isnan(m.row_upper[i])) return "NaN row side";
        if (m.row_lower[i] == kInf || m.row_upper[i] == -kInf) return "row side on the wrong side";
    }
    return {};
}

double objectiveValue(const Model& m, const std::vector<double>& x) {
    double value = m.offset;
    for (int j = 0; j < m.num_col; ++j) value += m.col_cost[j] * x[j];
    return value;
}

std::vector<double> rowActivities(const Model& m, const std::vector<double>& x) {
    std::vector<double> activity(static_cast<std::size_t>(m.num_row), 0.0);
    for (int j = 0; j < m.num_col; ++j)
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k)
            activity[m.a_index[k]] += m.a_value[k] * x[j];
    return activity;
}

}  // namespace model
