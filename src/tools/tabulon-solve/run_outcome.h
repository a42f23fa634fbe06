// What a model run hands to the report, whichever engine made it: the status, the point
// reached (unscaled, in the model as the file states it) and the counts.
#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "model/residuals.h"
#include "model/solution_file.h"

enum class RunStatus {
    kOptimal,
    kInfeasible,
    kUnbounded,
    kTimeLimit,
    kIterationLimit,
    kInterrupted,
    kStalled,  // the engine could not leave a stall, or lost accuracy it could not regain
    kFailed,   // the run gives no verdict (see the detail)
};

inline const char* RunStatusName(RunStatus status) {
    switch (status) {
        case RunStatus::kOptimal:
            return "optimal";
        case RunStatus::kInfeasible:
            return "infeasible";
        case RunStatus::kUnbounded:
            return "unbounded";
        case RunStatus::kTimeLimit:
            return "time limit";
        case RunStatus::kIterationLimit:
            return "iteration limit";
        case RunStatus::kInterrupted:
            return "interrupted";
        case RunStatus::kStalled:
            return "stalled";
        case RunStatus::kFailed:
            break;
    }
    return "failed";
}

struct RunLimits {
    std::chrono::steady_clock::time_point started;
    double time_limit = -1.0;        // seconds since `started`; negative: none
    long long iteration_limit = -1;  // negative: none
    const std::atomic<bool>* interrupted = nullptr;
};

struct RunOutcome {
    RunStatus status = RunStatus::kFailed;
    std::string detail;      // why the run stopped or failed, when the status does not say it all
    std::string error;       // a failure before any verdict (a file that cannot be written)
    bool has_point = false;  // lines.col_value and lines.row_activity hold the point reached
    bool has_duals = false;  // lines.col_dual and lines.row_dual too
    double objective = 0.0;  // c.x + constant at the point
    double infeasibility = 0.0;
    long long phase1_iterations = 0, phase2_iterations = 0;
    model::SolutionLines lines;
    model::Residuals residuals;
    std::vector<std::string> extra_lines;  // report lines of one engine
    std::string time_detail;               // the time of each stage, after the total
};
