// The point an engine stops at, given back in the model's terms: x and the activities
// r = -s, the duals y and d_j = c_j - a_j' y in the model's sense, the basis, and the
// largest primal and dual infeasibilities against the model's own bounds. The status,
// message and iteration counts are the engine's to fill in.
#pragma once

#include <vector>

#include "model/devex_pricing.h"
#include "model/model.h"
#include "model/primal_simplex.h"

namespace model {

// x and y over the n + m columns and m rows of the engine; bounds are the model's.
SimplexResult simplexPoint(const Model& model, double sense, const std::vector<double>& x,
                           const std::vector<double>& y, const std::vector<int>& position,
                           const std::vector<Move>& move, const std::vector<double>& lower,
                           const std::vector<double>& upper);

}  // namespace model
