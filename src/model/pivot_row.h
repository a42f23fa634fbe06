// The pivot row of the simplex: alpha_r = rho' [A I] with rho = B^-T e_r (BTRAN).
//
// Row-wise, alpha_r += rho_i a^i over the nonzeros of rho, from a row-wise copy of A that
// keeps the entries of nonbasic columns first in each row (entries move across the boundary
// as columns enter and leave the basis): the work is the number of nonbasic entries in those
// rows. Column-wise, one dot product per nonbasic structural column, from a list of them: the
// work is their number of entries. The cheaper is taken, a row-wise entry counted as
// kRowWiseCost column-wise ones (it is scattered, not gathered). The logical of row i has
// alpha_r = rho_i. Basic columns are left out (their entries are never read).
#pragma once

#include <vector>

#include "model/hvector.h"

namespace model {

class PivotRow {
  public:
    static constexpr double kRowWiseCost = 2.0;
    // Nonbasic columns of at most this many entries on average are visited by length.
    static constexpr double kSortedLength = 8.0;

    // A is num_row x num_col, column-wise; the row-wise copy is made here.
    void setup(int num_row, int num_col, const std::vector<int>& a_start,
               const std::vector<int>& a_index, const std::vector<double>& a_value);

    // The basis anew: column j of the num_col + num_row is nonbasic when position[j] < 0.
    void setBasis(const std::vector<int>& position);
    // After a basis change: `entering` is basic now, `leaving` nonbasic.
    void update(int entering, int leaving);

    // row := rho' [A I] over the nonbasic columns (row must be set up to num_col + num_row; it
    // is cleared first). Basic columns are left at zero.
    void compute(const HVector& rho, const std::vector<int>& position, HVector& row) const;

    // Entries of the nonbasic structural columns.
    long long nonbasicEntries() const { return nonbasic_entries_; }

  private:
    void moveEntries(int j, bool to_nonbasic);

    int num_row_ = 0;
    int num_col_ = 0;
    const std::vector<int>* a_start_ = nullptr;
    const std::vector<int>* a_index_ = nullptr;
    const std::vector<double>* a_value_ = nullptr;
    // row-wise copy: row i in [ar_start_[i], ar_start_[i + 1]), nonbasic up to ar_nonbasic_end_[i]
    std::vector<int> ar_start_;
    std::vector<int> ar_nonbasic_end_;
    std::vector<int> ar_index_;
    std::vector<double> ar_value_;
    std::vector<int> ar_entry_;  // the column-wise entry held at each row-wise place
    std::vector<int> ar_place_;  // the row-wise place of each column-wise entry
    std::vector<int> nonbasic_;  // the nonbasic structural columns
    std::vector<int> slot_;      // where column j is in nonbasic_, -1 when basic
    long long nonbasic_entries_ = 0;
    std::vector<int> length_start_;  // scratch of setBasis: where each column length begins
    std::vector<int> by_length_;     // scratch of setBasis
    mutable std::vector<unsigned char> listed_;  // scratch of compute, all zero between calls
};

}  // namespace model
