#include "model/dual_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/dual_phase1.h"
#include "model/primal_phase1.h"
#include "model/simplex_limits.h"
#include "model/simplex_result.h"
#include "model/simplex_values.h"

namespace model {

namespace {
// A fresh solve that disagrees with the updated values by more than this (relative) makes
// the engine retreat.
constexpr double kDriftTolerance = 1e-6;
// The pivot row and the column must agree on the pivot to this relative accuracy.
constexpr double kPivotAgreement = 1e-7;
constexpr int kMaxRetreats = 8;
constexpr int kMaxFailuresInRow = 10;
constexpr int kMaxPerturbationRounds = 3;
// Rounds of taking the perturbation and shifts out before the primal takes over.
constexpr int kMaxCleanupRounds = 3;
// The residuals of the fresh solves above which the factorisation is not trusted.
constexpr double kResidualTolerance = 1e-8;
// Stricter pivots must bring the residuals below this share of what they were, or they
// are given up: the residuals then come from the model's values, and more fill only costs.
constexpr double kRetreatGain = 0.5;
// The polishing pass aims this far inside the final tolerances.
constexpr double kPolishMargin = 0.5;
// A ray on a row violated by less than this (relative) is confirmed by the primal.
constexpr double kDoubtfulViolation = 1e-6;
constexpr double kPivotThresholds[] = {0.1, 0.3, 0.6, 0.9};
constexpr int kStrictestLevel = 3;
constexpr std::uint64_t kPerturbationSeed = 0xd0a1d0a1ULL;
// Beyond kIterationsPerColumn (n + m) + kIterationAllowance iterations the run is taken for
// stalled, whatever the objective did.
constexpr long long kIterationsPerColumn = 50;
constexpr long long kIterationAllowance = 100000;
// The stall watch's window: iterations without a new best of the dual objective (by more
// than kProgress relative) before the costs are perturbed more.
constexpr long long kMinStallWindow = 5000;
constexpr long long kStallWindowPerColumn = 1;
constexpr double kProgress = 1e-9;
// Pan's method gives way to the auxiliary problem after kPanWindow iterations without a new
// least sum of dual infeasibilities (by more than kPanProgress relative); it pivots on
// |alpha_iq| above kPanPivotTolerance only.
constexpr long long kPanWindow = 300;
constexpr double kPanProgress = 1e-9;
constexpr double kPanPivotTolerance = 1e-7;

bool isBoxed(double l, double u) {
    return std::isfinite(l) && std::isfinite(u) && l < u;
}
}  // namespace

DualEngine::DualEngine(const Model& model, const SimplexOptions& options, DualPricing pricing)
    : EngineState(model, options) {
    primal_tol_ = options.primal_feasibility_tolerance;
    ratio_tol_.dual_feasibility = options.dual_feasibility_tolerance;
    pricing_.setup(m_, pricing);
}

void DualEngine::setupBounds() {
    setupModelBounds();
    base_cost_.assign(nt_, 0.0);
    for (int j = 0; j < n_; ++j) base_cost_[j] = sense_ * model_.col_cost[j];
    cost_ = base_cost_;
}

// A nonbasic column at the bound its reduced cost asks for; a boxed one whose reduced cost
// is within the tolerance keeps its side.
void DualEngine::placeByDual(int j) {
    const double tol = ratio_tol_.dual_feasibility;
    bool at_upper = move_[j] == Move::kDown;
    if (d_[j] > tol) at_upper = false;
    if (d_[j] < -tol) at_upper = true;
    placeNonbasic(j, at_upper);
}

void DualEngine::startBasis(const Basis* start) {
    x_.assign(nt_, 0.0);
    d_.assign(nt_, 0.0);
    y_.assign(m_, 0.0);
    position_.assign(nt_, -1);
    move_.assign(nt_, Move::kNone);
    basic_index_.clear();
    std::vector<bool> upper_side(nt_, false);
    if (start != nullptr && static_cast<int>(start->col_status.size()) == n_ &&
        static_cast<int>(start->row_status.size()) == m_) {
        for (int j = 0; j < nt_; ++j) {
            const BasisStatus s = j < n_ ? start->col_status[j] : start->row_status[j - n_];
            if (s == BasisStatus::kBasic && static_cast<int>(basic_index_.size()) < m_) {
                position_[j] = static_cast<int>(basic_index_.size());
                basic_index_.push_back(j);
            }
            // a row at its upper activity has its logical at its lower bound
            upper_side[j] = j < n_ ? s == BasisStatus::kAtUpper : s == BasisStatus::kAtLower;
        }
        for (int i = 0; i < m_ && static_cast<int>(basic_index_.size()) < m_; ++i) {
            if (position_[n_ + i] < 0) {
                position_[n_ + i] = static_cast<int>(basic_index_.size());
                basic_index_.push_back(n_ + i);
            }
        }
    } else {
        for (int i = 0; i < m_; ++i) {
            position_[n_ + i] = i;
            basic_index_.push_back(n_ + i);
        }
    }
    for (int j = 0; j < nt_; ++j) {
        if (position_[j] < 0) placeNonbasic(j, upper_side[j]);
    }
}

void DualEngine::applyMends() {
    for (const FactorMend& mend : factor_.mends()) {
        const int j = mend.old_column;
        position_[j] = -1;
        placeNonbasic(j, std::isfinite(upper_[j]) &&
                             std::fabs(x_[j] - upper_[j]) < std::fabs(x_[j] - lower_[j]));
        position_[mend.new_column] = mend.position;
        move_[mend.new_column] = Move::kNone;
    }
}

void DualEngine::computeDual() {
    computeDuals(model_, factor_, basic_index_, position_, cost_, work_, y_, d_);
}

double DualEngine::dualResidual() const {
    return model::dualResidual(model_, basic_index_, cost_, y_);
}

bool DualEngine::wrongSign(int j) const {
    const double tol = ratio_tol_.dual_feasibility;
    return (move_[j] == Move::kUp && d_[j] < -tol) || (move_[j] == Move::kDown && d_[j] > tol) ||
           (move_[j] == Move::kBoth && std::fabs(d_[j]) > tol);
}

// Reduced costs of the wrong sign beyond the tolerance: boxed columns go to their other
// bound; others have their cost shifted so that d_j = 0, unless the shifts are out for good.
// Then nothing is changed and the count of those that cannot be mended is returned: the
// primal finishes from this point, which is primal feasible, while flips would not leave it so.
int DualEngine::mendDualInfeasibilities() {
    if (cleanup_) {
        int left = 0;
        for (int j = 0; j < nt_; ++j) {
            if (position_[j] < 0 && move_[j] != Move::kNone && wrongSign(j) &&
                !isBoxed(lower_[j], upper_[j]))
                ++left;
        }
        if (left > 0) return left;
    }
    for (int j = 0; j < nt_; ++j) {
        if (position_[j] >= 0 || move_[j] == Move::kNone || !wrongSign(j)) continue;
        if (isBoxed(lower_[j], upper_[j])) {
            placeNonbasic(j, move_[j] == Move::kUp);
        } else if (phase_ != 0) {
            cost_[j] -= d_[j];
            d_[j] = 0.0;
            shifted_ = true;
        }
    }
    return 0;
}

// Stricter pivots in the factor and the ratio test; with `shorter`, shorter update runs too.
void DualEngine::tighten(const char* why, bool shorter) {
    ++retreats_;
    const int level = std::min(retreats_, kStrictestLevel);
    factor_.setPivotThreshold(std::max(factor_.pivotThreshold(), kPivotThresholds[level]));
    ratio_tol_.pivot = std::min(1e-5, ratio_tol_.pivot * 10.0);
    if (shorter) factor_.setUpdateLimit(std::max(50, 100 >> std::min(retreats_, 1)));
    need_rebuild_ = true;
    log(std::string("retreat: ") + why);
}

bool DualEngine::rebuild() {
    ++rebuilds_;
    pan_listed_ = false;
    const bool compare = !fresh_ && !need_rebuild_;
    std::vector<double>& old_x_basic = drift_x_basic_;
    std::vector<double>& old_d = drift_d_;
    if (compare) {
        old_x_basic.resize(m_);
        for (int i = 0; i < m_; ++i) old_x_basic[i] = x_[basic_index_[i]];
        old_d = d_;
    }
    const int deficiency = factor_.build(basic_index_);
    if (deficiency > 0) {
        applyMends();
        pricing_.reset();
        log("singular basis mended with " + std::to_string(deficiency) + " logicals");
    }
    pivot_row_.setBasis(position_);
    computeDual();
    const double dual_residual = dualResidual();
    double dual_drift = 0.0;
    if (compare && deficiency == 0) {
        for (int j = 0; j < nt_; ++j) {
            if (position_[j] >= 0) continue;
            dual_drift =
                std::max(dual_drift, std::fabs(d_[j] - old_d[j]) / (1.0 + std::fabs(d_[j])));
        }
    }
    const int left = mendDualInfeasibilities();
    computePrimal();
    pricing_.computeInfeasibilities(basic_index_, x_, lower_, upper_, primal_tol_);
    const double primal_residual = primalResidual();
    double primal_drift = 0.0;
    if (compare && deficiency == 0) {
        for (int i = 0; i < m_; ++i) {
            const double v = x_[basic_index_[i]];
            primal_drift =
                std::max(primal_drift, std::fabs(v - old_x_basic[i]) / (1.0 + std::fabs(v)));
        }
    }
    fresh_ = true;
    need_rebuild_ = false;
    if (restart_window_) {
        restartWindow();
        restart_window_ = false;
    } else {
        noteProgress();
    }
    if (options_.log_level > 0) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "dual iter %lld phase %d obj %.12g drift %.1e %.1e residual %.1e %.1e "
                      "updates %d",
                      iterations_, phase_, sense_ * objective() + model_.offset, primal_drift,
                      dual_drift, primal_residual, dual_residual, factor_.numUpdates());
        log(line);
    }
    if (left > 0) {
        log(std::to_string(left) + " reduced costs of the wrong sign without the perturbation");
        handover_ = Handover::kCleanup;
    }
    const double residual = std::max(primal_residual, dual_residual);
    if (residual_before_retreat_ > 0.0) {
        if (residual > kRetreatGain * residual_before_retreat_) {
            factor_.setPivotThreshold(threshold_before_retreat_);  // from the next build on
            residual_retreats_off_ = true;
            log("stricter pivots did not lower the residuals: back to the previous ones");
        }
        residual_before_retreat_ = 0.0;
    }
    const bool strictest = factor_.pivotThreshold() >= kPivotThresholds[kStrictestLevel];
    if (residual > kResidualTolerance && !strictest && !residual_retreats_off_) {
        residual_before_retreat_ = residual;
        threshold_before_retreat_ = factor_.pivotThreshold();
        tighten("large residuals of the fresh solves", false);
        return true;
    }
    // the primal values are only used to choose rows and are fresh now; drifting reduced
    // costs may have hidden dual infeasibilities, which the mend above has dealt with
    if (dual_drift > kDriftTolerance && retreats_ < kMaxRetreats) {
        tighten("reduced costs drifted since the last refactorisation", true);
        need_rebuild_ = false;  // the values are fresh; the next build uses the new pivots
    }
    return true;
}

// Phase 1 runs on the auxiliary box, phase 2 on the model's bounds; either way the nonbasic
// columns go to the bounds their reduced costs ask for.
void DualEngine::enterPhase(int phase) {
    phase_ = phase;
    pan_listed_ = false;
    if (phase == 0) {
        pan_best_sum_ = kInf;
        pan_best_iteration_ = iterations_;
    }
    if (phase == 1) {
        auxiliaryBounds(base_lower_, base_upper_, lower_, upper_);
    } else {
        lower_ = base_lower_;
        upper_ = base_upper_;
    }
    for (int j = 0; j < nt_; ++j) {
        if (position_[j] < 0) placeByDual(j);
    }
    need_rebuild_ = true;
    fresh_ = false;
    restart_window_ = true;
}

void DualEngine::removePerturbation() {
    cost_ = base_cost_;
    perturbed_ = false;
    shifted_ = false;
    cleanup_ = true;
    need_rebuild_ = true;
    fresh_ = false;
    restart_window_ = true;
}

// The objective of the working costs at the current basic point: the dual objective, which
// rises with every step that is not degenerate.
double DualEngine::workingObjective() const {
    double obj = 0.0;
    for (int j = 0; j < nt_; ++j) obj += cost_[j] * x_[j];
    return obj;
}

// Starts a new window of the stall watch (after the costs or the bounds changed).
void DualEngine::restartWindow() {
    progress_iteration_ = iterations_;
    best_value_ = workingObjective();
}

// Progress is a new best of the dual objective, taken on the fresh values of each
// refactorisation: a run that cycles moves the objective up and down but never past its
// best.
void DualEngine::noteProgress() {
    const double value = workingObjective();
    if (value > best_value_ + kProgress * (1.0 + std::fabs(value))) {
        best_value_ = value;
        progress_iteration_ = iterations_;
    }
}

// True when the dual objective has not risen past its best over a long window even with
// the costs perturbed (more each round), or after far more iterations than any model
// should need.
bool DualEngine::stalled() {
    if (iterations_ > iteration_cap_) return true;
    if (iterations_ - progress_iteration_ < window_length_) return false;
    restartWindow();
    if (perturbation_rounds_ < kMaxPerturbationRounds && !cleanup_) {
        ++perturbation_rounds_;
        perturbCosts(n_, base_lower_, base_upper_,
                     kCostPerturbationBase * (1 << perturbation_rounds_),
                     kPerturbationSeed + perturbation_rounds_, cost_);
        perturbed_ = true;
        need_rebuild_ = true;
        fresh_ = false;
        restart_window_ = true;
        log("no progress: costs perturbed");
        return false;
    }
    return true;
}

double DualEngine::objective() const {
    double obj = 0.0;
    for (int j = 0; j < n_; ++j) obj += base_cost_[j] * x_[j];
    return obj;
}

void DualEngine::flipColumns(const std::vector<int>& flips) {
    if (flips.empty()) return;
    flip_.clear();
    for (int j : flips) {
        const double before = x_[j];
        placeNonbasic(j, move_[j] == Move::kUp);
        const double change = x_[j] - before;
        if (j < n_) {
            for (int k = model_.a_start[j]; k < model_.a_start[j + 1]; ++k)
                flip_.array[model_.a_index[k]] += model_.a_value[k] * change;
        } else {
            flip_.array[j - n_] += change;
        }
    }
    flip_.rebuildIndex(0.0);
    factor_.ftran(flip_, flip_density_);
    followDensity(flip_density_, flip_);
    for (int k = 0; k < flip_.count; ++k) {
        const int i = flip_.index[k];
        x_[basic_index_[i]] -= flip_.array[i];
    }
    pricing_.updateInfeasibilities(flip_, basic_index_, x_, lower_, upper_);
}

DualEngine::Step DualEngine::optimalOrCleanup() {
    if (phase_ == 1) {
        // the auxiliary problem is optimal: back to the model's bounds
        enterPhase(2);
        int infeasible = 0;
        for (int j = 0; j < nt_; ++j) {
            if (position_[j] < 0 && move_[j] != Move::kNone && wrongSign(j)) ++infeasible;
        }
        if (infeasible > 0) {
            log("dual infeasible after phase 1: " + std::to_string(infeasible) + " columns");
            handover_ = Handover::kDualInfeasible;
            status_ = SolveStatus::kUnbounded;
            return Step::kDone;
        }
        log("dual feasible: phase 2");
        return Step::kContinue;
    }
    if (perturbed_ || shifted_) {
        // shifts made after the perturbation was out: take them out too, a few times
        if (cleanup_ && ++cleanup_rounds_ > kMaxCleanupRounds) {
            handover_ = Handover::kCleanup;
            return Step::kDone;
        }
        log("removing the cost perturbation and shifts");
        removePerturbation();
        return Step::kContinue;
    }
    const bool primal_off = finalPrimalViolation() > options_.final_primal_tolerance;
    const bool dual_off = finalDualViolation() > options_.final_dual_tolerance;
    if (!polishing_ && (primal_off || dual_off)) {
        polishing_ = true;
        primal_tol_ = std::min(primal_tol_, kPolishMargin * options_.final_primal_tolerance);
        ratio_tol_.dual_feasibility =
            std::min(ratio_tol_.dual_feasibility,
                     kPolishMargin * options_.final_dual_tolerance * costScale());
        log("polishing to the final tolerances");
        need_rebuild_ = true;
        fresh_ = false;
        return Step::kContinue;
    }
    if (primal_off || dual_off) {
        char line[120];
        std::snprintf(line, sizeof line, "polished point still off: primal %.1e dual %.1e",
                      finalPrimalViolation(), finalDualViolation());
        log(line);
        handover_ = Handover::kCleanup;
        return Step::kDone;
    }
    status_ = SolveStatus::kOptimal;
    return Step::kDone;
}

// The squared norm of rho and, for steepest edge, tau = B^-1 rho: what the update of the
// weights needs.
double DualEngine::prepareWeights() {
    double rho_norm2 = 0.0;
    for (int k = 0; k < rho_.count; ++k)
        rho_norm2 += rho_.array[rho_.index[k]] * rho_.array[rho_.index[k]];
    if (pricing_.steepestEdge()) {
        tau_.copyFrom(rho_);
        factor_.ftran(tau_, tau_density_);
        followDensity(tau_density_, tau_);
    }
    return rho_norm2;
}

// The dual step: d_j -= theta_d alpha_pj over the nonbasic columns (the pivot row lists no
// others), y += theta_d rho; q's reduced cost becomes zero, the leaving column's -theta_d.
void DualEngine::dualStep(double theta_d, int q, int leaving) {
    if (theta_d != 0.0) {
        for (int k = 0; k < row_.count; ++k) {
            const int j = row_.index[k];
            d_[j] -= theta_d * row_.array[j];
        }
        for (int k = 0; k < rho_.count; ++k) {
            const int i = rho_.index[k];
            y_[i] += theta_d * rho_.array[i];
        }
    }
    d_[q] = 0.0;
    d_[leaving] = -theta_d;
}

// q takes basis position p from `leaving`: the weights, the positions, the pivot row's copy
// of the matrix and the factor follow; the caller places the leaving column at a bound.
void DualEngine::changeBasis(int p, int q, int leaving, double alpha, double rho_norm2) {
    pricing_.update(p, column_, tau_, rho_norm2, alpha, column_norm2_[leaving]);
    basic_index_[p] = q;
    position_[q] = p;
    move_[q] = Move::kNone;
    position_[leaving] = -1;
    pivot_row_.update(q, leaving);
    if (!factor_.update(column_, p)) need_rebuild_ = true;
}

DualEngine::Step DualEngine::iterate() {
    if (need_rebuild_ || factor_.refactorAdvised()) {
        if (!rebuild()) {
            status_ = SolveStatus::kStalled;
            message_ = "numerical failure: the factorisation stays inaccurate";
            handover_ = Handover::kFailure;
            return Step::kDone;
        }
        if (handover_ != Handover::kNone) return Step::kDone;
    }
    if (phase_ == 0) return panStep();
    if (stalled()) {
        status_ = SolveStatus::kStalled;
        message_ = "stalled: no progress of the dual objective, even with perturbed costs";
        handover_ = Handover::kFailure;
        return Step::kDone;
    }
    if (need_rebuild_) return Step::kContinue;

    const int p = pricing_.choose(basic_index_, x_, lower_, upper_);
    if (p < 0) {
        if (!fresh_) {
            need_rebuild_ = true;
            return Step::kContinue;
        }
        return optimalOrCleanup();
    }
    const int leaving = basic_index_[p];
    const bool to_lower = x_[leaving] < lower_[leaving];
    const double bound = to_lower ? lower_[leaving] : upper_[leaving];
    const double delta = x_[leaving] - bound;

    // BTRAN and the pivot row
    btranUnit(p, rho_, rho_density_);
    pivot_row_.compute(rho_, position_, row_);

    ratio_tol_.slope = primal_tol_ * (1.0 + std::fabs(bound));
    ratio_test_.run(row_, delta, move_, d_, lower_, upper_, ratio_tol_, ratio_);
    if (ratio_.entering < 0) {
        if (!fresh_) {
            need_rebuild_ = true;
            return Step::kContinue;
        }
        if (phase_ == 1) {
            // the auxiliary problem is feasible: the values are wrong
            if (++failures_in_row_ > kMaxFailuresInRow || retreats_ >= kMaxRetreats) {
                status_ = SolveStatus::kStalled;
                message_ = "numerical failure: dual phase 1 found a dual ray";
                handover_ = Handover::kFailure;
                return Step::kDone;
            }
            tighten("dual ray in phase 1", false);
            return Step::kContinue;
        }
        status_ = SolveStatus::kInfeasible;
        if (leaving >= n_) {
            const int i = leaving - n_;
            message_ = "row " +
                       (model_.row_names.empty() ? std::to_string(i) : model_.row_names[i]) +
                       " cannot reach its bounds";
        } else {
            message_ =
                "column " +
                (model_.col_names.empty() ? std::to_string(leaving) : model_.col_names[leaving]) +
                " cannot reach its bounds";
        }
        if (ratio_.largest_dropped > 0.0 ||
            std::fabs(delta) < kDoubtfulViolation * (1.0 + std::fabs(bound)) || perturbed_ ||
            shifted_)
            handover_ = Handover::kDoubtfulRay;
        return Step::kDone;
    }
    const int q = ratio_.entering;

    // FTRAN of the entering column
    ftranColumn(q, column_, column_density_);
    const double alpha = column_.array[p];
    const double alpha_row = row_.array[q];
    if (std::fabs(alpha - alpha_row) > kPivotAgreement * (1.0 + std::fabs(alpha)) || alpha == 0.0) {
        if (++failures_in_row_ > kMaxFailuresInRow || retreats_ >= kMaxRetreats) {
            status_ = SolveStatus::kStalled;
            message_ = "numerical failure: pivot row and column disagree";
            handover_ = Handover::kFailure;
            return Step::kDone;
        }
        if (fresh_) tighten("pivot row and column disagree", true);
        need_rebuild_ = true;
        return Step::kContinue;
    }

    const double rho_norm2 = prepareWeights();

    // bound flips, then the primal step that brings the leaving value to its bound
    flipColumns(ratio_.flips);
    const double theta_p = (x_[leaving] - bound) / alpha;
    pricing_.primalStep(column_, theta_p, basic_index_, x_, lower_, upper_);
    x_[q] += theta_p;

    // the dual step: d_j -= theta_d alpha_pj, y += theta_d rho; a reduced cost of q within
    // the tolerance on the wrong side is shifted to zero first
    double theta_d = d_[q] / alpha;
    if ((delta < 0.0 ? -1.0 : 1.0) * theta_d < 0.0) {
        cost_[q] -= d_[q];
        d_[q] = 0.0;
        theta_d = 0.0;
        shifted_ = true;
    }
    dualStep(theta_d, q, leaving);
    changeBasis(p, q, leaving, alpha, rho_norm2);
    placeNonbasic(leaving, !to_lower);
    pricing_.updateInfeasibility(p, basic_index_, x_, lower_, upper_);

    failures_in_row_ = 0;
    fresh_ = false;
    ++iterations_;
    if (phase_ == 1) ++phase1_iterations_;
    return Step::kContinue;
}

// One iteration of Pan's method: the column with the largest dual infeasibility enters and
// the basic column with the largest |alpha_iq| whose new reduced cost -d_q / alpha_iq has a
// sign its bounds allow leaves. The primal values are ignored until phase 2.
// The dual infeasibility of column j that no bound flip can mend (zero when there is none).
double DualEngine::panInfeasibility(int j) const {
    if (position_[j] >= 0) return 0.0;
    const double l = base_lower_[j], u = base_upper_[j];
    if (l == u || isBoxed(l, u)) return 0.0;
    const double v = std::isfinite(l) ? -d_[j] : std::isfinite(u) ? d_[j] : std::fabs(d_[j]);
    return v > ratio_tol_.dual_feasibility ? v : 0.0;
}

// Keeps column j in the list of the dual infeasible columns or out of it, by its reduced cost.
void DualEngine::panTrack(int j) {
    const bool infeasible = panInfeasibility(j) > 0.0;
    const int slot = pan_slot_[j];
    if (infeasible && slot < 0) {
        pan_slot_[j] = static_cast<int>(pan_list_.size());
        pan_list_.push_back(j);
    } else if (!infeasible && slot >= 0) {
        const int last = pan_list_.back();
        pan_list_[slot] = last;
        pan_slot_[last] = slot;
        pan_list_.pop_back();
        pan_slot_[j] = -1;
    }
}

DualEngine::Step DualEngine::panStep() {
    if (!pan_listed_) {
        // the reduced costs are fresh: list the infeasible columns afresh
        for (int j : pan_list_) pan_slot_[j] = -1;
        pan_list_.clear();
        pan_slot_.resize(nt_, -1);
        for (int j = 0; j < nt_; ++j) panTrack(j);
        pan_listed_ = true;
    }
    int q = -1;
    double largest = 0.0, sum = 0.0;
    const int count = static_cast<int>(pan_list_.size());
    for (int j : pan_list_) {
        const double v = panInfeasibility(j);
        sum += v;
        if (v > largest) {
            largest = v;
            q = j;
        }
    }
    if (q < 0) {
        if (!fresh_) {
            need_rebuild_ = true;
            return Step::kContinue;
        }
        log("dual feasible after Pan's method: phase 2");
        enterPhase(2);
        return Step::kContinue;
    }
    if (pan_best_sum_ == kInf && options_.log_level > 0) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "Pan's method: %d dual infeasibilities, sum %.3g, largest %.3g", count, sum,
                      largest);
        log(line);
    }
    if (sum < pan_best_sum_ * (1.0 - kPanProgress)) {
        pan_best_sum_ = sum;
        pan_best_iteration_ = iterations_;
    } else if (iterations_ - pan_best_iteration_ > kPanWindow) {
        log("Pan's method makes no progress: the auxiliary problem");
        enterPhase(1);
        return Step::kContinue;
    }

    ftranColumn(q, column_, column_density_);
    int p = -1;
    double best = kPanPivotTolerance;
    for (int k = 0; k < column_.count; ++k) {
        const int i = column_.index[k];
        const double a = column_.array[i];
        if (std::fabs(a) <= best) continue;
        const int j = basic_index_[i];
        const double l = base_lower_[j], u = base_upper_[j];
        const bool has_lower = std::isfinite(l), has_upper = std::isfinite(u);
        if (!has_lower && !has_upper) continue;
        const bool new_positive = (d_[q] > 0.0) != (a > 0.0);  // sign of -d_q / a
        if (!has_upper && !new_positive) continue;
        if (!has_lower && new_positive) continue;
        best = std::fabs(a);
        p = i;
    }
    if (p < 0) {
        log("Pan's method finds no leaving column: the auxiliary problem");
        enterPhase(1);
        return Step::kContinue;
    }
    const int leaving = basic_index_[p];

    btranUnit(p, rho_, rho_density_);
    pivot_row_.compute(rho_, position_, row_);
    const double alpha = column_.array[p];
    const double alpha_row = row_.array[q];
    if (std::fabs(alpha - alpha_row) > kPivotAgreement * (1.0 + std::fabs(alpha))) {
        if (++failures_in_row_ > kMaxFailuresInRow || retreats_ >= kMaxRetreats) {
            enterPhase(1);
            return Step::kContinue;
        }
        if (fresh_) tighten("pivot row and column disagree", true);
        need_rebuild_ = true;
        return Step::kContinue;
    }
    const double rho_norm2 = prepareWeights();
    dualStep(d_[q] / alpha, q, leaving);
    changeBasis(p, q, leaving, alpha, rho_norm2);
    placeNonbasic(leaving, d_[leaving] < 0.0);
    for (int k = 0; k < row_.count; ++k) panTrack(row_.index[k]);
    panTrack(q);
    panTrack(leaving);

    failures_in_row_ = 0;
    fresh_ = false;
    ++iterations_;
    ++phase1_iterations_;
    return Step::kContinue;
}

SimplexResult DualEngine::solve(const Basis* start) {
    start_time_ = std::chrono::steady_clock::now();
    setupBounds();
    factor_.setup(m_, n_, model_.a_start.data(), model_.a_index.data(), model_.a_value.data());
    pivot_row_.setup(m_, n_, model_.a_start, model_.a_index, model_.a_value);
    column_.setup(m_);
    rho_.setup(m_);
    tau_.setup(m_);
    flip_.setup(m_);
    work_.setup(m_);
    row_.setup(nt_);
    column_norm2_.assign(nt_, 1.0);
    for (int j = 0; j < n_; ++j) {
        double sum = 0.0;
        for (int k = model_.a_start[j]; k < model_.a_start[j + 1]; ++k)
            sum += model_.a_value[k] * model_.a_value[k];
        column_norm2_[j] = std::max(sum, 1.0);
    }
    if (options_.perturbation != Perturbation::kOnStall) {
        perturbCosts(n_, base_lower_, base_upper_, kCostPerturbationBase, kPerturbationSeed, cost_);
        perturbed_ = true;
    }
    startBasis(start);
    window_length_ = options_.stall_window >= 0
                         ? options_.stall_window
                         : std::max<long long>(kMinStallWindow, kStallWindowPerColumn * nt_);
    iteration_cap_ = options_.stall_iteration_cap >= 0
                         ? options_.stall_iteration_cap
                         : kIterationsPerColumn * nt_ + kIterationAllowance;

    // the reduced costs of the start decide the phase
    factor_.build(basic_index_);
    applyMends();
    computeDual();
    const double tol = ratio_tol_.dual_feasibility;
    bool dual_infeasible = false;
    for (int j = 0; j < nt_ && !dual_infeasible; ++j) {
        if (position_[j] >= 0) continue;
        const double l = base_lower_[j], u = base_upper_[j];
        if (l == u || isBoxed(l, u)) continue;
        if (std::isfinite(l))
            dual_infeasible = d_[j] < -tol;
        else if (std::isfinite(u))
            dual_infeasible = d_[j] > tol;
        else
            dual_infeasible = std::fabs(d_[j]) > tol;
    }
    if (!dual_infeasible)
        enterPhase(2);
    else
        enterPhase(options_.dual_phase1 == DualPhase1::kPan ? 0 : 1);
    if (!rebuild()) {
        status_ = SolveStatus::kStalled;
        message_ = "numerical failure in the first factorisation";
        return result();
    }
    while (handover_ == Handover::kNone) {
        if (limitReached()) break;
        if (iterate() == Step::kDone) break;
    }
    return result();
}

SimplexResult DualEngine::result() const {
    SimplexResult r =
        simplexPoint(model_, sense_, x_, y_, position_, move_, base_lower_, base_upper_);
    r.status = status_;
    r.message = message_;
    r.iterations = iterations_;
    r.phase1_iterations = phase1_iterations_;
    return r;
}

}  // namespace model
