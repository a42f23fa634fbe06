// FTRAN with one step of iterative refinement, for the fresh solves after a build.
#include <algorithm>
#include <cmath>

#include "model/factor.h"

namespace model {

void Factor::ftranRefined(HVector& rhs) {
    const int m = m_;
    refine_rhs_.assign(rhs.array.begin(), rhs.array.end());
    ftran(rhs, 1.0);
    if (num_updates_ > 0) return;  // B is no longer the one loaded by the build

    // r = b - B x, B as the build loaded it, with the logicals that mended it.
    HVector& r = refine_work_;
    r.clear();
    double* residual = r.array.data();
    for (int i = 0; i < m; ++i) residual[i] = refine_rhs_[i];
    for (const FactorMend& mend : mends_)
        residual[mend.new_column - n_] -= rhs.array[mend.position];
    for (int k = 0; k < m; ++k) {
        const double xk = rhs.array[k];
        if (xk == 0.0 || mended_[k]) continue;
        for (int e = b_start_[k]; e < b_start_[k + 1]; ++e)
            residual[b_index_[e]] -= b_value_[e] * xk;
    }
    // The residual is scaled by a power of two to order one, so that the solve, which drops
    // entries below kTinyValue, keeps it; the scaling itself rounds nothing.
    double largest = 0.0;
    for (int i = 0; i < m; ++i) largest = std::max(largest, std::fabs(residual[i]));
    if (largest == 0.0 || !std::isfinite(largest)) return;
    int exponent = 0;
    std::frexp(largest, &exponent);
    for (int i = 0; i < m; ++i) residual[i] = std::ldexp(residual[i], -exponent);
    r.rebuildIndex(0.0);
    ftran(r, 1.0);
    for (int k = 0; k < r.count; ++k) {
        const int at = r.index[k];
        rhs.array[at] += std::ldexp(r.array[at], exponent);
    }
    r.clear();
    rhs.rebuildIndex();
}

}  // namespace model
