// The solver's program-wide state as a program finds it at start: the problem's costs and
// right-hand sides released, the error text on standard error, no progress display. Tests
// call it between cases.
#pragma once

namespace lp {

void reset();

}  // namespace lp
