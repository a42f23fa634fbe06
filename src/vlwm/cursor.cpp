// The window library's text cursor: its own cursor routine, with its own state.
#include "host/cursor_routine.h"
#include "vlwm/message.h"

namespace vlwm {

namespace {
host::CursorRoutine routine;
}  // namespace

int cursor(std::uint16_t shape) {
    return routine(shape);
}

void reset_cursor_state() {
    routine.reset();
}

}  // namespace vlwm
