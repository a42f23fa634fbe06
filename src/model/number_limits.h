// The magnitudes a model file may state, shared by the MPS and LP readers so that a model
// reads the same in either format. A bound, right-hand side, range or constant of magnitude
// kMpsInfinity or more is infinite (1e30 is what model files use for infinity). Matrix entries
// and costs lie within [kSmallestEntry, kLargestEntry] in magnitude (or are zero), other finite
// values within [kSmallestValue, kMpsInfinity): beyond that, scaling cannot bring the model
// near 1 without overflow or underflow.
#pragma once

namespace model {

constexpr double kMpsInfinity = 1e30;
constexpr double kSmallestEntry = 1e-15;
constexpr double kLargestEntry = 1e15;
constexpr double kSmallestValue = 1e-30;

}  // namespace model
