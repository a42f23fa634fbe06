// The independent check for small models: the best vertex of { x : rows, bounds } within a
// box, by solving every choice of n active constraints densely. A box of twice the size that
// moves the optimum means the model is unbounded.
#pragma once

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "model/model.h"

namespace test_models {

struct Truth {
    bool feasible = false;
    bool unbounded = false;
    double objective = 0.0;
};

namespace detail {

struct Constraint {
    std::vector<double> a;
    double b;
    int kind;  // 0: a.x = b, 1: a.x <= b, -1: a.x >= b
};

inline bool SolveDense(std::vector<std::vector<double>> M, std::vector<double> r,
                       std::vector<double>& x) {
    const std::size_t n = r.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t i = c + 1; i < n; ++i)
            if (std::fabs(M[i][c]) > std::fabs(M[p][c])) p = i;
        if (std::fabs(M[p][c]) < 1e-9) return false;
        std::swap(M[p], M[c]);
        std::swap(r[p], r[c]);
        for (std::size_t i = 0; i < n; ++i) {
            if (i == c) continue;
            double f = M[i][c] / M[c][c];
            for (std::size_t k = c; k < n; ++k) M[i][k] -= f * M[c][k];
            r[i] -= f * r[c];
        }
    }
    x.resize(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = r[i] / M[i][i];
    return true;
}

inline Truth EnumerateInBox(const model::Model& m, double box) {
    const int n = m.num_col;
    std::vector<Constraint> cons;
    for (int i = 0; i < m.num_row; ++i) {
        std::vector<double> a(n, 0.0);
        for (int j = 0; j < n; ++j)
            for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k)
                if (m.a_index[k] == i) a[j] += m.a_value[k];
        double lo = m.row_lower[i], hi = m.row_upper[i];
        if (lo == hi) {
            cons.push_back({a, lo, 0});
            continue;
        }
        if (std::isfinite(lo)) cons.push_back({a, lo, -1});
        if (std::isfinite(hi)) cons.push_back({a, hi, 1});
    }
    for (int j = 0; j < n; ++j) {
        std::vector<double> a(n, 0.0);
        a[j] = 1.0;
        cons.push_back({a, std::isfinite(m.col_lower[j]) ? m.col_lower[j] : -box, -1});
        cons.push_back({a, std::isfinite(m.col_upper[j]) ? m.col_upper[j] : box, 1});
    }
    Truth best;
    double best_value = 0.0;
    std::vector<int> pick(n);
    // Every choice of n constraints made active.
    std::function<void(int, int)> choose = [&](int k, int from) {
        if (k == n) {
            std::vector<std::vector<double>> M;
            std::vector<double> r, x;
            for (int c : pick) {
                M.push_back(cons[c].a);
                r.push_back(cons[c].b);
            }
            if (!SolveDense(M, r, x)) return;
            for (const Constraint& c : cons) {
                double s = 0.0;
                for (int j = 0; j < n; ++j) s += c.a[j] * x[j];
                double tol = 1e-7 * (1 + std::fabs(c.b));
                if ((c.kind == 0 && std::fabs(s - c.b) > tol) || (c.kind == 1 && s > c.b + tol) ||
                    (c.kind == -1 && s < c.b - tol))
                    return;
            }
            double v = model::objectiveValue(m, x);
            double cmp = m.senseSign() * v;
            if (!best.feasible || cmp < best_value - 1e-9) {
                best.feasible = true;
                best_value = cmp;
                best.objective = v;
            }
            return;
        }
        for (int c = from; c < int(cons.size()); ++c) {
            pick[k] = c;
            choose(k + 1, c + 1);
        }
    };
    choose(0, 0);
    return best;
}

}  // namespace detail

inline Truth Enumerate(const model::Model& m) {
    Truth small = detail::EnumerateInBox(m, 1e4), large = detail::EnumerateInBox(m, 2e4);
    small.unbounded = small.feasible && std::fabs(small.objective - large.objective) > 1e-6;
    return small;
}

}  // namespace test_models
