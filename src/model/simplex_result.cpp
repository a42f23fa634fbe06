#include "model/simplex_result.h"

#include <algorithm>
#include <cmath>

#include "model/primal_phase1.h"

namespace model {

SimplexResult simplexPoint(const Model& model, double sense, const std::vector<double>& x,
                           const std::vector<double>& y, const std::vector<int>& position,
                           const std::vector<Move>& move, const std::vector<double>& lower,
                           const std::vector<double>& upper) {
    SimplexResult r;
    const int m = model.num_row, n = model.num_col;
    r.col_value.assign(x.begin(), x.begin() + n);
    // the engine's own activities, -s: a row at a side is exactly there
    r.row_activity.resize(m);
    for (int i = 0; i < m; ++i) r.row_activity[i] = -x[n + i];
    r.objective = objectiveValue(model, r.col_value);
    r.row_dual.resize(m);
    r.col_dual.resize(n);
    // duals in the model's sense
    for (int i = 0; i < m; ++i) r.row_dual[i] = sense * y[i];
    for (int j = 0; j < n; ++j) {
        double dot = 0.0;
        for (int k = model.a_start[j]; k < model.a_start[j + 1]; ++k) {
            dot += r.row_dual[model.a_index[k]] * model.a_value[k];
        }
        r.col_dual[j] = model.col_cost[j] - dot;
    }
    r.basis.col_status.resize(n);
    r.basis.row_status.resize(m);
    for (int j = 0; j < n + m; ++j) {
        BasisStatus s;
        if (position[j] >= 0) {
            s = BasisStatus::kBasic;
        } else if (move[j] == Move::kBoth) {
            s = BasisStatus::kAtZero;
        } else if (lower[j] == upper[j]) {
            s = BasisStatus::kFixed;
        } else {
            const bool at_upper = move[j] == Move::kDown;
            // the logical's upper bound is the row's lower activity
            if (j < n)
                s = at_upper ? BasisStatus::kAtUpper : BasisStatus::kAtLower;
            else
                s = at_upper ? BasisStatus::kAtLower : BasisStatus::kAtUpper;
        }
        if (j < n)
            r.basis.col_status[j] = s;
        else
            r.basis.row_status[j - n] = s;
    }
    double pinf = 0.0, dinf = 0.0;
    for (int j = 0; j < n; ++j) {
        pinf =
            std::max(pinf, infeasibilityOf(r.col_value[j], model.col_lower[j], model.col_upper[j]));
    }
    for (int i = 0; i < m; ++i) {
        pinf = std::max(pinf,
                        infeasibilityOf(r.row_activity[i], model.row_lower[i], model.row_upper[i]));
    }
    for (int j = 0; j < n + m; ++j) {
        if (position[j] >= 0) continue;
        double dj = j < n ? sense * r.col_dual[j] : -sense * r.row_dual[j - n];
        if (move[j] == Move::kUp)
            dinf = std::max(dinf, -dj);
        else if (move[j] == Move::kDown)
            dinf = std::max(dinf, dj);
        else if (move[j] == Move::kBoth)
            dinf = std::max(dinf, std::fabs(dj));
    }
    r.primal_infeasibility = pinf;
    r.dual_infeasibility = dinf;
    return r;
}

}  // namespace model
