#include "model/residuals.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

double Violation(double value, double lower, double upper) {
    if (value < lower) return (lower - value) / (1.0 + std::fabs(lower));
    if (value > upper) return (value - upper) / (1.0 + std::fabs(upper));
    return 0.0;
}

// Strictly inside its lower / upper bound (beyond rounding of the value itself).
bool Above(double value, double lower) {
    return value > lower + 1e-12 * (1.0 + std::fabs(lower));
}
bool Below(double value, double upper) {
    return value < upper - 1e-12 * (1.0 + std::fabs(upper));
}

// |dual| times the distance from the bound the dual's sign points at. Relative to the
// objective rather than per term: a dual of rounding size with the wrong sign would else
// count the whole width of a wide box.
double Complementarity(double s, double value, double lower, double upper, double dual) {
    const double signed_dual = s * dual;
    const double bound = signed_dual > 0 ? lower : signed_dual < 0 ? upper : 0.0;
    if (signed_dual == 0 || std::isinf(bound)) return 0.0;
    return std::fabs(dual) * std::fabs(value - bound);
}

}  // namespace

double Residuals::primal() const {
    return std::max({bound, row, activity});
}
double Residuals::dual() const {
    return std::max(dual_equation, dual_sign);
}

Residuals primalResiduals(const Model& m, const std::vector<double>& x,
                          const std::vector<double>& r) {
    Residuals res;
    std::vector<double> ax(static_cast<std::size_t>(m.num_row), 0.0);
    std::vector<double> largest(static_cast<std::size_t>(m.num_row), 0.0);
    for (int j = 0; j < m.num_col; ++j) {
        res.bound = std::max(res.bound, Violation(x[j], m.col_lower[j], m.col_upper[j]));
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
            const double term = m.a_value[k] * x[j];
            ax[m.a_index[k]] += term;
            largest[m.a_index[k]] = std::max(largest[m.a_index[k]], std::fabs(term));
        }
    }
    for (int i = 0; i < m.num_row; ++i) {
        res.row = std::max(res.row, Violation(r[i], m.row_lower[i], m.row_upper[i]));
        res.activity = std::max(res.activity, std::fabs(ax[i] - r[i]) / (1.0 + largest[i]));
    }
    return res;
}

void addDualResiduals(const Model& m, const std::vector<double>& x, const std::vector<double>& r,
                      const std::vector<double>& y, const std::vector<double>& d, Residuals& res) {
    const double s = m.senseSign();
    double cost_scale = 1.0;
    double objective = 0.0;
    for (int j = 0; j < m.num_col; ++j) {
        cost_scale = std::max(cost_scale, 1.0 + std::fabs(m.col_cost[j]));
        objective += m.col_cost[j] * x[j];
    }
    const double objective_scale = 1.0 + std::fabs(objective);
    auto sign_violation = [&](double value, double lower, double upper, double dual) {
        double v = 0.0;
        if (Above(value, lower)) v = std::max(v, s * dual);
        if (Below(value, upper)) v = std::max(v, -s * dual);
        return v / cost_scale;
    };
    for (int j = 0; j < m.num_col; ++j) {
        double aty = 0.0, largest = std::fabs(m.col_cost[j]);
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
            const double term = m.a_value[k] * y[m.a_index[k]];
            aty += term;
            largest = std::max(largest, std::fabs(term));
        }
        res.dual_equation =
            std::max(res.dual_equation, std::fabs(m.col_cost[j] - aty - d[j]) / (1.0 + largest));
        res.dual_sign =
            std::max(res.dual_sign, sign_violation(x[j], m.col_lower[j], m.col_upper[j], d[j]));
        res.complementarity = std::max(
            res.complementarity,
            Complementarity(s, x[j], m.col_lower[j], m.col_upper[j], d[j]) / objective_scale);
    }
    for (int i = 0; i < m.num_row; ++i) {
        res.dual_sign =
            std::max(res.dual_sign, sign_violation(r[i], m.row_lower[i], m.row_upper[i], y[i]));
        res.complementarity = std::max(
            res.complementarity,
            Complementarity(s, r[i], m.row_lower[i], m.row_upper[i], y[i]) / objective_scale);
    }
}

}  // namespace model
