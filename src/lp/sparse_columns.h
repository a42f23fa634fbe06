// A constraint matrix column by column: the non-zero entries of each column in increasing row
// order, plus the rows where the column holds a negative zero (kept apart because the forward
// transformation must start from exactly the column's values, sign of zero included).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lp/matrix.h"

namespace lp {

struct SparseColumns {
    std::int32_t rows = 0;
    std::int32_t cols = 0;
    std::vector<std::size_t> start;  // cols + 1 offsets into row/value
    std::vector<std::int32_t> row;
    std::vector<double> value;
    std::vector<std::size_t> negzero_start;  // cols + 1 offsets into negzero_row
    std::vector<std::int32_t> negzero_row;

    // Copies the m by n dense matrix.
    void Build(const Matrix& dense, std::int32_t m, std::int32_t n);
    // Starts an empty matrix of `m` rows to which columns are appended in order.
    void Begin(std::int32_t m);
    void Append(std::int32_t r, double v);  // one entry of the column being built
    void EndColumn();                       // closes the column being built
    // Column j written into `out` (rows doubles): its values, 0.0 elsewhere.
    void Scatter(std::int32_t j, double* out) const;
};

}  // namespace lp
