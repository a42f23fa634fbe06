#include "model/primal_simplex.h"

#include "model/primal_engine.h"

namespace model {

SimplexResult solvePrimal(const Model& model, const SimplexOptions& options) {
    PrimalEngine engine(model, options);
    return engine.solve(nullptr);
}

SimplexResult solvePrimal(const Model& model, const SimplexOptions& options, const Basis& start) {
    PrimalEngine engine(model, options);
    return engine.solve(&start);
}

const char* statusName(SolveStatus status) {
    switch (status) {
        case SolveStatus::kOptimal:
            return "optimal";
        case SolveStatus::kInfeasible:
            return "infeasible";
        case SolveStatus::kUnbounded:
            return "unbounded";
        case SolveStatus::kTimeLimit:
            return "time limit";
        case SolveStatus::kIterationLimit:
            return "iteration limit";
        case SolveStatus::kInterrupted:
            return "interrupted";
        case SolveStatus::kStalled:
            return "stalled";
    }
    return "unknown";
}

}  // namespace model
