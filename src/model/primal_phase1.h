// Phase 1 of the primal simplex: the composite method, minimising the sum of the basic
// infeasibilities  sum_{x_i < l_i} (l_i - x_i) + sum_{x_i > u_i} (x_i - u_i)  from the
// current basis, without big-M and without artificial columns. Its cost vector is the
// gradient of that sum: -1 on a basic column below its lower bound, +1 above its upper,
// 0 elsewhere (nonbasic columns rest at bounds and are feasible). The costs change whenever
// a basic value crosses into its bounds; the ratio test (ratio_test.h) lets no feasible
// value leave them, so the sum never grows. Phase 1 ends feasible when no basic value is
// outside its bounds by more than the tolerance, or infeasible when no reduced cost is
// attractive while some are: the sum is then at its minimum, above zero.
#pragma once

namespace model {

inline double phase1Cost(double x, double lower, double upper, double tolerance) {
    if (x < lower - tolerance) return -1.0;
    if (x > upper + tolerance) return 1.0;
    return 0.0;
}

inline double infeasibilityOf(double x, double lower, double upper) {
    if (x < lower) return lower - x;
    if (x > upper) return x - upper;
    return 0.0;
}

}  // namespace model
