// The bounded primal simplex method on a model in general form.
//
// Every row i gets a logical column s_i = -a_i x, so the system is  A x + s = 0  with
// L <= x <= U and -RU <= s <= -RL: one logical per row, no extra rows or columns for
// bounds or ranges. A basis B holds m of the n + m columns; nonbasic columns rest at a
// bound (free ones at zero) and the basic values follow from  x_B = -B^-1 N x_N.
// Reduced costs are  d_N = c_N - N' y  with  B' y = c_B.
//
// Phase 1 minimises the sum of infeasibilities (composite costs -1 / 0 / +1 on the basic
// columns below / within / above their bounds), no big-M. Pricing is steepest edge (or
// devex, or Dantzig's rule); the ratio test is Harris's two-pass test with bound shifting
// and bound flips of boxed entering columns; the bounds are perturbed against stalling and
// the perturbation is taken out (and the problem cleaned up) before optimality is
// declared. The engine works on the model as given: scaling, if any, is applied by the
// caller.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "model/model.h"

namespace model {

enum class SolveStatus {
    kOptimal,
    kInfeasible,
    kUnbounded,
    kTimeLimit,
    kIterationLimit,
    kInterrupted,
    // No progress the engine could leave (even with perturbed bounds), more than 50
    // iterations per row and column, or a numerical failure: the message says which.
    kStalled,
};

// Where a column (structural or logical) stands. Row statuses describe the row activity:
// kAtLower means the activity is at row_lower.
enum class BasisStatus { kBasic, kAtLower, kAtUpper, kAtZero /*free, nonbasic*/, kFixed };

struct Basis {
    std::vector<BasisStatus> col_status;  // num_col
    std::vector<BasisStatus> row_status;  // num_row
};

enum class Pricing { kDevex, kSteepestEdge, kDantzig };

// When the bounds are perturbed against degeneracy (the perturbation is always taken out
// before the end): only as the last resort before a run is declared stalled; also when
// long runs of degenerate steps appear, or feasibility is lost again and again; or from
// the start.
enum class Perturbation { kOnStall, kWhenDegenerate, kFromStart };

// How the dual simplex reaches a dual feasible basis (dual_simplex.h): Pan's method, which
// gives way to the auxiliary problem when it makes no progress, or the auxiliary problem alone.
enum class DualPhase1 { kPan, kAuxiliary };

struct SimplexOptions {
    double time_limit = kInf;                      // seconds of wall time
    long long iteration_limit = -1;                // negative: none
    const std::atomic<bool>* interrupt = nullptr;  // polled every iteration
    int log_level = 0;  // 0 silent, 1 a line per refactorisation, to stderr
    Pricing pricing = Pricing::kSteepestEdge;
    double primal_feasibility_tolerance = 1e-7;
    double dual_feasibility_tolerance = 1e-7;
    // An optimum to the tolerances above is polished until the model's bounds are violated by
    // at most final_primal_tolerance (1 + |bound|) and the reduced costs by at most
    // final_dual_tolerance (1 + max |c_j|).
    double final_primal_tolerance = 1e-9;
    double final_dual_tolerance = 1e-9;
    Perturbation perturbation = Perturbation::kWhenDegenerate;
    // Phase 1 steps past breakpoints while the sum of infeasibilities falls (else it stops at
    // the first bound reached).
    bool long_step_phase1 = true;
    DualPhase1 dual_phase1 = DualPhase1::kPan;
    // Internal, for tests of the stall guards (negative: the defaults). A run without progress
    // of its phase objective over stall_window iterations perturbs the bounds, and after four
    // such rounds ends as stalled (default max(20000, 4 (n + m)); the dual simplex perturbs
    // its costs, three rounds, default max(5000, n + m)); a run that has not ended after
    // stall_iteration_cap iterations ends as stalled (default 50 (n + m) + 100000).
    long long stall_window = -1;
    long long stall_iteration_cap = -1;
};

struct SimplexResult {
    SolveStatus status = SolveStatus::kStalled;
    double objective = 0.0;            // c'x + offset, in the model's sense, at the point reached
    std::vector<double> col_value;     // num_col
    std::vector<double> row_activity;  // num_row: A x
    // Duals in the model's sense:  col_dual = c - A' row_dual  (reduced costs). Optimal duals
    // when optimal; otherwise row_dual is y of the basis reached for the costs of its phase
    // (in phase 1 the infeasibility costs).
    std::vector<double> col_dual;  // num_col
    std::vector<double> row_dual;  // num_row
    Basis basis;
    long long iterations = 0;           // all basis changes and bound flips
    long long phase1_iterations = 0;    // of them, those made in phase 1
    double primal_infeasibility = 0.0;  // largest bound or row violation at the point reached
    double dual_infeasibility = 0.0;    // largest reduced cost of the wrong sign
    std::string message;                // why the run ended, for kStalled and the limits
};

// Solves `model` from the all-logical basis.
SimplexResult solvePrimal(const Model& model, const SimplexOptions& options);
// Solves from `start` (statuses as in SimplexResult::basis); a start that is not a basis of
// the right size is mended by putting logicals in.
SimplexResult solvePrimal(const Model& model, const SimplexOptions& options, const Basis& start);

const char* statusName(SolveStatus status);

}  // namespace model
