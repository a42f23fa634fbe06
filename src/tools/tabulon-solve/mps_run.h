// tabulon-solve --mps or --lp: a model file read into the model library's Model and solved;
// status, objective, iterations, residuals and time on standard output, optional solution
// and results files, a progress line on a terminal's standard error. Ctrl+C ends the run
// with its status (a second one ends the program).
#pragma once

#include <string>

#include "model/primal_simplex.h"

enum class MpsEngine {
    kPrimal,  // the model library: scaling, bounded primal simplex on a sparse LU
    kDual,    // the model library: scaling, dual simplex on a sparse LU
    kPfi,     // canonical form, product-form iteration (the problem-file half's engine)
};

enum class ModelFormat { kMps, kLp };

struct MpsRunOptions {
    std::string model;
    ModelFormat format = ModelFormat::kMps;  // which reader reads `model`
    std::string solution;                    // empty: none
    std::string results;     // empty: none (canonical-form route only: implies kPfi)
    std::string shown_name;  // the model's name in messages; empty: `model`
    bool quiet = false;
    bool log_progress = false;  // progress as log lines on any standard error (--verbose)
    bool scale = true;
    bool presolve = true;
    bool relax = false;  // integer columns solved as continuous instead of refused
    int refactor = -1;   // pivots between rebuilds of the eta file; 0 never; -1 by size
    MpsEngine engine = MpsEngine::kDual;
    // the primal simplex's (also where it finishes a dual run); not for kPfi
    model::Pricing pricing = model::Pricing::kSteepestEdge;
    double time_limit = -1.0;        // seconds; negative: none
    long long iteration_limit = -1;  // negative: none
};

// Exit status of a model run.
constexpr int kMpsOptimal = 0;
constexpr int kMpsFailure = 1;  // unreadable model, unwritable file, a stall or numerical failure
constexpr int kMpsUnbounded = 2;
constexpr int kMpsInfeasible = 3;
constexpr int kMpsTimeLimit = 4;
constexpr int kMpsIterationLimit = 5;
constexpr int kMpsInterrupted = 6;

int RunMps(const MpsRunOptions& options);
