#include "model/primal_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/bound_perturbation.h"
#include "model/primal_phase1.h"
#include "model/simplex_limits.h"
#include "model/simplex_result.h"
#include "model/simplex_values.h"
#include "model/steepest_edge.h"

namespace model {

namespace {
// A fresh solve that disagrees with the updated values by more than this (relative) makes
// the engine retreat.
constexpr double kDriftTolerance = 1e-6;
// Basic infeasibilities at a rebuild up to this multiple of the tolerance are shifted away
// in phase 2 instead of going back to phase 1.
constexpr double kShiftFactor = 10.0;
// The pivot row and the column must agree on the pivot to this relative accuracy.
constexpr double kPivotAgreement = 1e-7;
// Retreats before the run ends as a numerical failure.
constexpr int kMaxRetreats = 8;
constexpr int kMaxFailuresInRow = 10;
constexpr int kMaxPerturbationRounds = 4;
// No run takes more iterations than this many per column (and row), plus the base.
constexpr long long kIterationsPerColumn = 50;
constexpr long long kIterationsBase = 100000;
// Degenerate steps in a row (plus one per so many rows) and losses of feasibility at
// rebuilds after which the bounds are perturbed.
constexpr int kDegenerateRun = 100;
constexpr int kDegenerateRunRows = 50;
constexpr int kFeasibilityLosses = 5;
// Rounds of taking shifts out; after them the shifts the Harris steps made (each within the
// primal tolerance) stay, and the final point is judged on the model's bounds.
constexpr int kMaxCleanupRounds = 4;
// The residuals of the fresh solves,  |A x + s|  and  |c_B - B'y|, relative, above which
// the factorisation is not trusted.
constexpr double kResidualTolerance = 1e-9;
// The polishing pass aims this far inside the final tolerances.
constexpr double kPolishMargin = 0.5;
constexpr double kPivotThresholds[] = {0.1, 0.3, 0.6, 0.9};
constexpr int kStrictestLevel = 3;
constexpr std::uint64_t kPerturbationSeed = 0x5eed5eedULL;
// A reduced cost this large relative to the terms it is formed from is attractive whatever
// the units, far above the rounding in those terms.
constexpr double kRelativeDualTolerance = 1e-9;
// The gain, relative to the phase objective, below which a column the relative test found
// ends the use of that test.
constexpr double kRelativeGain = 1e-9;
}  // namespace

PrimalEngine::PrimalEngine(const Model& model, const SimplexOptions& options)
    : EngineState(model, options) {
    ratio_tol_.primal_feasibility = options.primal_feasibility_tolerance;
    dual_tol_ = options.dual_feasibility_tolerance;
}

void PrimalEngine::setupBounds() {
    setupModelBounds();
    cost_.assign(nt_, 0.0);
    for (int j = 0; j < n_; ++j) cost_[j] = sense_ * model_.col_cost[j];
}

// After the bounds changed: the nonbasic column keeps its side and takes the bound's value.
void PrimalEngine::settleNonbasic(int j) {
    bool at_upper = move_[j] == Move::kDown;
    if (move_[j] == Move::kNone) at_upper = false;
    placeNonbasic(j, at_upper);
}

void PrimalEngine::startBasis(const Basis* start) {
    x_.assign(nt_, 0.0);
    d_.assign(nt_, 0.0);
    y_.assign(m_, 0.0);
    phase_cost_.assign(nt_, 0.0);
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
            if (j < n_)
                upper_side[j] = s == BasisStatus::kAtUpper;
            else
                upper_side[j] = s == BasisStatus::kAtLower;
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
        if (position_[j] >= 0) continue;
        // without a stated side a boxed column starts at the bound nearer zero
        bool at_upper = upper_side[j];
        if (start == nullptr && std::isfinite(lower_[j]) && std::isfinite(upper_[j])) {
            at_upper = std::fabs(upper_[j]) < std::fabs(lower_[j]);
        }
        placeNonbasic(j, at_upper);
    }
}

void PrimalEngine::applyMends() {
    for (const FactorMend& mend : factor_.mends()) {
        position_[mend.old_column] = -1;
        const int j = mend.old_column;
        const bool at_upper =
            std::isfinite(upper_[j]) && std::fabs(x_[j] - upper_[j]) < std::fabs(x_[j] - lower_[j]);
        placeNonbasic(j, at_upper);
        position_[mend.new_column] = mend.position;
        move_[mend.new_column] = Move::kNone;
    }
}

void PrimalEngine::computeDual() {
    computeDuals(model_, factor_, basic_index_, position_, phase_cost_, work_, y_, d_);
}

// The nonbasic column whose reduced cost, of an attractive sign, is largest relative to the
// terms it is formed from,  |d_j| / max(|c_j|, max_i |a_ij y_i|),  when that exceeds
// kRelativeDualTolerance; -1 when none does. Fresh values only (y and d agree).
int PrimalEngine::relativeCandidate() const {
    int best = -1;
    double best_ratio = kRelativeDualTolerance;
    for (int j = 0; j < nt_; ++j) {
        if (position_[j] >= 0 || move_[j] == Move::kNone) continue;
        const double dj = d_[j];
        const bool attractive = move_[j] == Move::kBoth ? dj != 0.0
                                : move_[j] == Move::kUp ? dj < 0.0
                                                        : dj > 0.0;
        if (!attractive) continue;
        double terms = std::fabs(phase_cost_[j]);
        if (j < n_) {
            for (int k = model_.a_start[j]; k < model_.a_start[j + 1]; ++k) {
                terms = std::max(terms, std::fabs(y_[model_.a_index[k]] * model_.a_value[k]));
            }
        } else {
            terms = std::max(terms, std::fabs(y_[j - n_]));
        }
        if (terms == 0.0) continue;
        const double ratio = std::fabs(dj) / terms;
        if (ratio > best_ratio) {
            best_ratio = ratio;
            best = j;
        }
    }
    return best;
}

// max over basic j of |c_j - a_j'y|, relative to the largest term.
double PrimalEngine::dualResidual() const {
    return model::dualResidual(model_, basic_index_, phase_cost_, y_);
}

void PrimalEngine::setPhaseCosts() {
    if (phase_ == 2) {
        phase_cost_ = cost_;
        return;
    }
    std::fill(phase_cost_.begin(), phase_cost_.end(), 0.0);
    const double tol = ratio_tol_.primal_feasibility;
    for (int i = 0; i < m_; ++i) {
        const int j = basic_index_[i];
        phase_cost_[j] = phase1Cost(x_[j], lower_[j], upper_[j], tol);
    }
}

double PrimalEngine::maxBasicInfeasibility() const {
    double worst = 0.0;
    for (int i = 0; i < m_; ++i) {
        const int j = basic_index_[i];
        worst = std::max(worst, infeasibilityOf(x_[j], lower_[j], upper_[j]));
    }
    return worst;
}

double PrimalEngine::sumBasicInfeasibility() const {
    double sum = 0.0;
    for (int i = 0; i < m_; ++i) {
        const int j = basic_index_[i];
        sum += infeasibilityOf(x_[j], lower_[j], upper_[j]);
    }
    return sum;
}

double PrimalEngine::objective() const {
    double obj = 0.0;
    for (int j = 0; j < n_; ++j) obj += cost_[j] * x_[j];
    return obj;
}

void PrimalEngine::tighten(const char* why) {
    ++retreats_;
    const int level = std::min(retreats_, kStrictestLevel);
    factor_.setPivotThreshold(std::max(factor_.pivotThreshold(), kPivotThresholds[level]));
    ratio_tol_.pivot_relative = std::min(1e-5, ratio_tol_.pivot_relative * 10.0);
    const int limit = std::max(20, 100 >> std::min(retreats_, 3));
    factor_.setUpdateLimit(limit);
    need_rebuild_ = true;
    log(std::string("retreat: ") + why);
}

// Factorises the basis and recomputes everything from it.
bool PrimalEngine::rebuild() {
    ++rebuilds_;
    std::vector<double> old_x_basic(m_), old_d;
    const bool compare = rebuilds_ > 1 && !fresh_ && !bounds_moved_;
    bounds_moved_ = false;
    if (compare) {
        for (int i = 0; i < m_; ++i) old_x_basic[i] = x_[basic_index_[i]];
        old_d = d_;
    }
    std::vector<int> old_basic = basic_index_;
    const int deficiency = factor_.build(basic_index_);
    if (deficiency > 0) {
        // a column only the relative test found made the basis singular: it would come back
        if (relative_pick_) relative_candidates_ = false;
        applyMends();
        pricing_.reset(position_);
        log("singular basis mended with " + std::to_string(deficiency) + " logicals");
    }
    pivot_row_.setBasis(position_);
    computePrimal();
    const double primal_residual = primalResidual();
    double primal_drift = 0.0;
    if (compare && deficiency == 0) {
        for (int i = 0; i < m_; ++i) {
            const double v = x_[basic_index_[i]];
            primal_drift =
                std::max(primal_drift, std::fabs(v - old_x_basic[i]) / (1.0 + std::fabs(v)));
        }
    }
    // phase: back to 1 when the fresh values are infeasible beyond a shift's reach
    const double tol = ratio_tol_.primal_feasibility;
    const double infeasibility = maxBasicInfeasibility();
    if (phase_ == 2 && infeasibility > tol) {
        if (!cleanup_ && infeasibility <= kShiftFactor * tol) {
            for (int i = 0; i < m_; ++i) {
                const int j = basic_index_[i];
                if (x_[j] < lower_[j]) lower_[j] = x_[j];
                if (x_[j] > upper_[j]) upper_[j] = x_[j];
            }
            shifted_ = true;
        } else {
            phase_ = 1;
            if (options_.log_level > 1) {
                for (int i = 0; i < m_; ++i) {
                    const int j = basic_index_[i];
                    const double inf = infeasibilityOf(x_[j], lower_[j], upper_[j]);
                    if (inf > tol) {
                        std::fprintf(stderr, "  basic %d = %.10g in [%.10g, %.10g], was %.10g\n", j,
                                     x_[j], lower_[j], upper_[j], old_x_basic[i]);
                    }
                }
            }
            ++feasibility_losses_;
            log("primal infeasible at refactorisation: back to phase 1");
        }
    }
    if (phase_ == 1 && infeasibility <= tol) phase_ = 2;
    setPhaseCosts();
    computeDual();
    const double dual_residual = dualResidual();
    // reduced costs are measured against the costs: the drift that matters for pricing
    double dual_drift = 0.0;
    if (compare && deficiency == 0) {
        const double scale = phase_ == 2 ? cost_scale_ : 1.0;
        for (int j = 0; j < nt_; ++j) {
            if (position_[j] >= 0) continue;
            dual_drift = std::max(dual_drift,
                                  std::fabs(d_[j] - old_d[j]) / std::max(scale, std::fabs(d_[j])));
        }
    }
    fresh_ = true;
    need_rebuild_ = false;
    if (options_.log_level > 0) {
        char line[200];
        std::snprintf(line, sizeof line,
                      "iter %lld phase %d obj %.12g sinf %.3g drift %.1e %.1e residual %.1e "
                      "%.1e updates %d",
                      iterations_, phase_, sense_ * objective() + model_.offset,
                      sumBasicInfeasibility(), primal_drift, dual_drift, primal_residual,
                      dual_residual, factor_.numUpdates());
        log(line);
    }
    // a drift only matters when the phase costs stayed the same (phase 1 costs may change)
    const bool strictest = factor_.pivotThreshold() >= kPivotThresholds[kStrictestLevel];
    if ((primal_residual > kResidualTolerance || dual_residual > kResidualTolerance) &&
        !strictest) {
        // the factors themselves are poor: build again with stricter pivots
        tighten("large residuals of the fresh solves");
        return true;
    }
    // the values are fresh now either way; once the retreats are used up the run goes on
    // with refactorisations as frequent as they get
    if ((primal_drift > kDriftTolerance || (phase_ == 2 && dual_drift > kDriftTolerance)) &&
        retreats_ < kMaxRetreats) {
        tighten("values drifted since the last refactorisation");
        need_rebuild_ = false;  // the next build uses the new pivots
    }
    return true;
}

void PrimalEngine::removePerturbation() {
    lower_ = base_lower_;
    upper_ = base_upper_;
    for (int j = 0; j < nt_; ++j) {
        if (position_[j] < 0) settleNonbasic(j);
    }
    perturbed_ = false;
    shifted_ = false;
    cleanup_ = true;
    ++cleanup_rounds_;
    bounds_moved_ = true;
    need_rebuild_ = true;
    fresh_ = false;
}

// True when the phase objective has not moved over a long window even with the bounds
// perturbed; perturbs them first when they were not.
bool PrimalEngine::stalled() {
    if (iterations_ - window_start_ < window_length_) return false;
    const double gained = progress_ - window_progress_;
    const double scale = 1.0 + std::fabs(phase_ == 1 ? sumBasicInfeasibility() : objective());
    window_start_ = iterations_;
    window_progress_ = progress_;
    if (gained > 1e-9 * scale) return false;
    if (perturbation_rounds_ < kMaxPerturbationRounds) {
        perturb("no progress");
        return false;
    }
    return true;
}

// Perturbs the working bounds (more in each round) and puts the nonbasic columns on them.
void PrimalEngine::perturb(const char* why) {
    ++perturbation_rounds_;
    perturbBounds(position_, lower_, upper_, kBoundPerturbationBase * perturbation_rounds_,
                  kPerturbationSeed + perturbation_rounds_);
    perturbed_ = true;
    for (int j = 0; j < nt_; ++j) {
        if (position_[j] < 0) settleNonbasic(j);
    }
    need_rebuild_ = true;
    bounds_moved_ = true;
    degenerate_run_ = 0;
    feasibility_losses_ = 0;
    log(std::string("bounds perturbed: ") + why);
}

// Perturbation when the run shows degeneracy: many degenerate steps in a row, or the fresh
// values losing feasibility again and again in phase 2.
void PrimalEngine::watchDegeneracy(double gain) {
    if (options_.perturbation != Perturbation::kWhenDegenerate || perturbed_ || cleanup_) return;
    degenerate_run_ = gain > 0.0 ? 0 : degenerate_run_ + 1;
    if (degenerate_run_ > kDegenerateRun + m_ / kDegenerateRunRows) {
        perturb("degenerate steps");
    } else if (feasibility_losses_ > kFeasibilityLosses) {
        perturb("feasibility lost again and again");
    }
}

// After a step of phase 1: the basic values that crossed into (or out of) their bounds
// change their costs by delta; then  y += B^-T delta_B  and  d_N -= N' B^-T delta_B,
// formed like a pivot row. Returns false when no basic value is infeasible any more.
bool PrimalEngine::updatePhase1Costs() {
    const double tol = ratio_tol_.primal_feasibility;
    work_.clear();
    for (int k = 0; k < column_.count; ++k) {
        const int i = column_.index[k];
        const int j = basic_index_[i];
        const double c = phase1Cost(x_[j], lower_[j], upper_[j], tol);
        if (c != phase_cost_[j]) {
            work_.array[i] = c - phase_cost_[j];
            work_.index[work_.count++] = i;
            phase_cost_[j] = c;
        }
    }
    bool any = false;
    for (int i = 0; i < m_ && !any; ++i) any = phase_cost_[basic_index_[i]] != 0.0;
    if (!any) return false;
    if (work_.count == 0 || need_rebuild_) return true;  // a rebuild recomputes the duals
    factor_.btran(work_, rho_density_);
    pivot_row_.compute(work_, position_, row_);
    for (int k = 0; k < row_.count; ++k) {
        const int j = row_.index[k];
        if (position_[j] < 0) d_[j] -= row_.array[j];
    }
    for (int k = 0; k < work_.count; ++k) y_[work_.index[k]] += work_.array[work_.index[k]];
    return true;
}

// Moves the basic values by the step of the entering column. Entries below the pivot
// tolerance do not block in the ratio test, so a feasible value can still be carried past
// its bound; that bound is shifted to the value (taken out again before the end). In phase 2
// any feasible value carried past its bound is treated so.
void PrimalEngine::moveBasics(int direction, double step, double pivot_tolerance) {
    const double tol = ratio_tol_.primal_feasibility;
    for (int k = 0; k < column_.count; ++k) {
        const int i = column_.index[k];
        const int j = basic_index_[i];
        const double alpha = column_.array[i];
        const bool was_feasible = x_[j] >= lower_[j] - tol && x_[j] <= upper_[j] + tol;
        x_[j] -= direction * step * alpha;
        if (!was_feasible || (phase_ == 1 && std::fabs(alpha) >= pivot_tolerance)) continue;
        if (x_[j] < lower_[j] - tol) {
            lower_[j] = x_[j];
            shifted_ = true;
        } else if (x_[j] > upper_[j] + tol) {
            upper_[j] = x_[j];
            shifted_ = true;
        }
    }
}

void PrimalEngine::flip(int entering, int direction, const RatioTestResult& ratio) {
    const double step = ratio.step;
    moveBasics(direction, step, ratio.pivot_tolerance);
    const bool to_upper = direction > 0;
    placeNonbasic(entering, to_upper);
}

void PrimalEngine::pivot(int entering, int direction, const RatioTestResult& ratio) {
    const int p = ratio.position;
    const int leaving = basic_index_[p];
    const double step = ratio.step;
    moveBasics(direction, step, ratio.pivot_tolerance);
    x_[entering] += direction * step;
    // the leaving column rests exactly at its bound; a value past it shifts the bound
    if (ratio.leaving_to_upper) {
        if (x_[leaving] > upper_[leaving]) {
            upper_[leaving] = x_[leaving];
            shifted_ = true;
        }
    } else if (x_[leaving] < lower_[leaving]) {
        lower_[leaving] = x_[leaving];
        shifted_ = true;
    }
    // duals: y += theta_d rho, d_j -= theta_d alpha_rj
    const double theta_d = d_[entering] / ratio.pivot;
    for (int k = 0; k < row_.count; ++k) {
        const int j = row_.index[k];
        if (position_[j] >= 0) continue;
        d_[j] -= theta_d * row_.array[j];
    }
    for (int k = 0; k < rho_.count; ++k) {
        const int i = rho_.index[k];
        y_[i] += theta_d * rho_.array[i];
    }
    d_[entering] = 0.0;
    d_[leaving] = -theta_d;
    if (phase_ == 1) {
        // nonbasic columns cost nothing in phase 1: the leaving one drops its cost
        d_[leaving] -= phase_cost_[leaving];
        phase_cost_[leaving] = 0.0;
        phase_cost_[entering] = 0.0;
    }
    if (options_.pricing == Pricing::kSteepestEdge) {
        // w = B^-T alpha_q on the basis before the change
        se_work_.copyFrom(column_);
        factor_.btran(se_work_, rho_density_);
        updateSteepestEdgeWeights(entering, leaving, row_, column_, se_work_, ratio.pivot,
                                  position_, matrix_, pricing_.weights());
    } else {
        pricing_.update(entering, leaving, row_, column_, ratio.pivot, basic_index_, position_);
    }
    // basis change
    basic_index_[p] = entering;
    position_[entering] = p;
    move_[entering] = Move::kNone;
    position_[leaving] = -1;
    pivot_row_.update(entering, leaving);
    placeNonbasic(leaving, ratio.leaving_to_upper != 0);
    if (!factor_.update(column_, p)) need_rebuild_ = true;
}

PrimalEngine::Step PrimalEngine::iterate() {
    if (need_rebuild_ || factor_.refactorAdvised()) {
        if (!rebuild()) {
            status_ = SolveStatus::kStalled;
            message_ = "numerical failure: the factorisation stays inaccurate";
            return Step::kDone;
        }
    }
    if (stalled()) {
        status_ = SolveStatus::kStalled;
        message_ = "stalled: no progress after " + std::to_string(window_length_) +
                   " iterations, even with perturbed bounds";
        return Step::kDone;
    }
    const long long cap =
        options_.stall_iteration_cap >= 0
            ? options_.stall_iteration_cap
            : kIterationsPerColumn * static_cast<long long>(nt_) + kIterationsBase;
    if (iterations_ >= cap) {
        // the last safety net: progress that cannot be seen to stall may still go round
        status_ = SolveStatus::kStalled;
        message_ =
            "stalled: " + std::to_string(iterations_) + " iterations without reaching an end";
        return Step::kDone;
    }
    if (need_rebuild_) return Step::kContinue;

    int q = pricing_.choose(d_, move_, dual_tol_);
    relative_pick_ = false;
    if (q < 0) {
        if (!fresh_) {
            need_rebuild_ = true;
            return Step::kContinue;
        }
        // before a verdict: the reduced costs measured against their own terms, which
        // holds in any units (an unscaled model's small columns escape the absolute test)
        q = relative_candidates_ ? relativeCandidate() : -1;
        relative_pick_ = q >= 0;
    }
    if (q < 0) {
        if (phase_ == 1) {
            if ((perturbed_ || shifted_) && cleanup_rounds_ < kMaxCleanupRounds) {
                // the verdict is on the model's own bounds
                log("infeasible on the working bounds: removing perturbation and shifts");
                removePerturbation();
                return Step::kContinue;
            }
            status_ = SolveStatus::kInfeasible;
            return Step::kDone;
        }
        if (perturbed_ || (shifted_ && cleanup_rounds_ < kMaxCleanupRounds)) {
            log("removing perturbation and shifts");
            removePerturbation();
            return Step::kContinue;
        }
        if (!polishing_ && (finalPrimalViolation() > options_.final_primal_tolerance ||
                            finalDualViolation() > options_.final_dual_tolerance)) {
            // optimal to the working tolerances: go on to the final ones
            polishing_ = true;
            ratio_tol_.primal_feasibility = std::min(
                ratio_tol_.primal_feasibility, kPolishMargin * options_.final_primal_tolerance);
            dual_tol_ =
                std::min(dual_tol_, kPolishMargin * options_.final_dual_tolerance * costScale());
            log("polishing to the final tolerances");
            need_rebuild_ = true;
            fresh_ = false;
            return Step::kContinue;
        }
        if (finalPrimalViolation() > options_.final_primal_tolerance) {
            // shifts that could not be taken out: no optimum of the model's own bounds
            char line[120];
            std::snprintf(line, sizeof line,
                          "numerical failure: the final point violates a bound by %.1e",
                          finalPrimalViolation());
            status_ = SolveStatus::kStalled;
            message_ = line;
            return Step::kDone;
        }
        status_ = SolveStatus::kOptimal;
        return Step::kDone;
    }
    const int direction =
        move_[q] == Move::kBoth ? (d_[q] < 0.0 ? 1 : -1) : static_cast<int>(move_[q]);

    // FTRAN of the entering column
    ftranColumn(q, column_, column_density_);

    const double range = upper_[q] - lower_[q];
    const RatioTestResult ratio = phase_ == 1 && options_.long_step_phase1
                                      ? phase1LongStep(column_, direction, range, d_[q],
                                                       basic_index_, x_, lower_, upper_, ratio_tol_)
                                      : harrisRatioTest(column_, direction, range, basic_index_, x_,
                                                        lower_, upper_, phase_ == 1, ratio_tol_);
    if (ratio.position < 0 && !ratio.flip) {
        if (!fresh_) {
            need_rebuild_ = true;
            return Step::kContinue;
        }
        if (phase_ == 2) {
            status_ = SolveStatus::kUnbounded;
            return Step::kDone;
        }
        // phase 1 cannot be unbounded: the values are wrong
        if (++failures_in_row_ > kMaxFailuresInRow || retreats_ >= kMaxRetreats) {
            status_ = SolveStatus::kStalled;
            message_ = "numerical failure: phase 1 found an unbounded ray";
            return Step::kDone;
        }
        tighten("phase 1 ray without a block");
        return Step::kContinue;
    }
    const double gain = std::fabs(d_[q]) * ratio.step;
    if (ratio.flip) {
        flip(q, direction, ratio);
    } else {
        const int p = ratio.position;
        btranUnit(p, rho_, rho_density_);
        pivot_row_.compute(rho_, position_, row_);
        const double alpha_row = row_.array[q];
        if (std::fabs(alpha_row - ratio.pivot) > kPivotAgreement * (1.0 + std::fabs(ratio.pivot))) {
            if (++failures_in_row_ > kMaxFailuresInRow || retreats_ >= kMaxRetreats) {
                status_ = SolveStatus::kStalled;
                message_ = "numerical failure: pivot row and column disagree";
                return Step::kDone;
            }
            if (fresh_) tighten("pivot row and column disagree");
            need_rebuild_ = true;
            return Step::kContinue;
        }
        pivot(q, direction, ratio);
    }
    failures_in_row_ = 0;
    fresh_ = false;
    ++iterations_;
    if (phase_ == 1) ++phase1_iterations_;
    progress_ += gain;
    // a column only the relative test found that gains next to nothing: steps between such
    // columns would go round, a refactorisation each
    if (relative_pick_ &&
        !(gain >
          kRelativeGain * (1.0 + std::fabs(phase_ == 1 ? sumBasicInfeasibility() : objective()))))
        relative_candidates_ = false;
    watchDegeneracy(gain);
    if (phase_ == 1 && !updatePhase1Costs()) {
        phase_ = 2;
        log("feasible: phase 2");
        setPhaseCosts();
        computeDual();
        // devex weights start again for the new costs; steepest-edge ones hold
        if (options_.pricing != Pricing::kSteepestEdge) pricing_.reset(position_);
    }
    return Step::kContinue;
}

SimplexResult PrimalEngine::solve(const Basis* start) {
    start_time_ = std::chrono::steady_clock::now();
    setupBounds();
    cost_scale_ = costScale();
    factor_.setup(m_, n_, model_.a_start.data(), model_.a_index.data(), model_.a_value.data());
    pivot_row_.setup(m_, n_, model_.a_start, model_.a_index, model_.a_value);
    pricing_.setup(n_, m_);
    pricing_.setDantzig(options_.pricing == Pricing::kDantzig);
    matrix_ = {n_, &model_.a_start, &model_.a_index, &model_.a_value};
    se_work_.setup(m_);
    column_.setup(m_);
    rho_.setup(m_);
    work_.setup(m_);
    row_.setup(nt_);
    startBasis(start);
    if (options_.perturbation == Perturbation::kFromStart) perturb("from the start");
    window_length_ =
        options_.stall_window >= 0 ? options_.stall_window : std::max<long long>(20000, 4LL * nt_);
    phase_ = 1;
    if (!rebuild()) {
        status_ = SolveStatus::kStalled;
        message_ = "numerical failure in the first factorisation";
        return result();
    }
    pricing_.reset(position_);
    const bool all_logical = start == nullptr && rebuilds_ == 1 && factor_.mends().empty();
    if (options_.pricing == Pricing::kSteepestEdge && all_logical) {
        initialSteepestEdgeWeights(matrix_, position_, pricing_.weights());
    }
    while (true) {
        if (limitReached()) break;
        if (iterate() == Step::kDone) break;
    }
    if (status_ == SolveStatus::kInfeasible || status_ == SolveStatus::kUnbounded) {
        // report the point on the model's own bounds
    }
    return result();
}

SimplexResult PrimalEngine::result() const {
    SimplexResult r =
        simplexPoint(model_, sense_, x_, y_, position_, move_, base_lower_, base_upper_);
    r.status = status_;
    r.message = message_;
    r.iterations = iterations_;
    r.phase1_iterations = phase1_iterations_;
    return r;
}

}  // namespace model
