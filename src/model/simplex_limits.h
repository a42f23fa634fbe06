// The limits a simplex run stops at, checked once per iteration: an interrupt request, the
// iteration limit, then the wall time since the start.
#pragma once

#include <chrono>
#include <string>

#include "model/primal_simplex.h"

namespace model {

// True when a limit is reached; status and message then say which.
bool simplexLimitReached(const SimplexOptions& options, long long iterations,
                         std::chrono::steady_clock::time_point start_time, SolveStatus& status,
                         std::string& message);

}  // namespace model
