// Dual phase 1 by the auxiliary problem, and the cost perturbation of the dual simplex.
//
// The auxiliary problem keeps A and c and boxes every column around zero by its bound type:
// free [-1000, 1000], lower only [0, 1], upper only [-1, 0], boxed and fixed [0, 0]. Every
// nonbasic column of it is boxed (or fixed), so any basis is made dual feasible by placing
// nonbasic columns at the bound their reduced cost asks for, and the dual simplex runs on
// it from the start; x = 0 is feasible, so it ends optimal. Its optimum maximises
// sum_j d_j x_j over the box, i.e. minimises the infeasibilities of the dual of the model
// (weighted 1000 on free columns): at zero the basis is dual feasible for the model.
//
// The cost perturbation moves c_j by  base (1 + |c_j|) (1 + rho_j),  rho_j pseudo-random in
// [0, 1) from a fixed seed, in the direction that makes d_j more feasible: up for a column
// with only a lower bound, down with only an upper one, by the sign of c_j for a boxed one;
// free and fixed columns and the logicals keep their costs.
#pragma once

#include <cstdint>
#include <vector>

namespace model {

constexpr double kAuxiliaryFreeBound = 1000.0;
constexpr double kCostPerturbationBase = 5e-7;

// Fills aux_lower/aux_upper (same length as lower/upper) with the auxiliary box of each column.
void auxiliaryBounds(const std::vector<double>& lower, const std::vector<double>& upper,
                     std::vector<double>& aux_lower, std::vector<double>& aux_upper);

// Perturbs cost[0 .. num_struct) in place.
void perturbCosts(int num_struct, const std::vector<double>& lower,
                  const std::vector<double>& upper, double base, std::uint64_t seed,
                  std::vector<double>& cost);

}  // namespace model
