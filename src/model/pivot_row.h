// The pivot row of the simplex: alpha_r = rho' [A I] with rho = B^-T e_r (BTRAN).
//
// When rho is sparse the row is formed row-wise, alpha_r += rho_i a^i over the nonzeros of
// rho, from a row-wise copy of A: the work is the length of those rows. When rho is dense
// it is formed column-wise, one dot product per structural column. The logical of row i
// has alpha_r = rho_i. Basic columns are left out (their entries are never read, and the rows
// of a sparse rho are full of them).
#pragma once

#include <vector>

#include "model/hvector.h"

namespace model {

class PivotRow {
  public:
    // Above this density of rho the column-wise product is used.
    static constexpr double kRowWiseDensity = 0.1;

    // A is num_row x num_col, column-wise; the row-wise copy is made here.
    void setup(int num_row, int num_col, const std::vector<int>& a_start,
               const std::vector<int>& a_index, const std::vector<double>& a_value);

    // row := rho' [A I] over the nonbasic columns (position[j] < 0) of the num_col + num_row
    // (row must be set up to that size; it is cleared first). Basic columns are left at zero.
    void compute(const HVector& rho, const std::vector<int>& position, HVector& row) const;

  private:
    int num_row_ = 0;
    int num_col_ = 0;
    const std::vector<int>* a_start_ = nullptr;
    const std::vector<int>* a_index_ = nullptr;
    const std::vector<double>* a_value_ = nullptr;
    std::vector<int> ar_start_;
    std::vector<int> ar_index_;
    std::vector<double> ar_value_;
    mutable std::vector<unsigned char> listed_;  // scratch of compute, all zero between calls
};

}  // namespace model
