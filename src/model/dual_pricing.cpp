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

namespace {
// Written without branches: whether a value is in its bounds is as likely as not. At most one
// of l - v and v - u is positive (l <= u); the larger is the violation, if any.
double squaredViolation(double v, double l, double u, double tolerance) {
    const double below = l - v;
    const double above = v - u;
    const double bound = below > above ? l : u;
    const double violation = std::max(std::max(below, above), 0.0);
    const double counts = violation > tolerance * (1.0 + std::fabs(bound));
    return violation * violation * counts;
}
}  // namespace

void DualRowPricing::computeInfeasibilities(const std::vector<int>& basic_index,
                                            const std::vector<double>& x,
                                            const std::vector<double>& lower,
                                            const std::vector<double>& upper, double tolerance) {
    tolerance_ = tolerance;
    stale_ = false;
    changed_ = 0;
    const int m = static_cast<int>(basic_index.size());
    infeasibility_.resize(m);
    where_.assign(m, -1);
    infeasible_.clear();
    for (int i = 0; i < m; ++i) {
        const int j = basic_index[i];
        const double value = squaredViolation(x[j], lower[j], upper[j], tolerance);
        infeasibility_[i] = value;
        if (value > 0.0) {
            where_[i] = static_cast<int>(infeasible_.size());
            infeasible_.push_back(i);
        }
    }
}

void DualRowPricing::setViolation(int i, double value) {
    infeasibility_[i] = value;
    const int at = where_[i];
    if (value > 0.0) {
        if (at >= 0) return;
        where_[i] = static_cast<int>(infeasible_.size());
        infeasible_.push_back(i);
    } else if (at >= 0) {
        const int last = infeasible_.back();
        infeasible_[at] = last;
        where_[last] = at;
        infeasible_.pop_back();
        where_[i] = -1;
    }
}

bool DualRowPricing::countChanges(int count) {
    changed_ += count;
    if (changed_ > kDenseChange * static_cast<double>(infeasibility_.size())) stale_ = true;
    return stale_;
}

void DualRowPricing::updateInfeasibilities(const HVector& changed,
                                           const std::vector<int>& basic_index,
                                           const std::vector<double>& x,
                                           const std::vector<double>& lower,
                                           const std::vector<double>& upper) {
    if (countChanges(changed.count)) return;
    for (int k = 0; k < changed.count; ++k) {
        const int i = changed.index[k];
        const int j = basic_index[i];
        setViolation(i, squaredViolation(x[j], lower[j], upper[j], tolerance_));
    }
}

void DualRowPricing::primalStep(const HVector& column, double theta,
                                const std::vector<int>& basic_index, std::vector<double>& x,
                                const std::vector<double>& lower,
                                const std::vector<double>& upper) {
    if (countChanges(column.count)) {
        for (int k = 0; k < column.count; ++k) {
            const int i = column.index[k];
            x[basic_index[i]] -= theta * column.array[i];
        }
        return;
    }
    for (int k = 0; k < column.count; ++k) {
        const int i = column.index[k];
        const int j = basic_index[i];
        const double v = x[j] - theta * column.array[i];
        x[j] = v;
        setViolation(i, squaredViolation(v, lower[j], upper[j], tolerance_));
    }
}

void DualRowPricing::updateInfeasibility(int i, const std::vector<int>& basic_index,
                                         const std::vector<double>& x,
                                         const std::vector<double>& lower,
                                         const std::vector<double>& upper) {
    if (stale_) return;
    const int j = basic_index[i];
    setViolation(i, squaredViolation(x[j], lower[j], upper[j], tolerance_));
}

// Compares delta_i^2 / w_i by products: no division, and no branch but the rare new best.
// Over the list of violated positions, equal merits go to the smaller position.
int DualRowPricing::choose(const std::vector<int>& basic_index, const std::vector<double>& x,
                           const std::vector<double>& lower, const std::vector<double>& upper) {
    if (stale_) computeInfeasibilities(basic_index, x, lower, upper, tolerance_);
    changed_ = 0;
    int best = -1;
    double best_infeasibility = 0.0, best_weight = 1.0;
    const double* infeasibility = infeasibility_.data();
    const double* weight = weight_.data();
    for (const int i : infeasible_) {
        const double left = infeasibility[i] * best_weight;
        const double right = best_infeasibility * weight[i];
        if (left > right || (left == right && i < best)) {
            best_infeasibility = infeasibility[i];
            best_weight = weight[i];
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
