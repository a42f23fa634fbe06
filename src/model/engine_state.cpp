#include "model/engine_state.h"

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
