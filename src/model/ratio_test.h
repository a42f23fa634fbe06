// Harris's two-pass ratio test of the bounded primal simplex, with bound flips.
//
// The entering column q moves by t >= 0 in direction `direction` (+1 up, -1 down); basic
// position i then moves at rate r_i = -direction * alpha_i, alpha = B^-1 a_q. Pass 1 finds the
// largest step t_max that keeps every basic value within its bounds relaxed by the primal
// tolerance; pass 2 takes, among the positions whose exact ratio is at most t_max, the one
// with the largest |alpha_i|. Entries below the pivot tolerance, which is relative to the
// largest |alpha_i| of the column, do not block, unless the step would carry one of them
// past its bound by more than the primal tolerance (an unscaled model, whose rows have units
// of their own): then the test is made again with the fallback pivot tolerance alone. A boxed
// entering column whose own range u_q - l_q is at most t_max flips to its other bound instead of
// changing the basis.
//
// In phase 1 (harrisRatioTest with phase1) a basic value below its lower bound (above its
// upper) blocks only when it moves up (down), at the bound it is heading for, where it
// becomes feasible; moving away it does not block. No feasible value is lost.
//
// The long-step phase 1 test (phase1LongStep) follows the sum of infeasibilities along the
// ray instead: it is piecewise linear and convex in t, with slope -|d_q| at t = 0, and each
// bound a basic value reaches is a breakpoint that raises the slope by |alpha_i|. The step
// goes to the breakpoint where the slope stops being negative, so values may pass through
// their bounds (an infeasible one becomes feasible, or infeasible on the other side; a
// feasible one infeasible) while the sum still falls. Among the breakpoints from there on
// within Harris's relaxed step, the largest |alpha_i| leaves.
#pragma once

#include <vector>

#include "model/hvector.h"

namespace model {

struct RatioTestTolerances {
    double primal_feasibility = 1e-7;
    double pivot_relative = 1e-7;  // times max(1, max |alpha_i|)
    double pivot_absolute = 1e-9;
    // The fallback test's pivot tolerance, when an entry below the first one would be carried
    // past its bound (unscaled models have true entries far below 1e-9): smaller is zero.
    double pivot_fallback = 1e-12;
};

struct RatioTestResult {
    int position = -1;             // basis position that leaves, -1 for a flip or no block
    bool flip = false;             // the entering column goes to its other bound
    double step = 0.0;             // t >= 0
    int leaving_to_upper = 0;      // the leaving column rests at its upper (1) or lower (0) bound
    double pivot = 0.0;            // alpha at the leaving position
    double pivot_tolerance = 0.0;  // the entries below it took no part in the test
};

// `column` is alpha indexed by basis position; the basic column at position i is
// basic_index[i] with value x[basic_index[i]] and bounds lower/upper of it. `entering_range`
// is u_q - l_q (infinite unless boxed). No block and no flip leaves position -1, flip false:
// the ray is unbounded.
RatioTestResult harrisRatioTest(const HVector& column, int direction, double entering_range,
                                const std::vector<int>& basic_index, const std::vector<double>& x,
                                const std::vector<double>& lower, const std::vector<double>& upper,
                                bool phase1, const RatioTestTolerances& tolerances);

// `reduced_cost` is d_q (its magnitude is the initial slope).
RatioTestResult phase1LongStep(const HVector& column, int direction, double entering_range,
                               double reduced_cost, const std::vector<int>& basic_index,
                               const std::vector<double>& x, const std::vector<double>& lower,
                               const std::vector<double>& upper,
                               const RatioTestTolerances& tolerances);

}  // namespace model
