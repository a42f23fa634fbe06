// Detects cycling: a basis that comes back since the objective last decreased strictly.
// Bases are remembered by two independent 64-bit hashes of their column set (xor of a key
// per column, updated in O(1) per pivot).
//
// The guard also guarantees an end. In exact arithmetic the objective is a function of the
// basis and never increases, so a basis is met at most twice: once under the usual rule and
// once more under the smallest-index rule, which never repeats a basis before the objective
// decreases. Rounding can break both facts (huge coefficients make the smallest-index rule
// cycle, or make the objective go down and up again), so the run is stopped when the
// smallest-index rule meets one of its bases again or any basis comes a third time. There are
// finitely many bases, so every run ends.
#pragma once

#include <cstdint>
#include <unordered_map>

namespace lp {

class CycleGuard {
  public:
    enum class Rule { kMostNegative, kSmallestIndex, kStop };

    // Starts from the basis `columns` (m entries).
    CycleGuard(const std::int32_t* columns, std::int32_t count);
    // Called at the start of each iteration with its objective value: the rule that chooses
    // this iteration's pivot, or kStop when the run cannot be trusted to end.
    Rule Visit(std::int64_t iteration, double objective);
    void Pivot(std::int32_t leaving, std::int32_t entering);

  private:
    struct Key {
        std::uint64_t a, b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::size_t(k.a ^ (k.b * 31)); }
    };
    // A basis met before: the stretch of its last visit and how often it was met.
    struct Seen {
        std::uint64_t stretch;
        std::uint32_t visits;
    };
    static std::uint64_t Mix(std::uint64_t x);
    Key Of(std::int32_t column) const;

    Key basis_{0, 0};
    std::unordered_map<Key, Seen, KeyHash> seen_;
    // Stretches: a new one starts at every strict decrease of the objective and when the
    // smallest-index rule takes over.
    std::uint64_t stretch_ = 0;
    double previous_objective_ = 0.0;
    bool smallest_index_rule_ = false;
};

}  // namespace lp
