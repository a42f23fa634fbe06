#include "model/dual_pricing.h"

#include <algorithm>
#include <cmath>

namespace model {

void DualRowPricing::setup(int num_row, DualPricing mode) {
    mode_ = mode;
    weight_.assign(num_row, 1.0);
}

void DualRowPricing::reset() {
    std::fill(weight_.begin(), weight_.end(), 1.0);
}

int DualRowPricing::choose(const std::vector<int>& basic_index, const std::vector<double>& x,
                           const std::vector<double>& lower, const std::vector<double>& upper,
                           double tolerance) const {
    int best = -1;
    double best_merit = 0.0;
    const int m = static_cast<int>(basic_index.size());
    for (int i = 0; i < m; ++i) {
        const int j = basic_index[i];
        const double v = x[j];
        double violation;
        if (v < lower[j]) {
            violation = lower[j] - v;
            if (violation <= tolerance * (1.0 + std::fabs(lower[j]))) continue;
        } else if (v > upper[j]) {
            violation = v - upper[j];
            if (violation <= tolerance * (1.0 + std::fabs(upper[j]))) continue;
        } else {
            continue;
        }
        const double merit = violation * violation / weight_[i];
        if (merit > best_merit) {
            best_merit = merit;
            best = i;
        }
    }
    return best;
}

void DualRowPricing::update(int p, const HVector& column, const HVector& tau, double rho_norm2,
                            double pivot, double leaving_norm2) {
    const double wp = mode_ == DualPricing::kSteepestEdge ? rho_norm2 : weight_[p];
    const double inv = 1.0 / pivot;
    if (mode_ == DualPricing::kSteepestEdge) {
        for (int k = 0; k < column.count; ++k) {
            const int i = column.index[k];
            if (i == p) continue;
            const double r = column.array[i] * inv;
            if (r == 0.0) continue;
            const double w = weight_[i] + r * (r * wp - 2.0 * tau.array[i]);
            weight_[i] = std::max(w, r * r / leaving_norm2);
        }
        weight_[p] = std::max(wp * inv * inv, 1e-12);
    } else {
        for (int k = 0; k < column.count; ++k) {
            const int i = column.index[k];
            if (i == p) continue;
            const double r = column.array[i] * inv;
            weight_[i] = std::max(weight_[i], r * r * wp);
        }
        weight_[p] = std::max(wp * inv * inv, 1.0);
    }
}

}  // namespace model
