#include "primal_test_support.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace primal_test {

model::Model build(const DenseLp& lp) {
    model::Model m;
    m.num_col = static_cast<int>(lp.cost.size());
    m.num_row = static_cast<int>(lp.rows.size());
    m.sense = lp.sense;
    m.offset = lp.offset;
    m.col_cost = lp.cost;
    m.col_lower = lp.col_lower;
    m.col_upper = lp.col_upper;
    m.row_lower = lp.row_lower;
    m.row_upper = lp.row_upper;
    m.a_start.push_back(0);
    for (int j = 0; j < m.num_col; ++j) {
        for (int i = 0; i < m.num_row; ++i) {
            if (lp.rows[i][j] != 0.0) {
                m.a_index.push_back(i);
                m.a_value.push_back(lp.rows[i][j]);
            }
        }
        m.a_start.push_back(static_cast<int>(m.a_index.size()));
    }
    return m;
}

namespace {
// The dual value v of a quantity at `value` within [lo, up], in a minimisation: v > 0 needs
// the value at lo, v < 0 at up.
bool signAllowed(double v, double value, double lo, double up, double tol) {
    const double scale = tol * (1.0 + std::fabs(value));
    if (v > tol && !(std::fabs(value - lo) <= scale)) return false;
    if (v < -tol && !(std::fabs(value - up) <= scale)) return false;
    return true;
}
}  // namespace

std::string optimalityViolation(const model::Model& m, const model::SimplexResult& r,
                                double tolerance) {
    std::ostringstream out;
    const double sign = m.senseSign();
    if (static_cast<int>(r.col_value.size()) != m.num_col ||
        static_cast<int>(r.row_dual.size()) != m.num_row) {
        return "result vectors of the wrong size";
    }
    const std::vector<double> activity = model::rowActivities(m, r.col_value);
    for (int j = 0; j < m.num_col; ++j) {
        const double x = r.col_value[j];
        if (x < m.col_lower[j] - tolerance || x > m.col_upper[j] + tolerance) {
            out << "column " << j << " = " << x << " outside its bounds; ";
        }
        double dot = 0.0;
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
            dot += r.row_dual[m.a_index[k]] * m.a_value[k];
        }
        const double d = m.col_cost[j] - dot;
        if (std::fabs(d - r.col_dual[j]) > tolerance)
            out << "col_dual " << j << " is not c - A'y; ";
        if (!signAllowed(sign * d, x, m.col_lower[j], m.col_upper[j], tolerance)) {
            out << "reduced cost " << j << " = " << d << " of the wrong sign; ";
        }
    }
    for (int i = 0; i < m.num_row; ++i) {
        const double a = activity[i];
        if (a < m.row_lower[i] - tolerance || a > m.row_upper[i] + tolerance) {
            out << "row " << i << " = " << a << " outside its bounds; ";
        }
        if (std::fabs(a - r.row_activity[i]) > tolerance) out << "row_activity " << i << " wrong; ";
        if (!signAllowed(sign * r.row_dual[i], a, m.row_lower[i], m.row_upper[i], tolerance)) {
            out << "row dual " << i << " = " << r.row_dual[i] << " of the wrong sign; ";
        }
    }
    const double objective = model::objectiveValue(m, r.col_value);
    if (std::fabs(objective - r.objective) > tolerance * (1.0 + std::fabs(objective))) {
        out << "objective " << r.objective << " is not c'x + offset = " << objective << "; ";
    }
    return out.str();
}

}  // namespace primal_test
