// The state both simplex engines keep over the n + m columns (0..n-1 structural, n..n+m-1
// the logicals s = -A x), and the steps on it that do not depend on the method: placing a
// nonbasic column at its bound, the FTRAN of a column and the BTRAN of a unit vector,
// x_B = -B^-1 N x_N, the primal residual and final violation,
// the run limits and the log.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "model/devex_pricing.h"
#include "model/factor.h"
#include "model/hvector.h"
#include "model/model.h"
#include "model/primal_simplex.h"

namespace model {

class EngineState {
  protected:
    EngineState(const Model& model, const SimplexOptions& options);

    // The model's bounds on x and on s = -A x (-RU <= s <= -RL), copied to the working ones.
    void setupModelBounds();
    void placeNonbasic(int j, bool at_upper);
    // column q of [A I] into `column`, then FTRAN, kept for the update of the factor
    void ftranColumn(int q, HVector& column, double& density);
    // rho = B^-T e_p
    void btranUnit(int p, HVector& rho, double& density);
    void computePrimal();
    double primalResidual() const;
    double finalPrimalViolation() const;
    // 1 + max |c_j| over the model's costs: the unit of the reduced costs' tolerances
    double costScale() const;
    // the largest reduced cost of the wrong sign, relative to costScale()
    double finalDualViolation() const;
    bool limitReached();
    void log(const std::string& line) const;

    const Model& model_;
    const SimplexOptions& options_;
    int m_ = 0, n_ = 0, nt_ = 0;
    double sense_ = 1.0;

    std::vector<double> base_lower_, base_upper_;  // the model's bounds
    std::vector<double> lower_, upper_;  // working bounds: perturbed, shifted, the phase-1 box
    std::vector<double> x_;
    std::vector<double> d_;
    std::vector<double> y_;
    std::vector<int> basic_index_;
    std::vector<int> position_;
    std::vector<Move> move_;

    Factor factor_;
    HVector work_;

    long long iterations_ = 0;
    long long phase1_iterations_ = 0;
    SolveStatus status_ = SolveStatus::kStalled;
    std::string message_;
    std::chrono::steady_clock::time_point start_time_;
};

}  // namespace model
