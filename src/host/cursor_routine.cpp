#include "host/cursor_routine.h"

#include "host/cursor_shapes.h"
#include "host/machine.h"

namespace host {
namespace {

std::uint16_t shape_of(std::uint16_t value) {
    return (value & 0xFF00) | (value & 0x3F);
}

}  // namespace

int CursorRoutine::operator()(std::uint16_t shape) {
    const std::uint8_t on_entry = state_;
    switch (shape) {
        case cursor_shape::kHide:
            if (state_ & kVisible) {
                saved_shape_ = bios_cursor_shape();
                bios_set_cursor_shape(cursor_shape::kOff | (saved_shape_ & 0x00FF));
                state_ = kHidden;
            }
            break;
        case cursor_shape::kRestore:
            if (state_ & kHidden) {
                bios_set_cursor_shape(shape_of(saved_shape_));
                state_ = kVisible;
            }
            break;
        case cursor_shape::kReport:
            break;
        default:
            bios_set_cursor_shape(shape_of(shape));
            state_ |= kVisible;
            break;
    }
    return (on_entry & kHidden) ? 0 : 1;
}

void CursorRoutine::reset() {
    state_ = kVisible;
    saved_shape_ = 0;
}

}  // namespace host
