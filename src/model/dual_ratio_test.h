// The bound-flipping ratio test of the dual simplex, with Harris's two passes.
//
// Row p leaves towards the bound it violates by delta (delta < 0 below its lower bound,
// > 0 above its upper). With alpha_p the pivot row, the dual step t >= 0 moves each
// nonbasic reduced cost as d_j(t) = d_j - t a_j, a_j = sgn(delta) alpha_pj. Column j
// blocks when its d_j would take the wrong sign: at a lower bound when a_j > 0, at an upper
// bound when a_j < 0, free when a_j != 0 (fixed columns never block); its breakpoint is
// t_j = d_j / a_j. The dual objective rises along t with slope |delta| at first; passing a
// boxed column's breakpoint (and flipping it to its other bound) lowers the slope by
// |a_j| (u_j - l_j). The test passes breakpoints in order while the slope stays positive,
// flipping those columns; at the first breakpoint it cannot pass, Harris's first pass finds
// the largest step t_max = min (d_j + sgn(a_j) tol) / a_j over the columns from there on
// (each reduced cost may end up to tol on the wrong side), the second pass takes the one of
// largest |a_j| whose breakpoint is at most t_max. Entries below the pivot tolerance never
// block; it is relative to the largest |alpha_pj| when that is below 1 (an unscaled row of
// small entries), absolute otherwise. No breakpoint left while the slope is positive is a dual ray:
// the primal is infeasible.
//
// Only the breakpoints up to a bound B are ordered (in a heap): the first pass finds B = min
// (d_j + sgn(a_j) tol) / a_j over all blocking columns, Harris's bound when nothing is flipped,
// beyond which no breakpoint is looked at unless flips pass it. Breakpoints in ratio order up to
// any B are a prefix of them all, so the result is that of ordering them all; when the flips
// pass B, all the rest come in at once, and when the second pass reaches past B, those up to
// its bound.
#pragma once

#include <vector>

#include "model/devex_pricing.h"
#include "model/hvector.h"

namespace model {

struct DualRatioTolerances {
    double dual_feasibility = 1e-7;
    double pivot = 1e-7;
    // A slope left at most this after every breakpoint was passed is no ray: the row is then
    // within its bound but for the primal tolerance, and the last breakpoint enters.
    double slope = 0.0;
};

struct DualRatioResult {
    int entering = -1;       // -1: a dual ray
    double step = 0.0;       // t, the dual step (>= 0)
    std::vector<int> flips;  // boxed columns passed, to go to their other bound
    // The largest |a_j| of the blocking sign that was dropped below the pivot tolerance: a
    // ray with it above zero is doubtful.
    double largest_dropped = 0.0;
};

class DualRatioTest {
  public:
    // `row` is alpha_p over the num_col + num_row columns; it lists nonbasic columns only.
    void run(const HVector& row, double delta, const std::vector<Move>& move,
             const std::vector<double>& d, const std::vector<double>& lower,
             const std::vector<double>& upper, const DualRatioTolerances& tolerances,
             DualRatioResult& result);

  private:
    struct Candidate {
        int j;
        double a;      // sgn(delta) alpha_pj
        double ratio;  // d_j / a
    };
    // Moves the pending breakpoints with ratio <= bound (all of them with `all`) to the heap;
    // returns how many came.
    std::size_t admit(double bound, bool all);
    // Heap order: the smaller ratio first; of equal ratios (degenerate rows have many) the
    // larger column index, so logicals before structurals, whatever the order of the row.
    // (a function object, so that the heap's algorithms inline it)
    struct Later {
        bool operator()(const Candidate& x, const Candidate& y) const {
            return x.ratio > y.ratio || (x.ratio == y.ratio && x.j < y.j);
        }
    };
    Candidate pop();

    std::vector<Candidate> listed_;   // scratch of the first passes, never shrunk
    std::vector<Candidate> pending_;  // beyond the bound so far, unordered
    std::vector<Candidate> heap_;     // up to it, a min-heap on the ratio
};

}  // namespace model
