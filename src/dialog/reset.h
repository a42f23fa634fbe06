// The dialog layer's program-wide state as a program finds it at start: no disk error, the
// cursor routine's state "visible", no menu under construction, the screen-off hook off at
// its default delay. Tests call it between cases.
#pragma once

namespace dialog {

void reset();

}  // namespace dialog
