// The problem data: one linear programme of minimisation in canonical form, program-wide.
// n and m keep their values from one load to the next; every pointer is null while it holds
// nothing. C has n entries, B and X m entries, A is m by n, NXBasis lists the 0-based column
// of the basic variable of each row.
#pragma once

#include <cstdint>

#include "lp/matrix.h"

namespace lp {

extern std::int32_t n;
extern std::int32_t m;
extern Matrix A;
extern double* B;
extern double* C;
extern std::int32_t* NXBasis;
extern double* X;

// Lengths that C and B were allocated with (the reader checks them against n and m).
extern std::int32_t C_length;
extern std::int32_t B_length;

// Releases C and B; n, m and A stay.
void UnLoadData();

}  // namespace lp
