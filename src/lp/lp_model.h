// A linear programme as a model file states it: named rows (L, G, E) with right-hand sides
// and ranges, named columns with costs and bounds, an objective constant and sense.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace lp {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct LpModel {
    struct Entry {
        std::int32_t row;
        double value;
    };

    std::string name;
    std::string objective_name;
    bool maximize = false;
    // The objective is  sum cost[j] x[j] + objective_constant.
    double objective_constant = 0.0;

    std::vector<std::string> row_names;
    std::vector<char> row_type;  // 'L', 'G' or 'E'
    std::vector<double> rhs;
    std::vector<double> range;  // NaN: none
    std::vector<std::string> col_names;
    std::vector<double> cost;
    std::vector<std::vector<Entry>> columns;  // entries of each column, any row order
    std::vector<double> lower, upper;
    std::vector<char> integer;  // declared integer (the relaxation is solved)

    std::vector<std::string> warnings;

    std::int32_t rows() const { return std::int32_t(row_names.size()); }
    std::int32_t cols() const { return std::int32_t(col_names.size()); }
};

}  // namespace lp
