// Scaling of a model, internal to a solve: the engine runs on
//
//     A' = R A C,   c' = C c,   L' = C^-1 L,   U' = C^-1 U,   RL' = R RL,   RU' = R RU,
//
// with R = diag(row_scale) and C = diag(col_scale), and its point and duals map back as
//
//     x = C x',   activity = R^-1 activity',   y = R y',   d = C^-1 d'.
//
// Every factor is a power of two, so scaling and unscaling add no rounding. The factors come
// from geometric passes (each row, then each column, divided by the geometric mean of the
// largest and smallest magnitude in it) repeated while the ratio of the largest to the
// smallest magnitude of A' still falls by a tenth, then one equilibration pass that brings
// the largest magnitude of each column to [1, 2).
#pragma once

#include <vector>

#include "model/model.h"

namespace model {

struct Scaling {
    std::vector<double> col_scale;  // num_col
    std::vector<double> row_scale;  // num_row
    int geometric_passes = 0;
    double ratio_before = 1.0, ratio_after = 1.0;  // largest / smallest |a_ij|
};

Scaling computeScaling(const Model& m);
// The model the engine runs on.
Model scaleModel(const Model& m, const Scaling& s);

// The unscaling of a point and its duals, in place; vectors that are empty stay empty.
void unscalePoint(const Scaling& s, std::vector<double>& col_value,
                  std::vector<double>& row_activity, std::vector<double>& col_dual,
                  std::vector<double>& row_dual);

// Largest over smallest magnitude of the nonzeros of A (1 for an empty matrix).
double magnitudeRatio(const Model& m);

}  // namespace model
