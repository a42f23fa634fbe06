// The revised simplex method with the product form of the inverse, on the problem data:
// minimise C.x subject to A.x = B, x >= 0, starting from the unit columns of A. Each
// iteration writes its basic solution and objective value to the results stream; each pivot
// appends one eta matrix. The run ends optimal (no reduced cost below -1e-13) or unbounded.
//
// Beyond the plain method, four guards keep runs correct on real data:
//  - the starting basis is kept by the row that holds each unit column's 1;
//  - an entry of the transformed column counts as a pivot candidate only above 1e-9;
//  - pricing skips basic columns (their reduced cost is zero by definition);
//  - when a basis repeats without a strict decrease of the objective, the smallest-index
//    rule chooses the entering column and the leaving row until the objective decreases;
//    when rounding makes even that rule cycle, the run stops (verdict Cycling).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

namespace lp {

inline constexpr double kOptimalityThreshold = -1e-13;
inline constexpr double kPivotTolerance = 1e-9;
inline constexpr double kSearchStart = 9e+100;

enum class SimplexVerdict { Optimal, Unbounded, Stopped, Cycling };

// Allocates NXBasis and X, finds the starting basis, sets X = B.
void BeforeTimeWork();
// Fills NXBasis by row with the unit columns of A; none for some row: "no basis" reported
// through GlobalError and the run abandoned.
void FindBasis();
// Releases NXBasis and X.
void AfterTimeWork();

// The whole iteration, writing to OFile; the verdict is left in LastVerdict. A run that
// cycles even under the smallest-index rule is reported through GlobalError and abandoned.
void MultiSimplex();
// The same iteration writing to `out`. A non-negative `iteration_limit` stops the run after
// that many pivots (verdict Stopped), for measurements.
SimplexVerdict RunSimplex(std::ostream& out, std::int64_t iteration_limit = -1);

extern SimplexVerdict LastVerdict;
// The text of the last iteration block written ("\n" line breaks, CP866), and its number.
extern std::string LastIterationBlock;
extern std::int64_t LastIteration;

}  // namespace lp
