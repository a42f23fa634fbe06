// tabulon-solve's default engine: the model scaled and solved by the bounded primal simplex
// of the model library, the point, duals and statuses reported unscaled.
#pragma once

#include "model/model.h"
#include "mps_run.h"
#include "run_outcome.h"

RunOutcome RunPrimal(const model::Model& m, const MpsRunOptions& options, const RunLimits& limits);
