// The values both simplex engines recompute from the basis at every refactorisation, and
// the residuals that check them. Columns 0..n-1 are structural, n..n+m-1 the logicals
// s = -A x, so [A I] (x, s) = 0 and a logical's column is e_i.
//
//   x_B = -B^-1 N x_N                       (FTRAN)
//   y   = B^-T c_B,  d_N = c_N - N' y       (BTRAN)
//   primal residual  max_i |a^i x + s_i| / max(1, |s_i|, max_j |a_ij x_j|)
//   dual residual    max_{j basic} |c_j - a_j' y| / max(1, |c_j|, max_i |a_ij y_i|)
//   final primal violation  max_{j basic} of the bound violation / (1 + |bound|)
//   dual infeasibility      max_{j nonbasic} of d_j against the way x_j may move
//
// A nonbasic column sits at a bound: a fixed one at it, else the lower one unless the upper
// one is asked for (and finite), else the upper one; a free column sits at zero.
//
// position[j] >= 0 marks column j as basic; basic_index lists the basic column of each
// basis position.
#pragma once

#include <vector>

#include "model/devex_pricing.h"
#include "model/factor.h"
#include "model/hvector.h"
#include "model/model.h"

namespace model {

// Overwrites x_B from the nonbasic values of x; work is scratch of size m.
void computeBasicPrimal(const Model& model, Factor& factor, const std::vector<int>& basic_index,
                        const std::vector<int>& position, HVector& work, std::vector<double>& x);

// Sets y and d (zero on basic columns) for the costs given; work is scratch of size m.
void computeDuals(const Model& model, Factor& factor, const std::vector<int>& basic_index,
                  const std::vector<int>& position, const std::vector<double>& cost, HVector& work,
                  std::vector<double>& y, std::vector<double>& d);

double primalResidual(const Model& model, const std::vector<double>& x);

double dualResidual(const Model& model, const std::vector<int>& basic_index,
                    const std::vector<double>& cost, const std::vector<double>& y);

double finalPrimalViolation(const std::vector<int>& basic_index, const std::vector<double>& x,
                            const std::vector<double>& lower, const std::vector<double>& upper);

// Not yet divided by the cost scale.
double maxDualInfeasibility(const std::vector<int>& position, const std::vector<Move>& move,
                            const std::vector<double>& d);

void placeAtBound(double lower, double upper, bool at_upper, double& x, Move& move);

}  // namespace model
