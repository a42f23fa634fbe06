// Column reductions: empty, fixed and dominated columns; implied free and slack columns
// go to presolve_substitute.cpp, duplicates to presolve_duplicates.cpp, dominance by the
// rows' dual bounds to presolve_dual.cpp.
#include <cmath>

#include "model/presolver.h"

namespace model {

void Presolver::examineCol(int j) {
    if (a_.col_count[j] == 0) {
        emptyColumn(j);
    } else if (lower_[j] == upper_[j]) {
        fixColumn(j, lower_[j]);
    } else if (!dominated(j) && !impliedFree(j) && a_.col_count[j] == 1) {
        slackColumn(j);
    }
}

bool Presolver::dominated(int j) {
    const double sc = m_.senseSign() * cost_[j];
    for (int direction : {-1, 1}) {  // -1: towards l_j, +1: towards u_j
        if (direction < 0 ? (sc < 0 || lower_[j] == -kInf) : (sc > 0 || upper_[j] == kInf))
            continue;
        bool relaxes = true;
        for (int e = a_.col_head[j]; e >= 0 && relaxes; e = a_.col_next[e]) {
            const int i = a_.row[e];
            // the activity moves by direction * a_ij
            const bool rises = (direction > 0) == (a_.value[e] > 0);
            relaxes = rises ? row_upper_[i] == kInf : row_lower_[i] == -kInf;
        }
        if (!relaxes) continue;
        fixColumn(j, direction < 0 ? lower_[j] : upper_[j]);
        return true;
    }
    return false;
}

void Presolver::emptyColumn(int j) {
    const double sc = m_.senseSign() * cost_[j];
    const double l = lower_[j], u = upper_[j];
    double v = 0.0;
    if (sc > 0) {
        if (l > -kInf)
            v = l;
        else
            out_.unbounded_col = j;
    } else if (sc < 0) {
        if (u < kInf)
            v = u;
        else
            out_.unbounded_col = j;
    } else {
        v = l > -kInf ? l : u < kInf ? u : 0.0;
    }
    if (v < l || v > u) v = l > -kInf ? l : u;  // an unbounded column still rests in its box
    fixColumn(j, v);
}

}  // namespace model
