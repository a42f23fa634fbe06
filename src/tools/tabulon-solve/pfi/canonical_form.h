// The canonical-form route (--engine pfi): a model turned into the canonical form the
// product-form iteration works on: minimise c.y subject to A y = b, y >= 0, b >= 0, with a unit
// column for every row. Finite lower bounds are shifted out, fixed columns substituted, free
// columns split, columns bounded only above mirrored; each finite upper bound becomes a row
// with a slack, a row with two different finite sides becomes two rows, a free row none; rows
// are signed so that b >= 0; L rows get a slack, G rows a surplus, and every row without a +1
// unit column an artificial one. The map back gives the model's column values and objective.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lp/sparse_columns.h"
#include "model/model.h"

namespace pfi {

struct CanonicalForm {
    lp::SparseColumns A;
    std::vector<double> b;
    std::vector<double> cost;         // the model's costs (negated for a maximisation)
    std::vector<char> artificial;     // per canonical column
    std::vector<std::int32_t> basis;  // the unit column of each row
    std::int32_t artificials = 0;
    double offset = 0.0;  // objective of the model = sign * (cost . y + offset) + constant
    double sign = 1.0;    // -1 for a maximisation

    // How each model column is made of canonical columns: x = base + y[plus] - y[minus]
    // (absent parts are -1), or with mirror: x = base - y[plus].
    struct Map {
        double base = 0.0;
        std::int32_t plus = -1, minus = -1;
        bool mirror = false;
    };
    std::vector<Map> map;

    // Scale factors (powers of two) of the rows and columns; all 1 until Scale() runs. The
    // scaled form holds row_scale[i] * a_ij * col_scale[j], row_scale[i] * b_i and
    // col_scale[j] * c_j; a scaled point y' means y = col_scale * y'.
    std::vector<double> row_scale, col_scale;

    // Why the model has no feasible point before any iteration (empty when it may have one).
    std::string infeasible;

    // The model's column values for the canonical point y.
    std::vector<double> ModelValues(const std::vector<double>& y) const;
};

CanonicalForm MakeCanonical(const model::Model& model);

// Geometric-mean scaling of rows and columns, a few passes, every factor rounded to a power
// of two so that scaling adds no rounding. The unit columns of the starting basis stay
// exactly 1. Undo with Unscale.
void Scale(CanonicalForm& cf, int passes = 4);
// The unscaled canonical point of a scaled one.
std::vector<double> Unscale(const CanonicalForm& cf, const std::vector<double>& scaled_y);
// max |A y - b| / (1 + max |b|) in the unscaled form.
double RelativeResidual(const CanonicalForm& cf, const std::vector<double>& y);

}  // namespace pfi
