// The working state of presolve (internal to presolve*.cpp): the matrix as the reductions
// leave it (PresolveMatrix), the current bounds, sides and costs, the activity bounds of the
// rows (kept up to date term by term, summed afresh after as many updates as the row has
// entries), queues of the rows and columns to look at.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "model/presolve.h"
#include "model/presolve_matrix.h"

namespace model {

class Presolver {
  public:
    Presolver(const Model& m, const PresolveOptions& options, PresolveResult& out);
    void run();

  private:
    // presolve.cpp
    void queueRow(int i);
    void queueCol(int j);
    // A cost change alone: the implied bounds of the column stay as they were.
    void queueColForCost(int j);
    void removeRow(int i);
    void removeCol(int j);
    // Moves x_j = v into the sides and the constant, and removes the column.
    void fixColumn(int j, double v);
    void setBounds(int j, double lower, double upper);
    // Column j's bounds narrowed to [from_lower, from_upper], each side only where it is
    // tighter beyond the tolerance, into lower and upper. False when they then cross beyond
    // it (no feasible point); crossed by rounding, the column keeps its own bound.
    bool narrowedBounds(int j, double from_lower, double from_upper, double& lower,
                        double& upper) const;
    void infeasible(const std::string& what);
    bool limitReached();
    void buildReduced();
    std::string rowName(int i) const;
    std::string colName(int j) const;
    // The list of row i's entries but column `skip`'s / column j's but row `skip`'s, onto
    // the result's lists; returns where it starts.
    int pushRowList(int i, int skip, int& count);
    int pushColList(int j, int skip, int& count);
    // presolve_rows.cpp
    void examineRow(int i);
    void singletonRow(int i);
    // The activity bounds of row i: finite parts and counts of infinite terms.
    struct Activity {
        long double min = 0, max = 0;
        int min_inf = 0, max_inf = 0;
    };
    const Activity& activity(int i);
    // Adds (sign +1) or takes out (-1) the terms of entry a in row i for the box [l, u].
    void changeActivity(int i, double a, double l, double u, int sign);
    // Bounds on a_ij x_j that row i implies from the boxes of its other columns (entry e).
    void impliedTerm(int e, double& lo, double& hi);
    // presolve_columns.cpp
    void examineCol(int j);
    void emptyColumn(int j);
    bool dominated(int j);
    // presolve_substitute.cpp
    bool impliedFree(int j);
    bool doubletonRow(int i);
    void doubleton(int i, int e_j, int e_k);
    // x_j = (b - r^T x) / a_ij substituted out of its other rows through equation i (entry e).
    void substitute(int e, ReductionKind kind);
    bool slackColumn(int j);
    // Whether cost c has the sign the dual simplex needs at its start for bounds [l, u].
    bool dualFeasibleCost(double c, double l, double u) const;
    // presolve_duplicates.cpp: one pass over the columns; how many it took out
    int duplicateColumns();
    bool duplicatePair(int j, int k, double alpha);
    int parallelRows();
    void parallelPair(int i, int k, double alpha);
    // presolve_dual.cpp: one pass; how many columns it fixed
    int dominatedByDualBounds();
    void addToRow(int r, int i, double factor);

    const Model& m_;
    PresolveOptions options_;
    PresolveResult& out_;
    PresolveMatrix a_;
    std::vector<double> lower_, upper_, cost_, row_lower_, row_upper_;
    double offset_ = 0.0;
    std::vector<char> row_on_, col_on_;
    std::vector<int> row_queue_, col_queue_;
    std::vector<char> row_queued_, col_queued_;
    std::vector<char> bounds_unchecked_;  // implied bounds to be looked at again
    std::vector<Activity> activity_;
    std::vector<char> activity_stale_;
    std::vector<int> activity_updates_;  // since the last full sum
    std::vector<int> entry_of_col_;      // work: an entry of the row being changed, by column
    std::chrono::steady_clock::time_point started_;
    long long polls_ = 0;
    bool done_ = false;  // infeasibility proven or a limit reached
};

// A relative tolerance for decisions about a value of size |x|.
inline double presolveTolerance(double x) {
    return 1e-9 * (1.0 + (x < 0 ? -x : x));
}

}  // namespace model
