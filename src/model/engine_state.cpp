#include "model/engine_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/simplex_limits.h"
#include "model/simplex_values.h"

namespace model {

EngineState::EngineState(const Model& model, const SimplexOptions& options)
    : model_(model), options_(options) {
    m_ = model.num_row;
    n_ = model.num_col;
    nt_ = n_ + m_;
    sense_ = model.senseSign();
}

double EngineState::costScale() const {
    double scale = 1.0;
    for (int j = 0; j < n_; ++j) scale = std::max(scale, 1.0 + std::fabs(model_.col_cost[j]));
    return scale;
}

double EngineState::finalDualViolation() const {
    return maxDualInfeasibility(position_, move_, d_) / costScale();
}

void EngineState::setupModelBounds() {
    base_lower_.resize(nt_);
    base_upper_.resize(nt_);
    for (int j = 0; j < n_; ++j) {
        base_lower_[j] = model_.col_lower[j];
        base_upper_[j] = model_.col_upper[j];
    }
    for (int i = 0; i < m_; ++i) {
        base_lower_[n_ + i] = -model_.row_upper[i];
        base_upper_[n_ + i] = -model_.row_lower[i];
    }
    lower_ = base_lower_;
    upper_ = base_upper_;
}

void EngineState::ftranColumn(int q, HVector& column, double& density) {
    column.clear();
    if (q < n_) {
        for (int k = model_.a_start[q]; k < model_.a_start[q + 1]; ++k) {
            column.array[model_.a_index[k]] = model_.a_value[k];
            column.index[column.count++] = model_.a_index[k];
        }
    } else {
        column.array[q - n_] = 1.0;
        column.index[column.count++] = q - n_;
    }
    factor_.ftranForUpdate(column, density);
    followDensity(density, column);
}

void EngineState::btranUnit(int p, HVector& rho, double& density) {
    rho.clear();
    rho.array[p] = 1.0;
    rho.index[rho.count++] = p;
    factor_.btran(rho, density);
    followDensity(density, rho);
}

void EngineState::placeNonbasic(int j, bool at_upper) {
    placeAtBound(lower_[j], upper_[j], at_upper, x_[j], move_[j]);
}

void EngineState::computePrimal() {
    computeBasicPrimal(model_, factor_, basic_index_, position_, work_, x_);
}

double EngineState::primalResidual() const {
    return model::primalResidual(model_, x_);
}

// The largest violation of the model's bounds by a basic value, relative to 1 + |bound|.
double EngineState::finalPrimalViolation() const {
    return model::finalPrimalViolation(basic_index_, x_, base_lower_, base_upper_);
}

bool EngineState::limitReached() {
    return simplexLimitReached(options_, iterations_, start_time_, status_, message_);
}

void EngineState::log(const std::string& line) const {
    if (options_.log_level > 0) std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace model
