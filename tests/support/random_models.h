// Small random models in general form for tests: every row type (L, G, E, ranged, free),
// every bound type (lower, upper only, boxed, fixed, free, minus infinity), an objective
// constant and both senses; and their MPS text, in free or fixed format.
#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/model.h"

namespace test_models {

inline model::Model RandomModel(std::mt19937_64& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const double inf = model::kInf;
    model::Model m;
    m.name = "RANDOM";
    m.sense = pick(0, 4) == 0 ? model::Sense::kMaximize : model::Sense::kMinimize;
    m.offset = pick(0, 3) == 0 ? pick(-5, 5) : 0;
    m.num_row = pick(1, 3);
    m.num_col = pick(1, 3);
    for (int i = 0; i < m.num_row; ++i) {
        m.row_names.push_back("R" + std::to_string(i + 1));
        double b = pick(-6, 8), lo = b, hi = b;
        switch (pick(0, 9)) {
            case 0:
            case 1:
            case 2:
                lo = -inf;
                break;
            case 3:
            case 4:
            case 5:
                hi = inf;
                break;
            case 6:
                lo = b - pick(0, 3);
                break;
            case 7:
                hi = b + pick(0, 3);
                break;
            case 8:
                if (pick(0, 2) == 0) lo = -inf, hi = inf;
                break;
            default:
                break;
        }
        m.row_lower.push_back(lo);
        m.row_upper.push_back(hi);
    }
    m.a_start.push_back(0);
    for (int j = 0; j < m.num_col; ++j) {
        // A name with a space tests the fixed format's columns.
        m.col_names.push_back(j == 1 ? "X 2" : "X" + std::to_string(j + 1));
        m.col_cost.push_back(pick(-4, 4));
        for (int i = 0; i < m.num_row; ++i)
            if (pick(0, 2) != 0) {
                double v = pick(-3, 4);
                if (v == 0) continue;
                m.a_index.push_back(i);
                m.a_value.push_back(v);
            }
        m.a_start.push_back(static_cast<int>(m.a_index.size()));
        double l = 0, u = inf;
        switch (pick(0, 6)) {
            case 0:
                u = pick(0, 6);
                break;
            case 1:
                l = pick(-4, 2), u = l + pick(0, 5);
                break;
            case 2:
                l = -inf;
                break;
            case 3:
                l = -inf, u = inf;
                break;
            case 4:
                l = -inf, u = pick(-3, 3);
                break;
            case 5:
                l = u = pick(-2, 3);
                break;
            default:
                break;
        }
        m.col_lower.push_back(l);
        m.col_upper.push_back(u);
    }
    return m;
}

inline std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Fixed format puts each field in its columns; free format separates them by blanks.
inline std::string MpsLine(bool fixed, const std::string& f1, const std::string& f2,
                           const std::string& f3 = "", const std::string& f4 = "",
                           const std::string& f5 = "", const std::string& f6 = "") {
    if (!fixed) {
        std::string s = " " + f1;
        for (const std::string* f : {&f2, &f3, &f4, &f5, &f6})
            if (!f->empty()) s += " " + *f;
        return s + "\n";
    }
    auto field = [](const std::string& s, std::size_t width) {
        std::string f = s;
        f.resize(std::max(width, s.size()), ' ');
        return f;
    };
    std::string s = " " + field(f1, 2) + " " + field(f2, 8) + "  " + field(f3, 8) + "  " +
                    field(f4, 12) + "   " + field(f5, 8) + "  " + f6;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s + "\n";
}

// Blanks in column names become '_': only the fixed format can hold a name with a blank.
inline void FreeFormatNames(model::Model& m) {
    for (std::string& name : m.col_names)
        for (char& c : name)
            if (c == ' ') c = '_';
}

// The model as an MPS file. Rows: E for equal sides, G for a lower side only, L otherwise
// (with a range for two sides); a free row is L with a right-hand side of 1e30 (infinite).
inline std::string WriteMps(const model::Model& m, bool fixed) {
    std::string s = "NAME          " + m.name + "\n";
    if (m.sense == model::Sense::kMaximize) s += "OBJSENSE\n    MAX\n";
    s += "ROWS\n" + MpsLine(fixed, "N", "COST");
    auto type = [&](int i) {
        double lo = m.row_lower[i], hi = m.row_upper[i];
        return lo == hi ? "E" : std::isfinite(lo) && !std::isfinite(hi) ? "G" : "L";
    };
    for (int i = 0; i < m.num_row; ++i) s += MpsLine(fixed, type(i), m.row_names[i]);
    s += "COLUMNS\n";
    for (int j = 0; j < m.num_col; ++j) {
        // Every column appears in COLUMNS, an empty one with its (zero) cost.
        if (m.col_cost[j] != 0 || m.a_start[j] == m.a_start[j + 1])
            s += MpsLine(fixed, "", m.col_names[j], "COST", Number(m.col_cost[j]));
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k)
            s +=
                MpsLine(fixed, "", m.col_names[j], m.row_names[m.a_index[k]], Number(m.a_value[k]));
    }
    s += "RHS\n";
    if (m.offset != 0) s += MpsLine(fixed, "", "RHS", "COST", Number(-m.offset));
    for (int i = 0; i < m.num_row; ++i) {
        double lo = m.row_lower[i], hi = m.row_upper[i];
        double b = std::string(type(i)) == "G" ? lo : std::isfinite(hi) ? hi : 1e30;
        if (b != 0) s += MpsLine(fixed, "", "RHS", m.row_names[i], Number(b));
    }
    s += "RANGES\n";
    for (int i = 0; i < m.num_row; ++i) {
        double lo = m.row_lower[i], hi = m.row_upper[i];
        if (lo != hi && std::isfinite(lo) && std::isfinite(hi))
            s += MpsLine(fixed, "", "RNG", m.row_names[i], Number(hi - lo));
    }
    s += "BOUNDS\n";
    for (int j = 0; j < m.num_col; ++j) {
        double l = m.col_lower[j], u = m.col_upper[j];
        const std::string& c = m.col_names[j];
        if (std::isfinite(l) && l == u) {
            s += MpsLine(fixed, "FX", "BND", c, Number(l));
            continue;
        }
        if (!std::isfinite(l) && !std::isfinite(u)) {
            s += MpsLine(fixed, "FR", "BND", c);
            continue;
        }
        if (!std::isfinite(l))
            s += MpsLine(fixed, "MI", "BND", c);
        else if (l != 0)
            s += MpsLine(fixed, "LO", "BND", c, Number(l));
        if (std::isfinite(u)) s += MpsLine(fixed, "UP", "BND", c, Number(u));
    }
    return s + "ENDATA\n";
}

}  // namespace test_models
