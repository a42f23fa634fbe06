// A linear programme as the model file states it:
//
//     minimise (or maximise)  c^T x + offset
//     subject to              RL <= A x <= RU,   L <= x <= U,
//
// with infinite bounds as +-kInf. A row with RL = RU is an equation, one with both sides
// finite a range; a column with L = U is fixed, one with both bounds infinite free. No extra
// rows or columns stand for bounds or ranges: the engine gives each row one logical column.
// A is stored column-wise, flat: the entries of column j are a_index/a_value[a_start[j] ..
// a_start[j + 1]).
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace model {

constexpr double kInf = std::numeric_limits<double>::infinity();

enum class Sense { kMinimize = 1, kMaximize = -1 };

struct Model {
    std::string name;
    int num_row = 0, num_col = 0;
    Sense sense = Sense::kMinimize;
    double offset = 0.0;                                 // objective constant
    std::vector<double> col_cost, col_lower, col_upper;  // num_col
    std::vector<double> row_lower, row_upper;            // num_row
    std::vector<int> a_start;                            // num_col + 1
    std::vector<int> a_index;                            // row of each entry
    std::vector<double> a_value;
    std::vector<std::string> col_names, row_names;

    int numNonzeros() const { return a_start.empty() ? 0 : a_start.back(); }
    // +1 for a minimisation, -1 for a maximisation: sign * objective is minimised.
    double senseSign() const { return static_cast<double>(static_cast<int>(sense)); }
};

// What is inconsistent in the model's arrays (sizes, starts, row indices, non-finite values,
// a lower bound of +infinity), or an empty string when nothing is. A lower bound above its
// upper bound is consistent: the model has no feasible point.
std::string validate(const Model& m);

// c^T x + offset.
double objectiveValue(const Model& m, const std::vector<double>& x);

// The row activities A x.
std::vector<double> rowActivities(const Model& m, const std::vector<double>& x);

}  // namespace model
