// The dual simplex method on a model in general form (the system of primal_simplex.h:
// A x + s = 0, one logical s_i = -a_i x per row, L <= x <= U, -RU <= s <= -RL).
//
// A basis B is dual feasible when every nonbasic reduced cost d_j = c_j - a_j'y (B'y = c_B)
// has the sign its bound allows: d_j >= 0 at a lower bound, d_j <= 0 at an upper one, d_j = 0
// when free. The dual simplex keeps that and works the primal infeasibilities of the basic
// values away. One iteration:
//   - CHUZR: the basic x_p outside its bounds by delta_p with the largest delta_p^2 / w_p, w_p
//     the dual steepest edge weight ||e_p' B^-1||^2 (or a devex approximation of it);
//   - BTRAN rho = B^-T e_p and the pivot row alpha_p = rho'[A I];
//   - the bound-flipping ratio test: the dual step t moves d_j -> d_j - t sgn(delta_p)
//     alpha_pj; boxed columns whose reduced cost changes sign are flipped to their other bound
//     while the slope of the dual objective, |delta_p| - sum |alpha_pj| (u_j - l_j), stays
//     positive; at the last breakpoint Harris's two passes pick the entering column q with
//     the largest |alpha_pq| among those within the dual tolerance;
//   - FTRAN of a_q and of rho (for the weights), the flips and the primal step
//     theta_p = delta_p / alpha_pq, the update of d, the weights and the factor.
// No candidate in the ratio test is a dual ray: the model is infeasible.
//
// Dual phase 1 starts with Pan's method while some reduced cost has a sign that no bound
// flip can mend (a free column, or one with a single finite bound): the column with the
// largest such infeasibility |d_q| enters, and of the basic columns whose new reduced cost
// -d_q / alpha_iq has a sign their bounds allow (never a free one), the one with the largest
// |alpha_iq| leaves; the primal values play no part. Pan's method is not monotone: when the
// sum of the dual infeasibilities has not reached a new least value for a few hundred
// iterations, or no column can leave, the auxiliary-problem method takes over from the
// basis reached: the same iteration as phase 2 on the model with the bounds replaced by a
// box around zero (free [-1000, 1000], lower only [0, 1], upper only [-1, 0], boxed and
// fixed [0, 0]), whose optimum minimises the dual infeasibility. When it leaves some, the
// dual is infeasible and the primal decides (unbounded, or infeasible). Free columns enter
// early: their reduced cost is zero, so they are the first breakpoints of the ratio test,
// and once basic they never leave.
//
// The costs are perturbed by small random amounts at the start against dual degeneracy;
// the perturbation is taken out at the end. When only boxed columns then have reduced costs
// of the wrong sign, they are flipped and the dual goes on; otherwise the primal simplex
// cleans up from the final basis, left as it is: primal feasible, a few reduced costs off.
// Limits, interrupt, the stall guarantee and the residual checks after each refactorisation
// are those of the primal.
#pragma once

#include "model/model.h"
#include "model/primal_simplex.h"

namespace model {

enum class DualPricing { kSteepestEdge, kDevex };

// Solves `model` from the all-logical basis.
SimplexResult solveDual(const Model& model, const SimplexOptions& options);
// Solves from `start` (statuses as in SimplexResult::basis); a start that is not a basis of
// the right size is mended by putting logicals in.
SimplexResult solveDual(const Model& model, const SimplexOptions& options, const Basis& start);
// Either start (nullptr: the all-logical basis) with a choice of row pricing.
SimplexResult solveDual(const Model& model, const SimplexOptions& options, const Basis* start,
                        DualPricing pricing);

}  // namespace model
