#include "model/simplex_values.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace model {

void computeBasicPrimal(const Model& model, Factor& factor, const std::vector<int>& basic_index,
                        const std::vector<int>& position, HVector& work, std::vector<double>& x) {
    const int m = model.num_row, n = model.num_col;
    work.clear();
    for (int j = 0; j < n + m; ++j) {
        if (position[j] >= 0 || x[j] == 0.0) continue;
        if (j < n) {
            for (int k = model.a_start[j]; k < model.a_start[j + 1]; ++k)
                work.array[model.a_index[k]] -= model.a_value[k] * x[j];
        } else {
            work.array[j - n] -= x[j];
        }
    }
    work.rebuildIndex(0.0);
    factor.ftranRefined(work);
    for (int i = 0; i < m; ++i) x[basic_index[i]] = work.array[i];
}

void computeDuals(const Model& model, Factor& factor, const std::vector<int>& basic_index,
                  const std::vector<int>& position, const std::vector<double>& cost, HVector& work,
                  std::vector<double>& y, std::vector<double>& d) {
    const int m = model.num_row, n = model.num_col;
    work.clear();
    for (int i = 0; i < m; ++i) work.array[i] = cost[basic_index[i]];
    work.rebuildIndex(0.0);
    factor.btran(work, 1.0);
    for (int i = 0; i < m; ++i) y[i] = work.array[i];
    for (int j = 0; j < n + m; ++j) {
        if (position[j] >= 0) {
            d[j] = 0.0;
            continue;
        }
        double dot = 0.0;
        if (j < n) {
            for (int k = model.a_start[j]; k < model.a_start[j + 1]; ++k)
                dot += y[model.a_index[k]] * model.a_value[k];
        } else {
            dot = y[j - n];
        }
        d[j] = cost[j] - dot;
    }
}

double primalResidual(const Model& model, const std::vector<double>& x) {
    const int m = model.num_row, n = model.num_col;
    std::vector<double> sum(m, 0.0), scale(m, 1.0);
    for (int j = 0; j < n; ++j) {
        for (int k = model.a_start[j]; k < model.a_start[j + 1]; ++k) {
            const double term = model.a_value[k] * x[j];
            sum[model.a_index[k]] += term;
            scale[model.a_index[k]] = std::max(scale[model.a_index[k]], std::fabs(term));
        }
    }
    double worst = 0.0;
    for (int i = 0; i < m; ++i) {
        const double s = x[n + i];
        worst = std::max(worst, std::fabs(sum[i] + s) / std::max(scale[i], std::fabs(s)));
    }
    return worst;
}

double dualResidual(const Model& model, const std::vector<int>& basic_index,
                    const std::vector<double>& cost, const std::vector<double>& y) {
    const int m = model.num_row, n = model.num_col;
    double worst = 0.0;
    for (int i = 0; i < m; ++i) {
        const int j = basic_index[i];
        double dot = 0.0, scale = std::max(1.0, std::fabs(cost[j]));
        if (j < n) {
            for (int k = model.a_start[j]; k < model.a_start[j + 1]; ++k) {
                const double term = y[model.a_index[k]] * model.a_value[k];
                dot += term;
                scale = std::max(scale, std::fabs(term));
            }
        } else {
            dot = y[j - n];
            scale = std::max(scale, std::fabs(dot));
        }
        worst = std::max(worst, std::fabs(cost[j] - dot) / scale);
    }
    return worst;
}

double finalPrimalViolation(const std::vector<int>& basic_index, const std::vector<double>& x,
                            const std::vector<double>& lower, const std::vector<double>& upper) {
    double worst = 0.0;
    for (const int j : basic_index) {
        if (x[j] < lower[j]) {
            worst = std::max(worst, (lower[j] - x[j]) / (1.0 + std::fabs(lower[j])));
        } else if (x[j] > upper[j]) {
            worst = std::max(worst, (x[j] - upper[j]) / (1.0 + std::fabs(upper[j])));
        }
    }
    return worst;
}

double maxDualInfeasibility(const std::vector<int>& position, const std::vector<Move>& move,
                            const std::vector<double>& d) {
    double worst = 0.0;
    for (std::size_t j = 0; j < position.size(); ++j) {
        if (position[j] >= 0) continue;
        double v = 0.0;
        if (move[j] == Move::kUp)
            v = -d[j];
        else if (move[j] == Move::kDown)
            v = d[j];
        else if (move[j] == Move::kBoth)
            v = std::fabs(d[j]);
        worst = std::max(worst, v);
    }
    return worst;
}

void placeAtBound(double lower, double upper, bool at_upper, double& x, Move& move) {
    if (lower == upper) {
        x = lower;
        move = Move::kNone;
    } else if (std::isfinite(lower) && (!at_upper || !std::isfinite(upper))) {
        x = lower;
        move = Move::kUp;
    } else if (std::isfinite(upper)) {
        x = upper;
        move = Move::kDown;
    } else {
        x = 0.0;
        move = Move::kBoth;
    }
}

}  // namespace model
