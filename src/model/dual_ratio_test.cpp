#include "model/dual_ratio_test.h"

#include <algorithm>
#include <cmath>

#include "model/model.h"

namespace model {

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
    for (int k = 0; k < row.count; ++k) {
        const int j = row.index[k];
        if (position[j] >= 0) continue;
        const Move mv = move[j];
        if (mv == Move::kNone) continue;
        const double a = sign * row.array[j];
        const bool blocks = (mv == Move::kUp && a > 0.0) || (mv == Move::kDown && a < 0.0) ||
                            (mv == Move::kBoth && a != 0.0);
        if (!blocks) continue;
        if (std::fabs(a) < tolerances.pivot) {
            result.largest_dropped = std::max(result.largest_dropped, std::fabs(a));
            continue;
        }
        candidates_.push_back({j, a, d[j] / a});
    }
    std::sort(candidates_.begin(), candidates_.end(),
              [](const Candidate& x, const Candidate& y) { return x.ratio < y.ratio; });
    // pass the boxed breakpoints while the slope stays positive
    double slope = std::fabs(delta);
    const int count = static_cast<int>(candidates_.size());
    int start = 0;
    for (; start < count; ++start) {
        const Candidate& c = candidates_[start];
        const double range = upper[c.j] - lower[c.j];
        if (!std::isfinite(range)) break;
        const double fall = std::fabs(c.a) * range;
        if (slope - fall <= 0.0) break;
        slope -= fall;
    }
    if (start == count) {
        // every breakpoint passed with the slope still positive: a ray (no flips matter)
        result.flips.clear();
        return;
    }
    // Harris: the largest step that leaves each reduced cost within the tolerance, over the
    // breakpoints from `start` on (sorted, so the scan stops once they pass t_max)
    const double tol = tolerances.dual_feasibility;
    double t_max = kInf;
    for (int k = start; k < count; ++k) {
        const Candidate& c = candidates_[k];
        if (c.ratio > t_max) break;
        const double relaxed = (d[c.j] + (c.a > 0.0 ? tol : -tol)) / c.a;
        t_max = std::min(t_max, relaxed);
    }
    int best = start;
    for (int k = start; k < count; ++k) {
        const Candidate& c = candidates_[k];
        if (c.ratio > t_max) break;
        if (std::fabs(c.a) > std::fabs(candidates_[best].a)) best = k;
    }
    result.entering = candidates_[best].j;
    result.step = std::max(0.0, candidates_[best].ratio);
    result.flips.reserve(start);
    for (int k = 0; k < start; ++k) result.flips.push_back(candidates_[k].j);
}

}  // namespace model
