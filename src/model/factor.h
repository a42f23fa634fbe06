// The LU factorisation of the simplex basis, with FTRAN, BTRAN and basis updates.
//
// The basis B is m x m: its k-th column (basis position k) is column basic_index[k] of
// [A I], where a column j >= n is the logical of row j - n, i.e. +e_{j-n}.
//
// Build. Gaussian elimination picks m pivots (row r_t, position k_t), t = 0..m-1, first the
// singletons and triangular parts (no fill, no arithmetic), then by Markowitz order with a
// relative threshold on the rest: |b_rk| >= u * max_i |b_ik| over the active column; once
// the active submatrix is 40% full it is finished as a dense array (whose etas and columns
// of U the ordinary FTRAN and the L^T stage keep as a dense block too, for loops over
// contiguous memory; an update zeroes the row it takes out of U there). It gives
//     L^{-1} B = U,
// L^{-1} the product of the column etas of the elimination, U upper triangular once its rows
// and columns are put in pivot order. Each position k is tied to its pivot row r(k) for good.
// U is held in "row space": the column of position k is stored under its pivot row r(k), so
// U is an m x m matrix on rows whose diagonal is (r, r).
//
// Update (Forrest-Tomlin). When the column a_q enters at position p (pivot row r = r(p)),
// the spike s = R L^{-1} a_q replaces column r of U, r moves to the end of the pivot order,
// and a row eta R_new eliminates the entries that row r of U then has left of its diagonal:
// with z = U^{-T} e_r (z_r = 1 / u_rr), row r becomes row r + u_rr * sum_{i != r} z_i row_i,
// and the new diagonal is u_rr * alpha, where alpha = (B^{-1} a_q)_p is the pivot. After
// updates
//     R_k ... R_1 L^{-1} B = U.
//
// FTRAN solves B x = b: y = R_k ... R_1 L^{-1} b (the spike, when b is an entering column),
// then U x' = y in row space and x_{k} = x'_{r(k)}: the result is indexed by basis position.
// BTRAN solves B^T y = c for c indexed by basis position: c'_{r(k)} = c_k, U^T w = c', then
// y = L^{-T} R_1^T ... R_k^T w, indexed by row.
//
// Refinement. Right after a build, B is known exactly (the columns loaded, with the logicals
// that mended it), so a solve can take one step of iterative refinement, x += B^{-1}(b - Bx):
// its residual then no longer grows with the fill and the growth of the elimination.
//
// Sparse right-hand sides are solved hypersparsely: a depth-first search over the graph of
// L, U or U^T finds the entries the result can reach, and only those are computed, in
// topological order (Gilbert-Peierls); a dense one runs the ordinary loop over the pivots.
//
// When to build again (the synthetic clock). The build and each solve count the entries
// they touch. After k updates the run has cost T_k = build + sum of the solves' work, T_k / k
// per update; the work W_k of an update's solves grows with the row etas and U's new
// columns. Once W_k (smoothed) exceeds T_k / k, going on raises the average and a build is
// advised: expensive builds get long runs, cheap ones short runs.
//
// Use: setup once, build, then per iteration ftranForUpdate(a_q), btran(e_p) as needed,
// update(column, p); build again when update returns false or refactorAdvised(). Vectors
// passed in must list every nonzero in their index, once; results list exactly theirs.
#pragma once

#include <vector>

#include "model/hvector.h"

namespace model {

// A basis position whose column the build replaced by a logical, to mend a singular basis.
struct FactorMend {
    int position;    // basis position
    int old_column;  // the column that was there (now nonbasic)
    int new_column;  // the logical put in its place (n + row)
};

// Sizes of the factor, for logs and benchmarks.
struct FactorStats {
    int kernel_size = 0;      // columns left to Markowitz after the triangular pass
    long long l_entries = 0;  // multipliers of the L etas
    long long u_entries = 0;  // off-diagonal entries of U now
    long long r_entries = 0;  // entries of the row etas of the updates
    int num_updates = 0;
};

class Factor {
  public:
    // Default relative pivot threshold u of the build.
    static constexpr double kDefaultPivotThreshold = 0.1;
    // Pivots below this in magnitude are taken for zero: the column is dependent.
    static constexpr double kPivotTolerance = 1e-10;

    // The constraint matrix, column-wise (n columns, m rows). The arrays are not copied:
    // they must outlive the factor and stay unchanged while it is used.
    void setup(int num_row, int num_col, const int* a_start, const int* a_index,
               const double* a_value);

    // Factorises the basis whose position k holds column basic_index[k] (size m). Returns the
    // rank deficiency: that many positions had their column replaced by the logical of an
    // unpivoted row, in basic_index itself; `mends()` lists them.
    int build(std::vector<int>& basic_index);
    const std::vector<FactorMend>& mends() const { return mends_; }

    // rhs := B^{-1} rhs; the result is indexed by basis position. expected_density (0..1) is
    // the caller's guess of the result's density, from earlier solves: below about 0.1 the
    // hypersparse solve is tried. Entries below kTinyValue are dropped from the result.
    void ftran(HVector& rhs, double expected_density);
    // FTRAN of the entering column, keeping its partially transformed form (the spike) for
    // the `update` that follows.
    void ftranForUpdate(HVector& column, double expected_density);
    // ftran(rhs, 1) and then, while no update has been made since the build, one step of
    // iterative refinement: r = b - B x, x += B^{-1} r. For the fresh values after a build,
    // whose residual the rounding of a large factor would otherwise leave well above eps.
    void ftranRefined(HVector& rhs);
    // rhs := B^{-T} rhs; the input is indexed by basis position, the result by row.
    void btran(HVector& rhs, double expected_density);

    // Forrest-Tomlin update after basis position row_out takes the entering column whose
    // FTRAN `column` is (from the last ftranForUpdate; other solves may come in between).
    // Only column[row_out], the pivot, is read: the spike was kept by ftranForUpdate.
    // Returns false when the update was unstable (the new pivot disagrees with
    // column[row_out] by more than 1e-8 relative) or the pivot is zero, in which case the
    // update is not made: either way the caller must build again before the next solve.
    bool update(const HVector& column, int row_out);

    // True when a fresh build is advised: the last update was unstable, the update count
    // reached its limit, the updates filled the factor too much, or the synthetic clock says
    // a build now costs less than going on (see the top of this file).
    bool refactorAdvised() const;
    int numUpdates() const { return num_updates_; }
    // Most updates between builds before refactorAdvised (default kDefaultUpdateLimit).
    static constexpr int kDefaultUpdateLimit = 500;
    void setUpdateLimit(int limit) { update_limit_ = limit; }

    // The relative pivot threshold u of the build, kept within [0.001, 0.9]. The simplex
    // raises it when it retreats after a loss of accuracy.
    void setPivotThreshold(double u);
    double pivotThreshold() const { return pivot_threshold_; }

    FactorStats stats() const;
    int numRow() const { return m_; }
    int numCol() const { return n_; }

  private:
    // The Markowitz elimination of what the triangular pass left (factor_markowitz.cpp).
    void eliminateKernel(const std::vector<int>& kernel_rows, const std::vector<int>& kernel_cols,
                         std::vector<int>& deficient);
    // Dense elimination of what is left when the kernel has filled in (factor_dense.cpp):
    // `dense` holds those rows x positions column-major.
    void eliminateDense(const std::vector<int>& rows, const std::vector<int>& positions,
                        std::vector<double>& dense, std::vector<int>& deficient);
    void startBuild();
    void addPivot(int row, int position, double diagonal);
    void assembleFactor(const std::vector<int>& deficient);

    // The stages of FTRAN and BTRAN on a vector in row space. With `hyper` the stage is
    // hypersparse and keeps the vector's index valid; without, it runs the ordinary loop,
    // after which only U, U^T and L^T leave the index valid.
    void solveL(HVector& v, bool hyper);
    // The dense block's part of the ordinary L and L^T solves; `work` counts as the sparse
    // etas would.
    void solveLDense(double* x, long long& work);
    int solveLTransposeDense(double* x, int* listed, int num_listed, long long& work);
    void setupDenseL(const std::vector<int>& slot_rows, int pivots);
    void setupDenseU();
    int solveUDense(double* x, int* listed, int num_listed, long long& work);
    void removeFromDenseU(int column_row, int row);
    void solveR(HVector& v, bool hyper);
    void solveU(HVector& v, bool hyper);
    void solveUTranspose(HVector& v, bool hyper);
    void solveRTranspose(HVector& v, bool hyper);
    void solveLTranspose(HVector& v, bool hyper);
    void permute(HVector& v, const std::vector<int>& to);
    void ftranRows(HVector& rhs, double expected_density, bool keep_spike);
    // The reach of v's listed entries in the graph whose node r has the successors
    // index[start[r] .. start[r] + count[r]), in topological order in reach_[0 .. size).
    int findReach(const HVector& v, const int* start, const int* count, const int* index);
    bool sparseEnough(const HVector& v) const;

    // U's row-wise lists grow at the end of the flat arrays when they run out of room.
    void appendToURow(int row, int column_row, double value);
    void removeFromURow(int row, int column_row);
    void removeFromUColumn(int column_row, int row);

    int m_ = 0;
    int n_ = 0;
    const int* a_start_ = nullptr;
    const int* a_index_ = nullptr;
    const double* a_value_ = nullptr;

    double pivot_threshold_ = kDefaultPivotThreshold;
    int update_limit_ = kDefaultUpdateLimit;
    int num_updates_ = 0;
    bool unstable_ = false;
    std::vector<FactorMend> mends_;

    // The basis of the last build, column-wise with rows (B) and row-wise with positions.
    std::vector<int> b_start_, b_index_;
    std::vector<double> b_value_;
    std::vector<int> br_start_, br_index_;
    std::vector<double> br_value_;
    // Build state: which rows and positions are still active, and the U entries found so far
    // as (pivot row, position, value).
    std::vector<char> row_done_, position_done_;
    std::vector<int> ut_row_, ut_position_;
    std::vector<double> ut_value_;

    // Pivot pairing: position k is pivoted in row row_of_position_[k], for good.
    std::vector<int> row_of_position_, position_of_row_;
    std::vector<int> pivot_rows_;  // the build's pivot order

    // L: column etas by pivot row (in build order, the rows having one in l_rows_), and
    // the same entries row-wise for BTRAN: row i holds (pivot row p, l_ip).
    std::vector<int> l_rows_;
    std::vector<int> lc_start_, lc_count_, lc_index_;
    std::vector<double> lc_value_;
    std::vector<int> lr_start_, lr_count_, lr_index_;
    std::vector<double> lr_value_;
    // The etas of the dense finish once more as a dense block, for the ordinary solves: its
    // slots hold the rows of its pivots in order, then the rows it left unpivoted; entry
    // (s, t) is the multiplier of pivot t at slot s (> t), column-major in ld_col_ and
    // row-major in ld_row_. Its etas are l_rows_[ld_eta_begin_ ..), its pivots
    // pivot_rows_[ld_order_begin_ .. + ld_pivots_); row i's list starts with
    // lr_sparse_count_[i] entries from the etas before it.
    std::vector<int> ld_rows_;
    int ld_pivots_ = 0;
    int ld_eta_begin_ = 0;
    int ld_order_begin_ = 0;
    std::vector<double> ld_col_, ld_row_, ld_x_;
    std::vector<int> lr_sparse_count_;
    // U's columns of the block's pivots likewise: entry (s, t), s < t, of pivot t at the
    // block's row slot s in ud_[t * ld_pivots_ + s] (zero once an update took row s out),
    // and each such column's entries in rows outside the block as a list by t (ucs_). A
    // column an update replaced is no longer read. ud_slot_ gives each row's slot (or -1).
    std::vector<double> ud_;
    std::vector<int> ud_slot_;
    std::vector<int> ucs_start_, ucs_count_, ucs_index_;
    std::vector<double> ucs_value_;

    // U in row space: diagonal by row; column-wise by row of the column (off-diagonal row
    // indices), and row-wise (column rows), both with room to grow by updates.
    std::vector<double> u_diag_;
    std::vector<int> uc_start_, uc_count_, uc_index_;
    std::vector<double> uc_value_;
    std::vector<int> ur_start_, ur_count_, ur_space_, ur_index_;
    std::vector<double> ur_value_;
    std::vector<int> u_order_;  // rows in pivot order; -1 where a row moved to the end
    std::vector<int> u_order_position_;
    long long u_live_ = 0;      // off-diagonal entries of U now
    long long build_fill_ = 0;  // entries of L and U after the build
    int kernel_size_ = 0;

    // Forrest-Tomlin row etas: row re_row_[e] -= sum re_value * v[re_index] over e's entries.
    std::vector<int> re_row_, re_start_, re_index_;
    std::vector<double> re_value_;

    std::vector<char> mended_;  // by position: the build put a logical there
    std::vector<double> refine_rhs_;
    HVector refine_work_;

    // Workspace: the depth-first search, a row mark, the saved spike, the permutation.
    std::vector<int> reach_, stack_, stack_edge_;
    std::vector<char> mark_;
    HVector spike_;
    bool spike_valid_ = false;
    HVector permute_work_;
    HVector update_work_;
    double row_eta_density_ = 0.0;  // running average of z's density in the updates
    // U^{-T} e_r from the last BTRAN of a unit vector, valid until the next update or build.
    HVector row_eta_z_;
    int row_eta_z_row_ = -1;
    bool row_eta_z_hyper_ = false;  // whether that solve was hypersparse

    // The synthetic clock, in entries touched: the build's work (and the caller's refresh of
    // its values after it), the solves' work since the build and at the last update, and
    // the solves' work per update, smoothed.
    double build_work_ = 0.0;
    double solve_work_ = 0.0;
    double work_at_update_ = 0.0;
    double work_per_update_ = 0.0;
};

}  // namespace model
