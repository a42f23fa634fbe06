#include "model/ratio_test.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/model.h"

namespace model {

namespace {

// The exact and the relaxed ratio of one basic position, or infinite when it does not block.
struct Bound {
    double exact = kInf;
    double relaxed = kInf;
    int to_upper = 0;
};

Bound blockOf(double value, double rate, double lo, double up, bool phase1, double tol) {
    Bound b;
    if (rate < 0.0) {  // moving down: to lo, or to up from above it in phase 1
        if (phase1 && value < lo - tol) return b;  // already below, moving away
        const bool above = phase1 && value > up + tol;
        const double target = above ? up : lo;
        if (target == -kInf) return b;
        b.exact = (value - target) / -rate;
        b.relaxed = (value - target + tol) / -rate;
        b.to_upper = above ? 1 : 0;
    } else {  // moving up: to up, or to lo from below it in phase 1
        if (phase1 && value > up + tol) return b;
        const bool below = phase1 && value < lo - tol;
        const double target = below ? lo : up;
        if (target == kInf) return b;
        b.exact = (target - value) / rate;
        b.relaxed = (target - value + tol) / rate;
        b.to_upper = below ? 0 : 1;
    }
    return b;
}

double relativePivotTolerance(const HVector& column, const RatioTestTolerances& tolerances) {
    double max_alpha = 0.0;
    for (int k = 0; k < column.count; ++k) {
        max_alpha = std::max(max_alpha, std::fabs(column.array[column.index[k]]));
    }
    return std::max(tolerances.pivot_absolute,
                    tolerances.pivot_relative * std::max(1.0, max_alpha));
}

// True when an entry the test passed over (|alpha| in [pivot_fallback, pivot_tol)) would be
// carried beyond its bound by more than the primal tolerance in a step of `step`.
bool carriesPastBound(const HVector& column, int direction, double step,
                      const std::vector<int>& basic_index, const std::vector<double>& x,
                      const std::vector<double>& lower, const std::vector<double>& upper,
                      bool phase1, double pivot_tol, const RatioTestTolerances& tolerances) {
    if (pivot_tol <= tolerances.pivot_fallback) return false;
    for (int k = 0; k < column.count; ++k) {
        const int i = column.index[k];
        const double alpha = column.array[i];
        const double abs_alpha = std::fabs(alpha);
        if (abs_alpha >= pivot_tol || abs_alpha < tolerances.pivot_fallback) continue;
        const int j = basic_index[i];
        const Bound b = blockOf(x[j], -direction * alpha, lower[j], upper[j], phase1,
                                tolerances.primal_feasibility);
        if (b.relaxed < step) return true;
    }
    return false;
}

RatioTestResult harrisWithPivotTolerance(const HVector& column, int direction,
                                         double entering_range, const std::vector<int>& basic_index,
                                         const std::vector<double>& x,
                                         const std::vector<double>& lower,
                                         const std::vector<double>& upper, bool phase1,
                                         double pivot_tol, const RatioTestTolerances& tolerances) {
    const double tol = tolerances.primal_feasibility;
    // Pass 1: the largest step within the relaxed bounds.
    double t_max = entering_range;
    for (int k = 0; k < column.count; ++k) {
        const int i = column.index[k];
        const double alpha = column.array[i];
        if (std::fabs(alpha) < pivot_tol) continue;
        const int j = basic_index[i];
        const Bound b = blockOf(x[j], -direction * alpha, lower[j], upper[j], phase1, tol);
        t_max = std::min(t_max, b.relaxed);
    }

    RatioTestResult result;
    result.pivot_tolerance = pivot_tol;
    if (t_max == kInf) return result;  // unbounded ray
    if (entering_range <= t_max) {
        result.flip = true;
        result.step = entering_range;
        return result;
    }
    // Pass 2: the largest pivot among the ratios within t_max.
    double best_alpha = 0.0;
    for (int k = 0; k < column.count; ++k) {
        const int i = column.index[k];
        const double alpha = column.array[i];
        const double abs_alpha = std::fabs(alpha);
        if (abs_alpha < pivot_tol || abs_alpha <= best_alpha) continue;
        const int j = basic_index[i];
        const Bound b = blockOf(x[j], -direction * alpha, lower[j], upper[j], phase1, tol);
        if (b.exact <= t_max) {
            best_alpha = abs_alpha;
            result.position = i;
            result.step = std::max(0.0, b.exact);
            result.leaving_to_upper = b.to_upper;
            result.pivot = alpha;
        }
    }
    return result;
}

}  // namespace

RatioTestResult harrisRatioTest(const HVector& column, int direction, double entering_range,
                                const std::vector<int>& basic_index, const std::vector<double>& x,
                                const std::vector<double>& lower, const std::vector<double>& upper,
                                bool phase1, const RatioTestTolerances& tolerances) {
    const double pivot_tol = relativePivotTolerance(column, tolerances);
    RatioTestResult result =
        harrisWithPivotTolerance(column, direction, entering_range, basic_index, x, lower, upper,
                                 phase1, pivot_tol, tolerances);
    const double step = result.position < 0 && !result.flip ? kInf : result.step;
    if (!carriesPastBound(column, direction, step, basic_index, x, lower, upper, phase1, pivot_tol,
                          tolerances))
        return result;
    return harrisWithPivotTolerance(column, direction, entering_range, basic_index, x, lower, upper,
                                    phase1, tolerances.pivot_fallback, tolerances);
}

namespace {
struct Breakpoint {
    double exact;
    double relaxed;
    double abs_alpha;
    int position;
    int to_upper;
};

RatioTestResult longStepWithPivotTolerance(const HVector& column, int direction,
                                           double entering_range, double reduced_cost,
                                           const std::vector<int>& basic_index,
                                           const std::vector<double>& x,
                                           const std::vector<double>& lower,
                                           const std::vector<double>& upper, double pivot_tol,
                                           const RatioTestTolerances& tolerances) {
    const double tol = tolerances.primal_feasibility;
    thread_local std::vector<Breakpoint> points;
    points.clear();
    for (int k = 0; k < column.count; ++k) {
        const int i = column.index[k];
        const double alpha = column.array[i];
        const double abs_alpha = std::fabs(alpha);
        if (abs_alpha < pivot_tol) continue;
        const int j = basic_index[i];
        const double v = x[j], lo = lower[j], up = upper[j];
        const bool up_move = -direction * alpha > 0.0;
        // the bounds ahead of the value, in the direction it moves
        auto add = [&](double target, int to_upper) {
            const double distance = up_move ? target - v : v - target;
            points.push_back({std::max(0.0, distance) / abs_alpha, (distance + tol) / abs_alpha,
                              abs_alpha, i, to_upper});
        };
        if (up_move) {
            if (v < lo - tol) add(lo, 0);
            if (up < kInf && v <= up + tol) add(up, 1);
        } else {
            if (v > up + tol) add(up, 1);
            if (lo > -kInf && v >= lo - tol) add(lo, 0);
        }
    }
    RatioTestResult result;
    result.pivot_tolerance = pivot_tol;
    if (points.empty()) {
        if (entering_range < kInf) {
            result.flip = true;
            result.step = entering_range;
        }
        return result;
    }
    // Breakpoints in order of their ratio, popped from a heap only as far as the slope
    // stays negative: the work is the column plus the breakpoints passed.
    auto later = [](const Breakpoint& a, const Breakpoint& b) { return a.exact > b.exact; };
    std::make_heap(points.begin(), points.end(), later);
    double slope = -std::fabs(reduced_cost);
    auto heap_end = points.end();
    while (heap_end != points.begin()) {
        std::pop_heap(points.begin(), heap_end, later);
        --heap_end;
        slope += heap_end->abs_alpha;
        if (slope >= 0.0) break;
    }
    const Breakpoint block = *heap_end;  // the last one popped
    if (entering_range <= block.exact) {
        result.flip = true;
        result.step = entering_range;
        return result;
    }
    // Harris: the breakpoints not passed, within the relaxed step, offer their pivots
    double t_max = block.relaxed;
    for (auto it = points.begin(); it != heap_end; ++it) t_max = std::min(t_max, it->relaxed);
    const Breakpoint* best = &*heap_end;
    for (auto it = points.begin(); it != heap_end; ++it) {
        if (it->exact <= t_max && it->abs_alpha > best->abs_alpha) best = &*it;
    }
    result.position = best->position;
    result.step = best->exact;
    result.leaving_to_upper = best->to_upper;
    result.pivot = column.array[best->position];
    return result;
}

}  // namespace

RatioTestResult phase1LongStep(const HVector& column, int direction, double entering_range,
                               double reduced_cost, const std::vector<int>& basic_index,
                               const std::vector<double>& x, const std::vector<double>& lower,
                               const std::vector<double>& upper,
                               const RatioTestTolerances& tolerances) {
    const double pivot_tol = relativePivotTolerance(column, tolerances);
    RatioTestResult result =
        longStepWithPivotTolerance(column, direction, entering_range, reduced_cost, basic_index, x,
                                   lower, upper, pivot_tol, tolerances);
    const double step = result.position < 0 && !result.flip ? kInf : result.step;
    if (!carriesPastBound(column, direction, step, basic_index, x, lower, upper, true, pivot_tol,
                          tolerances))
        return result;
    return longStepWithPivotTolerance(column, direction, entering_range, reduced_cost, basic_index,
                                      x, lower, upper, tolerances.pivot_fallback, tolerances);
}

}  // namespace model
