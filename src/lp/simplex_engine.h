// The revised simplex iteration with the product form of the inverse as a unit with state:
// the basis (one column per row), the basic values, the eta file and the cycle guard. It can
// be given new costs and go on from where it stands (two-phase runs). MultiSimplex uses it on
// the problem data; every floating-point operation is the one the plain method performs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "lp/cycle_guard.h"
#include "lp/ematrix.h"
#include "lp/simplex.h"
#include "lp/sparse_columns.h"

namespace lp {

class SimplexEngine {
  public:
    // Called at the start of every iteration, after the basic costs are set, with the
    // iteration number (counted per cost vector) and the objective value C_B . x_B.
    using IterationObserver = std::function<void(std::int64_t iteration, double objective)>;

    // `basis` and `x` (rows entries each) belong to the caller and are updated in place; the
    // starting basis must be the unit columns, so the starting inverse is the identity.
    SimplexEngine(const SparseColumns& columns, std::int32_t* basis, double* x);
    SimplexEngine(const SimplexEngine&) = delete;
    SimplexEngine& operator=(const SimplexEngine&) = delete;

    // New costs (cols entries, kept by pointer); the iteration count and the cycle guard start
    // again, the basis and the eta file stay.
    void SetCosts(const double* costs);
    // Columns that may never enter (null: none).
    void SetExcluded(const std::vector<char>* excluded) { excluded_ = excluded; }
    // Columns that, while basic, must not grow from their value: any non-zero entry of the
    // transformed column in their row is a pivot candidate with ratio 0 (null: none).
    void SetHeldAtZero(const std::vector<char>* held) { held_ = held; }

    // Thresholds: a reduced cost below `optimality` prices a column in, a transformed entry
    // above `pivot` may be a pivot (defaults: those of the problem file's method).
    // `harris` > 0: the ratio test takes the largest pivot among the rows whose ratio is within
    // what a basic value may go below zero by (0: the plain minimum ratio, lowest row on ties).
    void SetTolerances(double optimality, double pivot, double harris = 0.0) {
        optimality_ = optimality;
        pivot_tolerance_ = pivot;
        harris_ = harris;
    }
    // Rebuild the eta file after `every` pivots since the last rebuild (0: never), recomputing
    // the basic values from `rhs`; a row whose basic column turns out dependent on the others
    // gets unit_column_of_row[row] back.
    void SetRefactoring(std::int32_t every, const double* rhs,
                        const std::vector<std::int32_t>* unit_column_of_row);
    void Reinvert();
    std::int64_t reinversions() const { return reinversions_; }
    std::int64_t dropped_columns() const { return dropped_; }

    // Iterates until a verdict, or until `limit` pivots have been made (limit >= 0).
    SimplexVerdict Run(const IterationObserver& observe, std::int64_t limit = -1);

    std::int64_t iterations() const { return iteration_; }
    std::int64_t total_pivots() const { return std::int64_t(etas_.size()); }
    // Column j of A through the eta file, as the iteration transforms an entering column;
    // and the eta file itself (for checks against the plain method).
    const std::vector<double>& TransformColumn(std::int32_t j) {
        Forward(j);
        return AA_;
    }
    const EMatrix& eta_file() const { return E_; }
    // The simplex multipliers of the last pricing.
    const std::vector<double>& multipliers() const { return Cx_; }

  private:
    struct EtaView {
        const EMatrix* node;
        double diagonal;  // Get(Column), found once
    };

    const SparseColumns& A_;
    const std::int32_t m_, n_;
    std::int32_t* basis_;
    double* x_;
    const double* costs_ = nullptr;
    const std::vector<char>* excluded_ = nullptr;
    const std::vector<char>* held_ = nullptr;
    EMatrix E_;
    EMatrix* tail_ = &E_;
    std::vector<EtaView> etas_;
    std::vector<double> Cx_, AA_, EE_;
    std::vector<char> basic_;
    std::vector<std::int32_t> negzero_;  // positions of the transformed column holding -0.0
    std::vector<char> in_negzero_;
    CycleGuard guard_;
    std::int64_t iteration_ = 0;
    double optimality_ = kOptimalityThreshold;
    double pivot_tolerance_ = kPivotTolerance;
    double harris_ = 0.0;
    std::int32_t refactor_every_ = 0;
    const double* rhs_ = nullptr;
    const std::vector<std::int32_t>* unit_column_of_row_ = nullptr;
    std::int64_t reinversions_ = 0;
    std::int32_t pivots_since_rebuild_ = 0;
    std::int64_t dropped_ = 0;

    double Objective() const;
    void Backward();
    std::int32_t Price(bool smallest_index) const;
    void Forward(std::int32_t s);
    std::int32_t RatioTest(bool smallest_index, double& th_min) const;
    std::int32_t HarrisRow(double& th_min) const;
    void Pivot(std::int32_t r, std::int32_t s, double th_min);
};

}  // namespace lp
