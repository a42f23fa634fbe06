// The host layer's program-wide state as a program finds it at start: drives from
// TABULON_DRIVES and the working directory, no critical-error handler. (The machine itself
// starts afresh at each boot.) Tests call it between cases.
#pragma once

namespace host {

void reset();

}  // namespace host
