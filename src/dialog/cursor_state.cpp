// The dialog layer's text cursor: its own cursor routine, with its own state.
#include "dialog/cursor_state.h"

#include "host/cursor_routine.h"

namespace dialog {

namespace {
host::CursorRoutine routine;
}  // namespace

int cursor(std::uint16_t shape) {
    return routine(shape);
}

void reset_cursor_state() {
    routine.reset();
}

}  // namespace dialog
