#include "model/dual_phase1.h"

#include <cmath>

namespace model {

void auxiliaryBounds(const std::vector<double>& lower, const std::vector<double>& upper,
                     std::vector<double>& aux_lower, std::vector<double>& aux_upper) {
    const std::size_t n = lower.size();
    aux_lower.assign(n, 0.0);
    aux_upper.assign(n, 0.0);
    for (std::size_t j = 0; j < n; ++j) {
        const bool has_lower = std::isfinite(lower[j]), has_upper = std::isfinite(upper[j]);
        if (!has_lower && !has_upper) {
            aux_lower[j] = -kAuxiliaryFreeBound;
            aux_upper[j] = kAuxiliaryFreeBound;
        } else if (has_lower && !has_upper) {
            aux_upper[j] = 1.0;
        } else if (!has_lower && has_upper) {
            aux_lower[j] = -1.0;
        }
    }
}

void perturbCosts(int num_struct, const std::vector<double>& lower,
                  const std::vector<double>& upper, double base, std::uint64_t seed,
                  std::vector<double>& cost) {
    std::uint64_t state = seed;
    for (int j = 0; j < num_struct; ++j) {
        // xorshift64*: the same numbers on every platform
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        const double rho = static_cast<double>((state * 0x2545F4914F6CDD1DULL) >> 11) * 0x1.0p-53;
        const bool has_lower = std::isfinite(lower[j]), has_upper = std::isfinite(upper[j]);
        if (lower[j] == upper[j] || (!has_lower && !has_upper)) continue;
        const double delta = base * (1.0 + std::fabs(cost[j])) * (1.0 + rho);
        double direction;
        if (has_lower && !has_upper)
            direction = 1.0;
        else if (!has_lower)
            direction = -1.0;
        else
            direction = cost[j] >= 0.0 ? 1.0 : -1.0;
        cost[j] += direction * delta;
    }
}

}  // namespace model
