// The window library's program-wide state as a program finds it at start: no percent mode,
// the default hint colours and language, no user timer, blanker or clock, the cursor
// routine's state "visible". Scoped objects (windows, hot keys, colour groups) undo
// themselves and are not touched. Tests call it between cases.
#pragma once

namespace vlwm {

void reset();

}  // namespace vlwm
