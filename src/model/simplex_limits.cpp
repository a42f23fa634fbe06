#include "model/simplex_limits.h"

#include <atomic>
#include <cmath>

namespace model {

bool simplexLimitReached(const SimplexOptions& options, long long iterations,
                         std::chrono::steady_clock::time_point start_time, SolveStatus& status,
                         std::string& message) {
    if (options.interrupt != nullptr && options.interrupt->load(std::memory_order_relaxed)) {
        status = SolveStatus::kInterrupted;
        message = "interrupted";
        return true;
    }
    if (options.iteration_limit >= 0 && iterations >= options.iteration_limit) {
        status = SolveStatus::kIterationLimit;
        message = "iteration limit";
        return true;
    }
    if (std::isfinite(options.time_limit)) {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_time;
        if (elapsed.count() >= options.time_limit) {
            status = SolveStatus::kTimeLimit;
            message = "time limit";
            return true;
        }
    }
    return false;
}

}  // namespace model
