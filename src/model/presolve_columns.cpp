// Column reductions: empty, fixed and dominated columns, free (and implied free) column
// singletons, doubleton equations with a column singleton.
#include <algorithm>
#include <cmath>

#include "model/presolver.h"

namespace model {

namespace {

// A pivot on an entry this much smaller than the largest of its row would magnify rounding
// in the costs of the other columns.
constexpr double kSingletonPivotRatio = 0.01;

}  // namespace

void Presolver::examineCol(int j) {
    if (col_count_[j] == 0) {
        emptyColumn(j);
    } else if (lower_[j] == upper_[j]) {
        fixColumn(j, lower_[j]);
    } else if (col_count_[j] == 1 && freeSingleton(j)) {
        return;
    } else {
        dominated(j);
    }
}

bool Presolver::dominated(int j) {
    const double sc = m_.senseSign() * cost_[j];
    for (int direction : {-1, 1}) {  // -1: towards l_j, +1: towards u_j
        if (direction < 0 ? (sc < 0 || lower_[j] == -kInf) : (sc > 0 || upper_[j] == kInf))
            continue;
        bool relaxes = true;
        for (int k = m_.a_start[j]; k < m_.a_start[j + 1] && relaxes; ++k) {
            const int i = m_.a_index[k];
            if (!row_on_[i] || m_.a_value[k] == 0.0) continue;
            // the activity moves by direction * a_ij
            const bool rises = (direction > 0) == (m_.a_value[k] > 0);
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

bool Presolver::freeSingleton(int j) {
    int i = -1;
    double a = 0.0;
    for (int k = m_.a_start[j]; k < m_.a_start[j + 1]; ++k)
        if (row_on_[m_.a_index[k]] && m_.a_value[k] != 0.0) {
            i = m_.a_index[k];
            a = m_.a_value[k];
            break;
        }
    if (i < 0 || row_lower_[i] != row_upper_[i]) return false;
    const double b = row_lower_[i];
    double rmin = 0.0, rmax = 0.0, largest = 0.0;
    for (int p = r_start_[i]; p < r_start_[i + 1]; ++p) {
        const int k = r_index_[p];
        if (!col_on_[k]) continue;
        const double v = r_value_[p];
        largest = std::max(largest, std::fabs(v));
        if (k == j) continue;
        rmin += v > 0 ? v * lower_[k] : v * upper_[k];
        rmax += v > 0 ? v * upper_[k] : v * lower_[k];
    }
    if (std::fabs(a) < kSingletonPivotRatio * largest) return false;
    // x_j = (b - r'x) / a over the box of the others
    const double implied_lower = a > 0 ? (b - rmax) / a : (b - rmin) / a;
    const double implied_upper = a > 0 ? (b - rmin) / a : (b - rmax) / a;
    const double l = lower_[j], u = upper_[j];
    const bool lower_free = l == -kInf || implied_lower >= l - 1e-12 * (1.0 + std::fabs(l));
    const bool upper_free = u == kInf || implied_upper <= u + 1e-12 * (1.0 + std::fabs(u));
    if (!lower_free || !upper_free) {
        if (!options_.doubleton || row_count_[i] != 2) return false;
        for (int p = r_start_[i]; p < r_start_[i + 1]; ++p)
            if (col_on_[r_index_[p]] && r_index_[p] != j) {
                doubleton(i, j, a, r_index_[p], r_value_[p]);
                return true;
            }
        return false;
    }

    Reduction r{ReductionKind::kFreeSingleton, i, j, a};
    r.value = b;
    r.cost = cost_[j];
    r.first = static_cast<int>(out_.list_index.size());
    for (int p = r_start_[i]; p < r_start_[i + 1]; ++p) {
        const int k = r_index_[p];
        if (!col_on_[k] || k == j) continue;
        out_.list_index.push_back(k);
        out_.list_value.push_back(r_value_[p]);
    }
    r.count = static_cast<int>(out_.list_index.size()) - r.first;
    out_.stack.push_back(r);
    if (r.cost != 0.0) {
        offset_ += r.cost * b / a;
        for (int q = r.first; q < r.first + r.count; ++q) {
            const int k = out_.list_index[q];
            cost_[k] -= r.cost * out_.list_value[q] / a;
            queueCol(k);
        }
    }
    removeRow(i);
    removeCol(j);
    return true;
}

// x_k = (b - a x_j) / a_k over the box of x_j bounds x_k.
void Presolver::doubleton(int i, int j, double a, int k, double a_k) {
    const double b = row_lower_[i];
    const double e1 = (b - a * lower_[j]) / a_k, e2 = (b - a * upper_[j]) / a_k;
    const double from_lower = std::min(e1, e2), from_upper = std::max(e1, e2);
    double lower = lower_[k], upper = upper_[k];
    const bool tighter_lower = from_lower > lower + presolveTolerance(from_lower);
    const bool tighter_upper = from_upper < upper - presolveTolerance(from_upper);
    if (tighter_lower) lower = from_lower;
    if (tighter_upper) upper = from_upper;
    if (lower > upper) {
        if (lower - upper > presolveTolerance(std::max(std::fabs(lower), std::fabs(upper)))) {
            infeasible("row " + rowName(i) + " and the bounds of column " + colName(j) +
                       " put column " + colName(k) + " outside its bounds");
            return;
        }
        if (tighter_lower)
            lower = upper;
        else
            upper = lower;
    }
    Reduction r{ReductionKind::kDoubleton, i, j, a};
    r.value = b;
    r.cost = cost_[j];
    r.old_lower = lower_[k];
    r.old_upper = upper_[k];
    r.new_lower = lower;
    r.new_upper = upper;
    r.first = static_cast<int>(out_.list_index.size());
    r.count = 1;
    out_.list_index.push_back(k);
    out_.list_value.push_back(a_k);
    out_.stack.push_back(r);
    if (r.cost != 0.0) {
        offset_ += r.cost * b / a;
        cost_[k] -= r.cost * a_k / a;
    }
    removeRow(i);
    removeCol(j);
    setBounds(k, lower, upper);
}

}  // namespace model
