// The largest residuals of a point of the model, in the model as the file states it
// (unscaled), each relative to the size of what it is measured against:
//
//   primal:  bound violations      max(0, L_j - x_j, x_j - U_j) / (1 + |bound|)
//            row violations        max(0, RL_i - r_i, r_i - RU_i) / (1 + |side|)
//            activities            |(A x)_i - r_i| / (1 + max_k |a_ik x_k|)
//   dual:    the dual equation     |c_j - (A^T y)_j - d_j| / (1 + max(|c_j|, max_i |a_ij y_i|))
//            sign violations       with s = +1 (minimise) or -1 (maximise): a column above its
//                                  lower bound needs s d_j <= 0, one below its upper bound
//                                  s d_j >= 0; a row above its lower side s y_i <= 0, one below
//                                  its upper side s y_i >= 0; each violation / (1 + max |c|)
//   complementarity                for each column and row, the dual times the distance of
//                                  the value from the bound its sign points at (s d_j > 0 the
//                                  lower bound, s d_j < 0 the upper; a row's y_i alike), what
//                                  the objective would move by if that bound were met:
//                                  |d_j| |x_j - bound| / (1 + |c^T x|); a sign that points at
//                                  an infinite bound is a sign violation above and adds nothing
//                                  here
//
// where r is the reported row activity, y the row duals and d the reduced costs
// (d = c - A^T y in the model's sense).
#pragma once

#include <vector>

#include "model/model.h"

namespace model {

struct Residuals {
    double bound = 0.0, row = 0.0, activity = 0.0;  // primal parts
    double dual_equation = 0.0, dual_sign = 0.0;    // dual parts
    double complementarity = 0.0;
    double primal() const;
    double dual() const;
};

Residuals primalResiduals(const Model& m, const std::vector<double>& col_value,
                          const std::vector<double>& row_activity);
// Adds the dual parts and the complementarity to `r`.
void addDualResiduals(const Model& m, const std::vector<double>& col_value,
                      const std::vector<double>& row_activity, const std::vector<double>& row_dual,
                      const std::vector<double>& col_dual, Residuals& r);

}  // namespace model
