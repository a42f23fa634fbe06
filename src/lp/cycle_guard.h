// Detects cycling: a basis that comes back since the objective last decreased strictly.
// Bases are remembered by two independent 64-bit hashes of their column set (xor of a key
// per column, updated in O(1) per pivot), so the memory is 16 bytes per degenerate step.
#pragma once

#include <cstdint>
#include <unordered_set>

class CycleGuard {
  public:
    // Starts from the basis `columns` (m entries).
    CycleGuard(const std::int32_t* columns, std::int32_t count);
    // Called at the start of each iteration with its objective value; returns true while the
    // smallest-index rule must choose (from a repeated basis until a strict decrease).
    bool Visit(std::int64_t iteration, double objective);
    void Pivot(std::int32_t leaving, std::int32_t entering);

  private:
    struct Key {
        std::uint64_t a, b;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::size_t(k.a ^ (k.b * 31)); }
    };
    static std::uint64_t Mix(std::uint64_t x);
    Key Of(std::int32_t column) const;

    Key basis_{0, 0};
    std::unordered_set<Key, KeyHash> seen_;
    double previous_objective_ = 0.0;
    bool smallest_index_rule_ = false;
};
