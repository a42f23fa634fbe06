#include "model/dual_ratio_test.h"

#include <algorithm>
#include <cmath>

#include "model/model.h"

namespace model {

namespace {
// The part of the initial slope below which the slope counts as zero.
constexpr double kSlopeTolerance = 1e-9;
}  // namespace

std::size_t DualRatioTest::admit(double bound, bool all) {
    const std::size_t before = heap_.size();
    std::size_t kept = 0;
    for (const Candidate& c : pending_) {
        if (all || c.ratio <= bound) {
            heap_.push_back(c);
        } else {
            pending_[kept++] = c;
        }
    }
    pending_.resize(kept);
    if (heap_.size() != before) std::make_heap(heap_.begin(), heap_.end(), Later{});
    return heap_.size() - before;
}

DualRatioTest::Candidate DualRatioTest::pop() {
    std::pop_heap(heap_.begin(), heap_.end(), Later{});
    const Candidate c = heap_.back();
    heap_.pop_back();
    return c;
}

void DualRatioTest::run(const HVector& row, double delta, const std::vector<Move>& move,
                        const std::vector<double>& d, const std::vector<double>& lower,
                        const std::vector<double>& upper, const DualRatioTolerances& tolerances,
                        DualRatioResult& result) {
    result.entering = -1;
    result.step = 0.0;
    result.flips.clear();
    result.largest_dropped = 0.0;
    heap_.clear();
    const double sign = delta < 0.0 ? -1.0 : 1.0;
    const double tol = tolerances.dual_feasibility;
    const auto relaxed = [&](const Candidate& c) {
        return (d[c.j] + (c.a > 0.0 ? tol : -tol)) / c.a;
    };
    // The first pass lists every blocking entry and finds the largest nonbasic one. With
    // Move as -1, 0, 1 (down, none, up), m_j a_j > 0 is the blocking sign of a bounded column.
    if (listed_.size() < static_cast<std::size_t>(row.count)) listed_.resize(row.count);
    Candidate* const listed = listed_.data();
    int count = 0;
    double largest = 0.0;
    for (int k = 0; k < row.count; ++k) {
        const int j = row.index[k];
        const double a = sign * row.array[j];
        largest = std::max(largest, std::fabs(a));
        const Move mv = move[j];
        // no branch on the entry: the blocking sign is as likely as not
        listed[count].j = j;
        listed[count].a = a;
        count += (static_cast<double>(mv) * a > 0.0) | ((mv == Move::kBoth) & (a != 0.0));
    }
    // The pivot tolerance, relative in a row whose entries are all small, sifts the list; the
    // bound B is Harris's over what is left (any bound gives the same result; this one
    // usually leaves few breakpoints to order), found by products, dividing only when it falls.
    const double pivot_tolerance = tolerances.pivot * std::min(1.0, largest);
    double bound = kInf;
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        Candidate c = listed[k];
        const double size = std::fabs(c.a);
        if (size < pivot_tolerance) {
            result.largest_dropped = std::max(result.largest_dropped, size);
            continue;
        }
        const double dj = d[c.j];
        c.ratio = dj / c.a;
        const double slack = (c.a > 0.0 ? dj : -dj) + tol;  // (d_j + sgn(a_j) tol) sgn(a_j)
        if (slack < bound * size) bound = slack / size;
        listed[kept++] = c;
    }
    pending_.clear();
    for (int k = 0; k < kept; ++k)
        (listed[k].ratio <= bound ? heap_ : pending_).push_back(listed[k]);
    std::make_heap(heap_.begin(), heap_.end(), Later{});

    // pass the boxed breakpoints while the slope stays positive
    const double initial_slope = std::fabs(delta);
    double slope = initial_slope;
    bool stopped = false;
    Candidate last{};  // the last breakpoint taken
    for (;;) {
        if (heap_.empty()) {
            if (pending_.empty()) break;
            // the flips passed the first group: the rest all at once, since a row whose
            // flips pass one group often passes thousands (group after group would cost a
            // scan of what is left for each)
            admit(0.0, true);
        }
        last = pop();
        const double range = upper[last.j] - lower[last.j];
        const double fall = std::isfinite(range) ? std::fabs(last.a) * range : kInf;
        // a slope that would end at zero (within rounding) stops here: past it nothing is gained
        if (slope - fall <= kSlopeTolerance * initial_slope) {
            stopped = true;
            break;
        }
        slope -= fall;
        result.flips.push_back(last.j);
    }
    if (!stopped && (result.flips.empty() || slope > tolerances.slope)) {
        // every breakpoint passed with the slope still positive: a ray (no flips matter)
        result.flips.clear();
        return;
    }
    // only rounding or dropped entries kept the slope up: the last breakpoint enters
    if (!stopped) result.flips.pop_back();
    // Harris over the breakpoints from the stop on, in order: once one lies beyond t_max, so
    // do the rest, and none can lower t_max (each relaxed ratio is at least its ratio)
    double t_max = relaxed(last);
    Candidate best = last;
    for (;;) {
        if (heap_.empty() && (pending_.empty() || admit(t_max, false) == 0)) break;
        if (heap_.front().ratio > t_max) break;
        const Candidate taken = pop();
        t_max = std::min(t_max, relaxed(taken));
        if (taken.ratio <= t_max && std::fabs(taken.a) > std::fabs(best.a)) best = taken;
    }
    result.entering = best.j;
    result.step = std::max(0.0, best.ratio);
}

}  // namespace model
