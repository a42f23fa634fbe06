#include "lp/cycle_guard.h"

namespace lp {

// splitmix64: a well-mixed 64-bit key for each column number.
std::uint64_t CycleGuard::Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

CycleGuard::Key CycleGuard::Of(std::int32_t column) const {
    std::uint64_t c = std::uint64_t(std::uint32_t(column));
    return Key{Mix(2 * c), Mix(2 * c + 1) ^ 0x5851F42D4C957F2Dull};
}

CycleGuard::CycleGuard(const std::int32_t* columns, std::int32_t count) {
    for (std::int32_t i = 0; i < count; ++i) {
        Key k = Of(columns[i]);
        basis_.a ^= k.a;
        basis_.b ^= k.b;
    }
}

CycleGuard::Rule CycleGuard::Visit(std::int64_t iteration, double objective) {
    if (iteration > 0 && objective < previous_objective_) {
        ++stretch_;
        smallest_index_rule_ = false;
    }
    previous_objective_ = objective;
    auto [it, first_visit] = seen_.try_emplace(basis_, Seen{stretch_, 0});
    Seen& seen = it->second;
    if (++seen.visits > 2) return Rule::kStop;
    if (!first_visit && seen.stretch == stretch_) {
        // Met again since the last decrease: under the smallest-index rule that is a cycle
        // the rule cannot leave; otherwise the rule takes over from here.
        if (smallest_index_rule_) return Rule::kStop;
        smallest_index_rule_ = true;
        ++stretch_;
    }
    seen.stretch = stretch_;
    return smallest_index_rule_ ? Rule::kSmallestIndex : Rule::kMostNegative;
}

void CycleGuard::Pivot(std::int32_t leaving, std::int32_t entering) {
    Key out = Of(leaving), in = Of(entering);
    basis_.a ^= out.a ^ in.a;
    basis_.b ^= out.b ^ in.b;
}

}  // namespace lp
