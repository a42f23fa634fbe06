// tabulon-solve --mps: a model file solved in two phases; status, objective, iterations and
// time on standard output, optional solution and results files, a progress line on a
// terminal's standard error.
#pragma once

#include <string>

struct MpsRunOptions {
    std::string model;
    std::string solution;  // empty: none
    std::string results;   // empty: none
    bool quiet = false;
    bool scale = true;
    int refactor = -1;  // pivots between rebuilds of the eta file; 0 never; -1 by size
};

// Exit status: 0 optimal, 2 unbounded, 3 infeasible, 1 failure.
int RunMps(const MpsRunOptions& options);
