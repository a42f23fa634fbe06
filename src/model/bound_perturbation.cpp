#include "model/bound_perturbation.h"

#include <cmath>

namespace model {

namespace {
// xorshift64*: a small generator whose stream is the same on every platform.
double nextUniform(std::uint64_t& state) {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const std::uint64_t r = state * 2685821657736338717ULL;
    return static_cast<double>(r >> 11) * (1.0 / 9007199254740992.0);
}
}  // namespace

void perturbBounds(const std::vector<int>& position, std::vector<double>& lower,
                   std::vector<double>& upper, double base, std::uint64_t seed) {
    std::uint64_t state = seed | 1;
    const int n = static_cast<int>(lower.size());
    for (int j = 0; j < n; ++j) {
        const double rho = nextUniform(state);
        if (position[j] < 0 && lower[j] == upper[j]) continue;
        if (std::isfinite(lower[j])) lower[j] -= base * (1.0 + std::fabs(lower[j])) * (1.0 + rho);
        if (std::isfinite(upper[j])) upper[j] += base * (1.0 + std::fabs(upper[j])) * (1.0 + rho);
    }
}

}  // namespace model
