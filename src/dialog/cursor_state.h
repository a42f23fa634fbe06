// The dialog layer's own copy of the cursor routine, with its own state: 250 hides the
// cursor (remembering its shape), -5 (FFFBh) puts the remembered shape back, -4 (FFFCh) only
// reports, any other value sets that shape. Returns 1 when the cursor was visible on entry.
#pragma once

#include <cstdint>

namespace dialog {

int cursor(std::uint16_t shape);
// Both flags back to "visible", the shape forgotten (a fresh start for tests).
void reset_cursor_state();

}  // namespace dialog
