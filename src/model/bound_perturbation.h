// Bound perturbation against stalling at degenerate vertices of the primal simplex.
//
// Each finite bound is moved outwards by  delta_j = base (1 + |bound|) (1 + rho_j),  rho_j
// pseudo-random in [0, 1) from a fixed seed (runs repeat exactly): lower -= delta, upper +=
// delta. The feasible region only grows, so a basic value at a bound now lies strictly
// inside it and degenerate steps get a length. Nonbasic fixed columns are left alone (they
// never enter). The perturbation is taken out before optimality is declared.
#pragma once

#include <cstdint>
#include <vector>

namespace model {

constexpr double kBoundPerturbationBase = 5e-7;

void perturbBounds(const std::vector<int>& position, std::vector<double>& lower,
                   std::vector<double>& upper, double base, std::uint64_t seed);

}  // namespace model
