// The state and the iteration of the bounded primal simplex (primal_simplex.h states the
// method). Columns 0..n-1 are structural, n..n+m-1 the logicals s = -A x. The engine
// minimises sense * c'x; the result is given back in the model's sense.
//
// One iteration: price (steepest edge or devex) -> FTRAN of the entering column -> Harris
// ratio test, the long-step one in phase 1 (or a bound flip) -> BTRAN of e_r -> pivot row
// -> update of x_B, d_N, the pricing weights (steepest edge: one more BTRAN, of alpha_q) and
// the factor; in phase 1 the costs that changed update y and d_N by one more BTRAN. Every
// refactorisation recomputes x_B = -B^-1 N x_N and d_N = c_N - N' B^-T c_B afresh and
// compares them with the updated values, and checks the residuals of the solves; when they
// disagree the engine retreats (stricter factor pivots, shorter update runs, larger pivot
// tolerance in the ratio test). Optimality, infeasibility and unboundedness are only
// declared on fresh values, and optimality only without perturbation or shifts, and after
// polishing to the final tolerances.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "model/devex_pricing.h"
#include "model/engine_state.h"
#include "model/factor.h"
#include "model/hvector.h"
#include "model/model.h"
#include "model/pivot_row.h"
#include "model/primal_simplex.h"
#include "model/ratio_test.h"
#include "model/steepest_edge.h"

namespace model {

class PrimalEngine : EngineState {
  public:
    PrimalEngine(const Model& model, const SimplexOptions& options);
    SimplexResult solve(const Basis* start);

  private:
    enum class Step { kContinue, kDone };

    void setupBounds();
    void startBasis(const Basis* start);
    void settleNonbasic(int j);
    bool rebuild();
    void applyMends();
    void computeDual();
    void setPhaseCosts();
    double maxBasicInfeasibility() const;
    double dualResidual() const;
    int relativeCandidate() const;
    double sumBasicInfeasibility() const;
    void removePerturbation();
    void tighten(const char* why);
    Step iterate();
    void pivot(int entering, int direction, const RatioTestResult& ratio);
    void moveBasics(int direction, double step, double pivot_tolerance);
    void flip(int entering, int direction, const RatioTestResult& ratio);
    bool updatePhase1Costs();
    bool stalled();
    void perturb(const char* why);
    void watchDegeneracy(double gain);
    double objective() const;
    SimplexResult result() const;

    double cost_scale_ = 1.0;  // 1 + max |c_j|

    std::vector<double> cost_;  // sense * c, zero on logicals
    std::vector<double> phase_cost_;

    DevexPricing pricing_;
    PivotRow pivot_row_;
    RatioTestTolerances ratio_tol_;
    double dual_tol_ = 1e-7;
    bool relative_candidates_ = true;  // off after one made the basis singular or gained little
    bool relative_pick_ = false;       // the last entering column came from relativeCandidate
    bool polishing_ = false;           // optimal to the working tolerances, now to the final ones
    HVector column_, rho_, row_;
    HVector se_work_;  // B^-T alpha_q for the steepest-edge update
    ColumnMatrix matrix_;
    double column_density_ = 0.0, rho_density_ = 0.0;

    int phase_ = 2;
    bool fresh_ = false;
    bool need_rebuild_ = true;
    bool bounds_moved_ = false;  // the next rebuild has nothing to compare against
    bool perturbed_ = false;
    bool shifted_ = false;
    bool cleanup_ = false;  // the perturbation was taken out: no more shifts at rebuilds
    int cleanup_rounds_ = 0;
    int perturbation_rounds_ = 0;
    long long degenerate_run_ = 0;
    int feasibility_losses_ = 0;
    int retreats_ = 0;
    int failures_in_row_ = 0;
    long long rebuilds_ = 0;

    // stall watch: progress of the phase objective over a window of iterations
    double progress_ = 0.0;
    double window_progress_ = 0.0;
    long long window_start_ = 0;
    long long window_length_ = 0;
};

}  // namespace model
