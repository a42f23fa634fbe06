#include "host/mode_change.h"

#include "host/machine_state.h"

namespace host {

using detail::machine;

void allow_mode_change(bool allowed) {
    machine().mode_change_allowed = allowed;
}

void request_mode_change(int rows) {
    machine().mode_request = rows;
}

int requested_mode() {
    return machine().mode_request;
}

void take_mode_change() {
    auto& m = machine();
    if (m.mode_request == 0 || !m.mode_change_allowed || m.mode_change_held > 0) return;
    const int rows = m.mode_request;
    m.mode_request = 0;
    throw ModeChange{rows};
}

ModeChangeHeld::ModeChangeHeld() {
    ++machine().mode_change_held;
}
ModeChangeHeld::~ModeChangeHeld() {
    --machine().mode_change_held;
}

}  // namespace host
