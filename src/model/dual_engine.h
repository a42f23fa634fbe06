// The state and the iteration of the dual simplex (dual_simplex.h states the method).
// Columns 0..n-1 are structural, n..n+m-1 the logicals s = -A x; the engine minimises
// sense * c'x and gives the result back in the model's sense.
//
// Every refactorisation recomputes x_B = -B^-1 N x_N and d_N = c_N - N' B^-T c_B afresh,
// checks the residuals of the solves and the drift of the updated values, and retreats
// (stricter factor pivots, shorter update runs, a larger pivot tolerance) when they are poor;
// stricter pivots that do not halve the residuals are given up again.
// Reduced costs of the wrong sign found there are mended: boxed columns flip, others have
// their cost shifted (taken out with the perturbation), except in Pan's method, which works
// them away. Optimality and infeasibility are
// only declared on fresh values.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "model/devex_pricing.h"
#include "model/dual_pricing.h"
#include "model/dual_ratio_test.h"
#include "model/dual_simplex.h"
#include "model/engine_state.h"
#include "model/factor.h"
#include "model/hvector.h"
#include "model/model.h"
#include "model/pivot_row.h"

namespace model {

class DualEngine : EngineState {
  public:
    DualEngine(const Model& model, const SimplexOptions& options, DualPricing pricing);
    SimplexResult solve(const Basis* start);

    // How the run ended, beyond the status: the primal must finish it from the basis.
    enum class Handover { kNone, kCleanup, kDualInfeasible, kDoubtfulRay, kFailure };
    Handover handover() const { return handover_; }

  private:
    enum class Step { kContinue, kDone };

    void setupBounds();
    void startBasis(const Basis* start);
    void placeByDual(int j);
    bool rebuild();
    void applyMends();
    void computeDual();
    double dualResidual() const;
    bool wrongSign(int j) const;
    int mendDualInfeasibilities();
    void enterPhase(int phase);
    void removePerturbation();
    void tighten(const char* why, bool shorter);
    double prepareWeights();
    void dualStep(double theta_d, int q, int leaving);
    void changeBasis(int p, int q, int leaving, double alpha, double rho_norm2);
    Step iterate();
    Step panStep();
    double panInfeasibility(int j) const;
    void panTrack(int j);
    Step optimalOrCleanup();
    void flipColumns(const std::vector<int>& flips);
    bool stalled();
    double workingObjective() const;
    void restartWindow();
    void noteProgress();
    double objective() const;
    SimplexResult result() const;

    std::vector<double> base_cost_;                // sense * c, zero on logicals
    std::vector<double> cost_;                     // working costs: perturbed, shifted
    std::vector<double> column_norm2_;             // ||a_j||^2 (at least 1), for the weights' bound
    std::vector<double> drift_x_basic_, drift_d_;  // the updated values before a rebuild

    DualRowPricing pricing_;
    DualRatioTest ratio_test_;
    DualRatioResult ratio_;
    PivotRow pivot_row_;
    DualRatioTolerances ratio_tol_;
    double primal_tol_ = 1e-7;
    HVector column_, rho_, row_, tau_, flip_;
    double column_density_ = 0.0, rho_density_ = 0.0, tau_density_ = 0.0, flip_density_ = 0.0;

    int phase_ = 2;  // 0 Pan's method, 1 the auxiliary problem, 2 the model
    double pan_best_sum_ = 0.0;
    // Pan's method: the columns with a dual infeasibility no flip mends, and each one's place
    // in the list (-1: not in it); listed afresh after each refactorisation
    std::vector<int> pan_list_;
    std::vector<int> pan_slot_;
    bool pan_listed_ = false;
    long long pan_best_iteration_ = 0;
    bool fresh_ = false;
    bool need_rebuild_ = true;
    bool perturbed_ = false;
    bool shifted_ = false;
    bool cleanup_ = false;    // the perturbation is out: no more shifts
    bool polishing_ = false;  // optimal to the working tolerances, now to the final ones
    int perturbation_rounds_ = 0;
    int cleanup_rounds_ = 0;
    int retreats_ = 0;
    int failures_in_row_ = 0;
    long long rebuilds_ = 0;
    // a retreat for large residuals: what they were and the pivot threshold before it
    double residual_before_retreat_ = 0.0;
    double threshold_before_retreat_ = 0.0;
    bool residual_retreats_off_ = false;
    Handover handover_ = Handover::kNone;

    // stall watch: the best dual objective since the window began, and when it was reached
    double best_value_ = 0.0;
    bool restart_window_ = true;
    long long progress_iteration_ = 0;
    long long window_length_ = 0;
    long long iteration_cap_ = 0;
};

}  // namespace model
