// Primal steepest-edge weights (Goldfarb and Reid).
//
// The edge along which nonbasic column j enters has the basic part -alpha_j = -B^-1 a_j and
// a 1 at j; its squared norm is  gamma_j = 1 + ||alpha_j||^2,  and pricing by d_j^2 / gamma_j
// picks the steepest edge. After a pivot with entering q, pivot row alpha_r, pivot alpha_rq
// and  w = B^-T alpha_q  (the basis before the change):
//     gamma_j := max(gamma_j - 2 (alpha_rj / alpha_rq) a_j'w + (alpha_rj / alpha_rq)^2 gamma_q,
//                    1 + (alpha_rj / alpha_rq)^2)                        for nonbasic j != q,
//     gamma_leaving := max(gamma_q / alpha_rq^2, 1 + 1 / alpha_rq^2),
// with gamma_q = 1 + ||alpha_q||^2 taken from the column itself. From the all-logical basis
// the weights are exact at once: gamma_j = 1 + ||a_j||^2.
#pragma once

#include <vector>

#include "model/hvector.h"

namespace model {

struct ColumnMatrix {
    int num_col = 0;
    const std::vector<int>* start = nullptr;
    const std::vector<int>* index = nullptr;
    const std::vector<double>* value = nullptr;
};

// The exact weights of the nonbasic columns for the all-logical basis.
void initialSteepestEdgeWeights(const ColumnMatrix& a, const std::vector<int>& position,
                                std::vector<double>& weight);

void updateSteepestEdgeWeights(int entering, int leaving, const HVector& row, const HVector& column,
                               const HVector& w, double pivot, const std::vector<int>& position,
                               const ColumnMatrix& a, std::vector<double>& weight);

}  // namespace model
