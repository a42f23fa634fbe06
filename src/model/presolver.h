// The working state of presolve (internal to presolve*.cpp): the model's matrix column-wise
// and row-wise, flat, entries live while both their row and their column are; the current
// bounds, sides and costs; counts of live entries; queues of the rows and columns to look at.
#pragma once

#include <string>
#include <vector>

#include "model/presolve.h"

namespace model {

class Presolver {
  public:
    Presolver(const Model& m, const PresolveOptions& options, PresolveResult& out);
    void run();

  private:
    // presolve.cpp
    void queueRow(int i);
    void queueCol(int j);
    void removeRow(int i);
    void removeCol(int j);
    // Moves x_j = v into the sides and the constant, and removes the column.
    void fixColumn(int j, double v);
    void setBounds(int j, double lower, double upper);
    void infeasible(const std::string& what);
    void buildReduced();
    std::string rowName(int i) const;
    std::string colName(int j) const;
    // presolve_rows.cpp
    void examineRow(int i);
    void singletonRow(int i);
    void activityBounds(int i, double& amin, double& amax) const;
    // presolve_columns.cpp
    void examineCol(int j);
    void emptyColumn(int j);
    bool freeSingleton(int j);
    void doubleton(int i, int j, double a, int k, double a_k);
    bool dominated(int j);

    const Model& m_;
    PresolveOptions options_;
    PresolveResult& out_;
    std::vector<int> r_start_, r_index_;  // row-wise copy (nonzero entries only)
    std::vector<double> r_value_;
    std::vector<double> lower_, upper_, cost_, row_lower_, row_upper_;
    double offset_ = 0.0;
    std::vector<char> row_on_, col_on_;
    std::vector<int> row_count_, col_count_;
    std::vector<int> row_queue_, col_queue_;
    std::vector<char> row_queued_, col_queued_;
    bool done_ = false;  // infeasibility proven
};

// A relative tolerance for decisions about a value of size |x|.
inline double presolveTolerance(double x) {
    return 1e-9 * (1.0 + (x < 0 ? -x : x));
}

}  // namespace model
