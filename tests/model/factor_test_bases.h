// Random bases for the factor tests, and the dense reference solve they are checked against.
#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <utility>
#include <vector>

#include "model/factor.h"
#include "model/hvector.h"

namespace factor_test {

// A constraint matrix (column-wise) with a basis in it.
struct Problem {
    int m = 0;
    int n = 0;
    std::vector<int> a_start{0};
    std::vector<int> a_index;
    std::vector<double> a_value;
    std::vector<int> basic_index;

    int addColumn(const std::vector<std::pair<int, double>>& entries) {
        for (const auto& [i, v] : entries) {
            a_index.push_back(i);
            a_value.push_back(v);
        }
        a_start.push_back(static_cast<int>(a_index.size()));
        for (int& j : basic_index) {
            if (j >= n) ++j;  // the logicals come after the columns
        }
        return n++;
    }
    void setupFactor(model::Factor& factor) const {
        factor.setup(m, n, a_start.data(), a_index.data(), a_value.data());
    }
    // Column j of [A I] as a dense vector.
    std::vector<double> denseColumn(int j) const {
        std::vector<double> col(m, 0.0);
        if (j >= n) {
            col[j - n] = 1.0;
        } else {
            for (int k = a_start[j]; k < a_start[j + 1]; ++k) col[a_index[k]] += a_value[k];
        }
        return col;
    }
};

// How a random basis is made, in pivot order before its rows and columns are shuffled: the
// logicals, then columns with entries only above their diagonal (triangular), then a bump
// of `bump` columns with entries below the diagonal too, which only Markowitz can order.
struct Shape {
    int m;
    double logical_share;  // of the columns outside the bump
    int bump;              // size of the non-triangular block
    int per_column;        // off-diagonal entries per column
    int extra_columns;     // nonbasic structurals, candidates to enter
    unsigned seed;
};

inline void PrintTo(const Shape& s, std::ostream* out) {
    *out << "m " << s.m << " logicals " << s.logical_share << " bump " << s.bump << " per column "
         << s.per_column << " seed " << s.seed;
}

inline Problem RandomProblem(const Shape& s) {
    std::mt19937 rng(s.seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    Problem p;
    p.m = s.m;
    std::vector<int> row_of(s.m), position_of(s.m);
    for (int i = 0; i < s.m; ++i) row_of[i] = position_of[i] = i;
    std::shuffle(row_of.begin(), row_of.end(), rng);
    std::shuffle(position_of.begin(), position_of.end(), rng);
    const int bump_first = std::max(0, (s.m - s.bump) / 2);
    const int bump_last = bump_first + s.bump;  // one past
    std::vector<int> basic(s.m, -1);
    std::vector<char> is_logical(s.m, 0);
    for (int t = 0; t < s.m; ++t) {
        const bool in_bump = t >= bump_first && t < bump_last;
        if (!in_bump && unit(rng) < s.logical_share) {
            is_logical[t] = 1;
            continue;
        }
        std::vector<std::pair<int, double>> entries;
        // A diagonal large enough that the block-triangular matrix is safely nonsingular.
        const double diagonal = (unit(rng) < 0.5 ? -1.0 : 1.0) * (1.0 + 2.0 * unit(rng));
        entries.push_back({row_of[t], in_bump ? diagonal * s.per_column : diagonal});
        std::vector<char> used(s.m, 0);
        used[t] = 1;
        for (int e = 0; e < s.per_column; ++e) {
            int r;
            if (in_bump) {  // anywhere in the bump
                std::uniform_int_distribution<int> pick(bump_first, bump_last - 1);
                r = pick(rng);
            } else if (t > 0) {
                std::uniform_int_distribution<int> pick(0, t - 1);
                r = pick(rng);
            } else {
                break;
            }
            if (used[r]) continue;
            used[r] = 1;
            entries.push_back({row_of[r], value(rng)});
        }
        basic[t] = p.addColumn(entries);
    }
    std::uniform_int_distribution<int> any_row(0, s.m - 1);
    for (int e = 0; e < s.extra_columns; ++e) {
        std::vector<std::pair<int, double>> entries;
        std::vector<char> used(s.m, 0);
        for (int k = 0; k < 1 + s.per_column; ++k) {
            const int r = any_row(rng);
            if (used[r]) continue;
            used[r] = 1;
            entries.push_back({r, value(rng) * 3.0});
        }
        p.addColumn(entries);
    }
    p.basic_index.assign(s.m, -1);
    for (int t = 0; t < s.m; ++t) {
        p.basic_index[position_of[t]] = is_logical[t] ? p.n + row_of[t] : basic[t];
    }
    return p;
}

// The basis as a dense m x m matrix, row-major.
inline std::vector<double> DenseBasis(const Problem& p) {
    std::vector<double> b(static_cast<size_t>(p.m) * p.m, 0.0);
    for (int k = 0; k < p.m; ++k) {
        const std::vector<double> col = p.denseColumn(p.basic_index[k]);
        for (int i = 0; i < p.m; ++i) b[static_cast<size_t>(i) * p.m + k] = col[i];
    }
    return b;
}

// Solves B x = b (or B^T x = b) by Gaussian elimination with partial pivoting.
inline std::vector<double> DenseSolve(std::vector<double> a, int m, std::vector<double> b,
                                      bool transpose) {
    auto at = [&](int i, int j) -> double& {
        return transpose ? a[static_cast<size_t>(j) * m + i] : a[static_cast<size_t>(i) * m + j];
    };
    std::vector<int> perm(m);
    for (int i = 0; i < m; ++i) perm[i] = i;
    for (int k = 0; k < m; ++k) {
        int best = k;
        for (int i = k + 1; i < m; ++i) {
            if (std::fabs(at(perm[i], k)) > std::fabs(at(perm[best], k))) best = i;
        }
        std::swap(perm[k], perm[best]);
        const int r = perm[k];
        for (int i = k + 1; i < m; ++i) {
            const int ri = perm[i];
            const double l = at(ri, k) / at(r, k);
            if (l == 0.0) continue;
            for (int j = k; j < m; ++j) at(ri, j) -= l * at(r, j);
            b[ri] -= l * b[r];
        }
    }
    std::vector<double> x(m, 0.0);
    for (int k = m - 1; k >= 0; --k) {
        const int r = perm[k];
        double v = b[r];
        for (int j = k + 1; j < m; ++j) v -= at(r, j) * x[j];
        x[k] = v / at(r, k);
    }
    return x;
}

// Largest difference relative to the largest entry of the reference (at least 1).
inline double RelativeError(const std::vector<double>& got, const std::vector<double>& want) {
    double diff = 0.0, scale = 1.0;
    for (size_t i = 0; i < want.size(); ++i) {
        diff = std::max(diff, std::fabs(got[i] - want[i]));
        scale = std::max(scale, std::fabs(want[i]));
    }
    return diff / scale;
}

// A vector with `nonzeros` random entries (all of them when nonzeros >= m).
inline model::HVector RandomVector(int m, int nonzeros, std::mt19937& rng) {
    model::HVector v;
    v.setup(m);
    std::uniform_real_distribution<double> value(-2.0, 2.0);
    std::uniform_int_distribution<int> any(0, m - 1);
    const int target = std::min(nonzeros, m);
    for (int k = 0; k < target * 2 && v.count < target; ++k) {
        const int i = nonzeros >= m ? v.count : any(rng);
        if (v.array[i] != 0.0) continue;
        v.array[i] = value(rng);
        v.index[v.count++] = i;
    }
    return v;
}

inline std::vector<double> Dense(const model::HVector& v) {
    return v.array;
}

// Solves v in place by the factor (FTRAN, or BTRAN with `transpose`, at the expected
// `density`) and gives the relative error against the dense solve with the basis `dense`.
inline double SolveError(model::Factor& factor, const std::vector<double>& dense, int m,
                         model::HVector& v, bool transpose, double density) {
    const std::vector<double> want = DenseSolve(dense, m, Dense(v), transpose);
    if (transpose) {
        factor.btran(v, density);
    } else {
        factor.ftran(v, density);
    }
    return RelativeError(v.array, want);
}

// The listed entries are exactly the nonzeros, each once.
inline bool IndexConsistent(const model::HVector& v) {
    std::vector<char> listed(v.size, 0);
    for (int k = 0; k < v.count; ++k) {
        const int i = v.index[k];
        if (i < 0 || i >= v.size || listed[i] || v.array[i] == 0.0) return false;
        listed[i] = 1;
    }
    for (int i = 0; i < v.size; ++i) {
        if (!listed[i] && v.array[i] != 0.0) return false;
    }
    return true;
}

}  // namespace factor_test
