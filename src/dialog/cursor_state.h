// The dialog layer's own copy of the cursor routine, with its own state: kHide hides the
// cursor (remembering its shape), kRestore puts the remembered shape back, kReport only
// reports, any other value sets that shape (host/cursor_shapes.h). Returns 1 when the cursor was
// visible on entry.
#pragma once

#include <cstdint>

#include "host/cursor_shapes.h"

namespace dialog {

int cursor(std::uint16_t shape);
// Both flags back to "visible", the shape forgotten (a fresh start for tests).
void reset_cursor_state();

// Keeps the cursor hidden for a scope and brings it back only if it was visible.
using CursorHidden = host::cursor_shape::HiddenBy<cursor>;

}  // namespace dialog
