// tabulon-solve --engine pfi: a model solved by the canonical-form route, with the results
// file of every iteration block when asked for. Limits and Ctrl+C end the run without a point.
#pragma once

#include "model/model.h"
#include "mps_run.h"
#include "run_outcome.h"

RunOutcome RunPfi(const model::Model& m, const MpsRunOptions& options, const RunLimits& limits);
