// FTRAN and BTRAN, each as stages on a vector in row space (L, the row etas, U and their
// transposes), each stage either hypersparse or the ordinary loop over the pivots.
#include <algorithm>
#include <cmath>

#include "model/factor.h"

namespace model {

namespace {
// Hypersparse solves are tried when the result is expected below this density, and kept
// while the vector stays below it.
constexpr double kHyperDensity = 0.10;

// U by columns (FTRAN) or by rows (BTRAN): the diagonal and the off-diagonal entries of each
// pivot.
struct Triangle {
    const double* diag;
    const int* start;
    const int* count;
    const int* index;
    const double* value;
};

// The step of pivot r: x_r /= u_rr, then x_i -= u_ir x_r over its entries.
inline void eliminate(double* x, int r, const Triangle& u, long long& work) {
    const double xr = x[r] /= u.diag[r];
    const int end = u.start[r] + u.count[r];
    work += u.count[r];
    for (int e = u.start[r]; e < end; ++e) x[u.index[e]] -= u.value[e] * xr;
}

// The same in the ordinary loop, which lists the result as it goes: values too small to
// matter, before or after the division, become zeros.
inline void eliminateListed(double* x, int r, const Triangle& u, long long& work, int* listed,
                            int& num_listed) {
    if (std::fabs(x[r]) < kTinyValue) {
        x[r] = 0.0;
        return;
    }
    eliminate(x, r, u, work);
    if (std::fabs(x[r]) >= kTinyValue) {
        listed[num_listed++] = r;
    } else {
        x[r] = 0.0;
    }
}
}  // namespace

bool Factor::sparseEnough(const HVector& v) const {
    return v.count < kHyperDensity * m_;
}

int Factor::findReach(const HVector& v, const int* start, const int* count, const int* index) {
    // Depth-first search from each listed entry; nodes are written in post-order from the
    // back of reach_, so reach_[top .. m) ends up in topological order.
    int top = m_;
    long long edges = 0;
    for (int root_at = 0; root_at < v.count; ++root_at) {
        const int root = v.index[root_at];
        if (mark_[root]) continue;
        mark_[root] = 1;
        int depth = 0;
        stack_[0] = root;
        stack_edge_[0] = start[root];
        while (depth >= 0) {
            const int node = stack_[depth];
            const int end = start[node] + count[node];
            int& edge = stack_edge_[depth];
            while (edge < end && mark_[index[edge]]) ++edge;
            if (edge < end) {
                const int child = index[edge++];
                mark_[child] = 1;
                ++depth;
                stack_[depth] = child;
                stack_edge_[depth] = start[child];
            } else {
                reach_[--top] = node;
                edges += count[node];
                --depth;
            }
        }
    }
    const int size = m_ - top;
    solve_work_ += static_cast<double>(edges) + 2.0 * size;
    std::copy(reach_.begin() + top, reach_.end(), reach_.begin());
    for (int k = 0; k < size; ++k) mark_[reach_[k]] = 0;
    return size;
}

// Keeps the entries of the reach that are nonzero as the vector's index.
static void keepReach(HVector& v, const std::vector<int>& reach, int size) {
    v.count = 0;
    for (int k = 0; k < size; ++k) {
        const int i = reach[k];
        if (std::fabs(v.array[i]) >= kTinyValue) {
            v.index[v.count++] = i;
        } else {
            v.array[i] = 0.0;
        }
    }
}

void Factor::solveL(HVector& v, bool hyper) {
    double* x = v.array.data();
    long long work = 0;
    const int* start = lc_start_.data();
    const int* count = lc_count_.data();
    const int* index = lc_index_.data();
    const double* value = lc_value_.data();
    if (hyper) {
        const int size = findReach(v, start, count, index);
        for (int k = 0; k < size; ++k) {
            const int p = reach_[k];
            const double xp = x[p];
            if (std::fabs(xp) < kTinyValue) continue;
            const int end = start[p] + count[p];
            work += count[p];
            for (int e = start[p]; e < end; ++e) x[index[e]] -= value[e] * xp;
        }
        keepReach(v, reach_, size);
        solve_work_ += static_cast<double>(work);
        return;
    }
    const int sparse_end = ld_pivots_ > 0 ? ld_eta_begin_ : static_cast<int>(l_rows_.size());
    for (int t = 0; t < sparse_end; ++t) {
        const int p = l_rows_[t];
        const double xp = x[p];
        if (std::fabs(xp) < kTinyValue) continue;
        const int end = start[p] + count[p];
        work += count[p];
        for (int e = start[p]; e < end; ++e) x[index[e]] -= value[e] * xp;
    }
    if (ld_pivots_ > 0) solveLDense(x, work);
    solve_work_ += static_cast<double>(work) + static_cast<double>(l_rows_.size());
}

// The block's etas in pivot order, as the sparse loop takes them: the same operations on
// each entry in the same order (the multipliers it dropped are zeros here).
void Factor::solveLDense(double* x, long long& work) {
    const int slots = static_cast<int>(ld_rows_.size());
    const int* rows = ld_rows_.data();
    double* xd = ld_x_.data();
    for (int s = 0; s < slots; ++s) xd[s] = x[rows[s]];
    for (int t = 0; t < ld_pivots_; ++t) {
        const double xp = xd[t];
        if (std::fabs(xp) < kTinyValue) continue;
        work += lc_count_[rows[t]];
        const double* column = ld_col_.data() + static_cast<size_t>(t) * slots;
        for (int s = t + 1; s < slots; ++s) xd[s] -= column[s] * xp;
    }
    for (int s = 0; s < slots; ++s) x[rows[s]] = xd[s];
}

// The block's columns in reverse pivot order, as the sparse loop takes them: each to the
// earlier pivots of the block and, through its list, to rows outside it. Returns the new
// count listed.
int Factor::solveUDense(double* x, int* listed, int num_listed, long long& work) {
    const int pivots = ld_pivots_;
    const int* rows = ld_rows_.data();
    const int* order = u_order_.data() + ld_order_begin_;
    const double* diag = u_diag_.data();
    double* xd = ld_x_.data();
    for (int s = 0; s < pivots; ++s) xd[s] = x[rows[s]];
    for (int t = pivots - 1; t >= 0; --t) {
        if (order[t] < 0) continue;  // replaced: its new column came earlier
        const int r = rows[t];
        if (std::fabs(xd[t]) < kTinyValue) {
            xd[t] = 0.0;
            continue;
        }
        const double xr = xd[t] /= diag[r];
        work += uc_count_[r];
        const int end = ucs_start_[t] + ucs_count_[t];
        for (int e = ucs_start_[t]; e < end; ++e) x[ucs_index_[e]] -= ucs_value_[e] * xr;
        const double* column = ud_.data() + static_cast<size_t>(t) * pivots;
        for (int s = 0; s < t; ++s) xd[s] -= column[s] * xr;
        if (std::fabs(xd[t]) >= kTinyValue) {
            listed[num_listed++] = r;
        } else {
            xd[t] = 0.0;
        }
    }
    for (int s = 0; s < pivots; ++s) x[rows[s]] = xd[s];
    return num_listed;
}

// The block's rows in reverse pivot order, each to the earlier pivots of the block and,
// through its row list, to the pivots before the block. Returns the new count listed.
int Factor::solveLTransposeDense(double* x, int* listed, int num_listed, long long& work) {
    const int slots = static_cast<int>(ld_rows_.size());
    const int pivots = ld_pivots_;
    const int* rows = ld_rows_.data();
    double* xd = ld_x_.data();
    for (int s = 0; s < slots; ++s) xd[s] = x[rows[s]];
    for (int t = pivots - 1; t >= 0; --t) {
        const int i = rows[t];
        const double xi = xd[t];
        if (std::fabs(xi) < kTinyValue) {
            xd[t] = 0.0;
            continue;
        }
        work += lr_count_[i];
        const int end = lr_start_[i] + lr_sparse_count_[i];
        for (int e = lr_start_[i]; e < end; ++e) x[lr_index_[e]] -= lr_value_[e] * xi;
        const double* row = ld_row_.data() + static_cast<size_t>(t) * pivots;
        for (int p = 0; p < t; ++p) xd[p] -= row[p] * xi;
        listed[num_listed++] = i;
    }
    for (int s = 0; s < slots; ++s) x[rows[s]] = xd[s];
    return num_listed;
}

void Factor::solveR(HVector& v, bool hyper) {
    double* x = v.array.data();
    if (hyper) {
        for (int k = 0; k < v.count; ++k) mark_[v.index[k]] = 1;
    }
    const int num_eta = static_cast<int>(re_row_.size());
    const int* start = re_start_.data();
    const int* index = re_index_.data();
    const double* value = re_value_.data();
    for (int e = 0; e < num_eta; ++e) {
        const int r = re_row_[e];
        double sum = x[r];
        for (int k = start[e]; k < start[e + 1]; ++k) sum -= value[k] * x[index[k]];
        x[r] = sum;
        if (hyper && sum != 0.0 && !mark_[r]) {
            mark_[r] = 1;
            v.index[v.count++] = r;
        }
    }
    solve_work_ += static_cast<double>(num_eta) + static_cast<double>(re_index_.size());
    if (!hyper) return;
    for (int k = 0; k < v.count; ++k) mark_[v.index[k]] = 0;
    v.tidy();
}

void Factor::solveU(HVector& v, bool hyper) {
    double* x = v.array.data();
    long long work = 0;
    const Triangle u{u_diag_.data(), uc_start_.data(), uc_count_.data(), uc_index_.data(),
                     uc_value_.data()};
    if (hyper) {
        const int size = findReach(v, u.start, u.count, u.index);
        for (int k = 0; k < size; ++k) {
            const int r = reach_[k];
            if (std::fabs(x[r]) >= kTinyValue) eliminate(x, r, u, work);
        }
        keepReach(v, reach_, size);
        solve_work_ += static_cast<double>(work);
        return;
    }
    v.count = 0;
    int* listed = v.index.data();
    int num_listed = 0;
    const int* order = u_order_.data();
    // with a dense block: the columns after its pivots, the block, then those before it
    const int block_end = ld_pivots_ > 0 ? ld_order_begin_ + ld_pivots_ : 0;
    int t = static_cast<int>(u_order_.size()) - 1;
    for (int pass = 0; pass < 2; ++pass) {
        const int stop = pass == 0 ? block_end : 0;
        for (; t >= stop; --t) {
            const int r = order[t];
            if (r >= 0) eliminateListed(x, r, u, work, listed, num_listed);
        }
        if (pass == 0 && ld_pivots_ > 0) {
            num_listed = solveUDense(x, listed, num_listed, work);
            t = ld_order_begin_ - 1;
        }
    }
    v.count = num_listed;
    solve_work_ += static_cast<double>(work) + m_;
}

void Factor::solveUTranspose(HVector& v, bool hyper) {
    double* x = v.array.data();
    long long work = 0;
    const Triangle u{u_diag_.data(), ur_start_.data(), ur_count_.data(), ur_index_.data(),
                     ur_value_.data()};
    if (hyper) {
        const int size = findReach(v, u.start, u.count, u.index);
        for (int k = 0; k < size; ++k) {
            const int r = reach_[k];
            if (std::fabs(x[r]) >= kTinyValue) eliminate(x, r, u, work);
        }
        keepReach(v, reach_, size);
        solve_work_ += static_cast<double>(work);
        return;
    }
    int* listed = v.index.data();
    int num_listed = 0;
    for (int r : u_order_)
        if (r >= 0) eliminateListed(x, r, u, work, listed, num_listed);
    v.count = num_listed;
    solve_work_ += static_cast<double>(work) + m_;
}

void Factor::solveRTranspose(HVector& v, bool hyper) {
    double* x = v.array.data();
    if (hyper) {
        for (int k = 0; k < v.count; ++k) mark_[v.index[k]] = 1;
    }
    const int* start = re_start_.data();
    const int* index = re_index_.data();
    const double* value = re_value_.data();
    const int num_eta = static_cast<int>(re_row_.size());
    for (int e = num_eta - 1; e >= 0; --e) {
        const double xr = x[re_row_[e]];
        if (xr == 0.0) continue;
        for (int k = start[e]; k < start[e + 1]; ++k) {
            const int i = index[k];
            x[i] -= value[k] * xr;
            if (hyper && !mark_[i]) {
                mark_[i] = 1;
                v.index[v.count++] = i;
            }
        }
    }
    solve_work_ += static_cast<double>(num_eta) + static_cast<double>(re_index_.size());
    if (!hyper) return;
    for (int k = 0; k < v.count; ++k) mark_[v.index[k]] = 0;
    v.tidy();
}

void Factor::solveLTranspose(HVector& v, bool hyper) {
    double* x = v.array.data();
    long long work = 0;
    const int* start = lr_start_.data();
    const int* count = lr_count_.data();
    const int* index = lr_index_.data();
    const double* value = lr_value_.data();
    if (hyper) {
        const int size = findReach(v, start, count, index);
        for (int k = 0; k < size; ++k) {
            const int i = reach_[k];
            const double xi = x[i];
            if (std::fabs(xi) < kTinyValue) continue;
            const int end = start[i] + count[i];
            work += count[i];
            for (int e = start[i]; e < end; ++e) x[index[e]] -= value[e] * xi;
        }
        keepReach(v, reach_, size);
        solve_work_ += static_cast<double>(work);
        return;
    }
    int* listed = v.index.data();
    int num_listed = 0;
    const int* order = pivot_rows_.data();
    // with a dense block: the rows after its pivots, the block, then the rows before it
    const int block_end = ld_pivots_ > 0 ? ld_order_begin_ + ld_pivots_ : 0;
    int t = m_ - 1;
    for (int pass = 0; pass < 2; ++pass) {
        const int stop = pass == 0 ? block_end : 0;
        for (; t >= stop; --t) {
            const int i = order[t];
            const double xi = x[i];
            if (std::fabs(xi) < kTinyValue) {
                x[i] = 0.0;
                continue;
            }
            const int end = start[i] + count[i];
            work += count[i];
            for (int e = start[i]; e < end; ++e) x[index[e]] -= value[e] * xi;
            listed[num_listed++] = i;
        }
        if (pass == 0 && ld_pivots_ > 0) {
            num_listed = solveLTransposeDense(x, listed, num_listed, work);
            t = ld_order_begin_ - 1;
        }
    }
    v.count = num_listed;
    solve_work_ += static_cast<double>(work) + m_;
}

// Row r's value goes to position k(r) (and back), through the work vector: proportional to
// the count, as the index is valid here.
void Factor::permute(HVector& v, const std::vector<int>& to) {
    double* w = permute_work_.array.data();
    for (int k = 0; k < v.count; ++k) {
        const int from = v.index[k];
        const int target = to[from];
        w[target] = v.array[from];
        v.array[from] = 0.0;
        v.index[k] = target;
    }
    for (int k = 0; k < v.count; ++k) {
        const int target = v.index[k];
        v.array[target] = w[target];
        w[target] = 0.0;
    }
}

// Each stage is hypersparse when the caller expects a sparse result and the vector is
// sparse still; the ordinary loops of U, U^T and L^T list the result as they go.
void Factor::ftranRows(HVector& rhs, double expected_density, bool keep_spike) {
    const bool try_hyper = expected_density < kHyperDensity;
    bool valid = try_hyper && sparseEnough(rhs);
    solveL(rhs, valid);
    solveR(rhs, valid);
    if (keep_spike) {
        if (!valid) rhs.rebuildIndex();
        valid = true;
        spike_.copyFrom(rhs);
        spike_valid_ = true;
    }
    solveU(rhs, try_hyper && valid && sparseEnough(rhs));
    permute(rhs, position_of_row_);
}

void Factor::ftran(HVector& rhs, double expected_density) {
    ftranRows(rhs, expected_density, false);
}

void Factor::ftranForUpdate(HVector& column, double expected_density) {
    ftranRows(column, expected_density, true);
}

void Factor::btran(HVector& rhs, double expected_density) {
    const bool try_hyper = expected_density < kHyperDensity;
    // For a unit vector e_p the first stage gives U^{-T} e_r, r = r(p): the z of the row eta
    // should p leave next, which `update` takes instead of solving for it again when it
    // would have solved the same way (so that z is the same to the last bit).
    const int unit_row =
        rhs.count == 1 && rhs.array[rhs.index[0]] == 1.0 ? row_of_position_[rhs.index[0]] : -1;
    permute(rhs, row_of_position_);
    const bool hyper = try_hyper && sparseEnough(rhs);
    solveUTranspose(rhs, hyper);
    if (unit_row >= 0) {
        row_eta_z_.copyFrom(rhs);
        row_eta_z_row_ = unit_row;
        row_eta_z_hyper_ = hyper;
    }
    solveRTranspose(rhs, true);
    solveLTranspose(rhs, try_hyper && sparseEnough(rhs));
}

}  // namespace model
