// The window library's text cursor: hides and restores the hardware cursor shape, telling
// each caller whether it found the cursor visible, so nested users restore what they found.
#include "host/machine.h"
#include "vlwm/message.h"

namespace vlwm {

namespace {

constexpr std::uint8_t kHidden = 1;  // hidden by this routine
constexpr std::uint8_t kVisible = 2;
using host::cursor_shape::kHide;
using host::cursor_shape::kOff;
using host::cursor_shape::kReport;
using host::cursor_shape::kRestore;

std::uint8_t state = kVisible;
std::uint16_t saved_shape = 0;  // start line high, end line low, read by the last hide

std::uint16_t shape_of(std::uint16_t value) {
    return (value & 0xFF00) | (value & 0x3F);
}

}  // namespace

int cursor(std::uint16_t shape) {
    const std::uint8_t on_entry = state;
    switch (shape) {
        case kHide:
            if (state & kVisible) {
                saved_shape = host::bios_cursor_shape();
                host::bios_set_cursor_shape(kOff | (saved_shape & 0x00FF));
                state = kHidden;
            }
            break;
        case kRestore:
            if (state & kHidden) {
                host::bios_set_cursor_shape(shape_of(saved_shape));
                state = kVisible;
            }
            break;
        case kReport:
            break;
        default:
            host::bios_set_cursor_shape(shape_of(shape));
            state |= kVisible;
            break;
    }
    return (on_entry & kHidden) ? 0 : 1;
}

void reset_cursor_state() {
    state = kVisible;
    saved_shape = 0;
}

}  // namespace vlwm
