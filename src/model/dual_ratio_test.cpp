#include "model/dual_ratio_test.h"

#include <algorithm>
#include <cmath>

#include "model/model.h"

namespace model {

namespace {
// The part of the initial slope below which the slope counts as zero.
constexpr double kSlopeTolerance = 1e-9;
}  // namespace

void DualRatioTest::run(const HVector& row, double delta, const std::vector<int>& position,
                        const std::vector<Move>& move, const std::vector<double>& d,
                        const std::vector<double>& lower, const std::vector<double>& upper,
                        const DualRatioTolerances& tolerances, DualRatioResult& result) {
    result.entering = -1;
    result.step = 0.0;
    result.flips.clear();
    result.largest_dropped = 0.0;
    candidates_.clear();
    const double sign = delta < 0.0 ? -1.0 : 1.0;
    // One pass lists every blocking entry and the largest nonbasic one; the pivot tolerance,
    // relative in a row whose entries are all small, then sifts the list.
    double largest = 0.0;
    for (int k = 0; k < row.count; ++k) {
        const int j = row.index[k];
        if (position[j] >= 0) continue;
        const double alpha = row.array[j];
        largest = std::max(largest, std::fabs(alpha));
        const Move mv = move[j];
        const double a = sign * alpha;
        const bool blocks = (mv == Move::kUp && a > 0.0) || (mv == Move::kDown && a < 0.0) ||
                            (mv == Move::kBoth && a != 0.0);
        if (blocks) candidates_.push_back({j, a, 0.0});
    }
    const double pivot_tolerance = tolerances.pivot * std::min(1.0, largest);
    std::size_t kept = 0;
    for (const Candidate& c : candidates_) {
        if (std::fabs(c.a) < pivot_tolerance) {
            result.largest_dropped = std::max(result.largest_dropped, std::fabs(c.a));
            continue;
        }
        candidates_[kept++] = {c.j, c.a, d[c.j] / c.a};
    }
    candidates_.resize(kept);
    // The breakpoints are taken in order from a heap: most iterations pass only a few.
    const auto later = [](const Candidate& x, const Candidate& y) { return x.ratio > y.ratio; };
    std::make_heap(candidates_.begin(), candidates_.end(), later);
    auto heap_end = candidates_.end();
    // pops the next breakpoint; it lands at *heap_end, so the taken ones are sorted at the back
    const auto next = [&]() -> const Candidate& {
        std::pop_heap(candidates_.begin(), heap_end, later);
        --heap_end;
        return *heap_end;
    };
    // pass the boxed breakpoints while the slope stays positive
    const double initial_slope = std::fabs(delta);
    double slope = initial_slope;
    bool stopped = false;
    while (heap_end != candidates_.begin()) {
        const Candidate& c = next();
        const double range = upper[c.j] - lower[c.j];
        const double fall = std::isfinite(range) ? std::fabs(c.a) * range : kInf;
        // a slope that would end at zero (within rounding) stops here: past it nothing is gained
        if (slope - fall <= kSlopeTolerance * initial_slope) {
            stopped = true;
            break;
        }
        slope -= fall;
        result.flips.push_back(c.j);
    }
    if (!stopped && (result.flips.empty() || slope > tolerances.slope)) {
        // every breakpoint passed with the slope still positive: a ray (no flips matter)
        result.flips.clear();
        return;
    }
    if (!stopped) {
        // only rounding or dropped entries kept the slope up: the last breakpoint enters
        result.flips.pop_back();  // it is *heap_end, the last one taken
    }
    // Harris over the breakpoints from the stop on, in order: once one lies beyond t_max, so
    // do the rest, and none can lower t_max (each relaxed ratio is at least its ratio)
    const double tol = tolerances.dual_feasibility;
    auto relaxed = [&](const Candidate& c) { return (d[c.j] + (c.a > 0.0 ? tol : -tol)) / c.a; };
    double t_max = relaxed(*heap_end);
    Candidate best = *heap_end;
    while (heap_end != candidates_.begin()) {
        const Candidate& c = candidates_.front();  // the next one, not yet popped
        if (c.ratio > t_max) break;
        const Candidate& taken = next();
        t_max = std::min(t_max, relaxed(taken));
        if (taken.ratio <= t_max && std::fabs(taken.a) > std::fabs(best.a)) best = taken;
    }
    result.entering = best.j;
    result.step = std::max(0.0, best.ratio);
}

}  // namespace model
