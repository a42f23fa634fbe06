#include "dialog/cursor_state.h"

#include "host/machine.h"

namespace dialog {
namespace {

constexpr std::uint8_t kHiddenFlag = 1;
constexpr std::uint8_t kVisibleFlag = 2;
using host::cursor_shape::kHide;
using host::cursor_shape::kOff;
using host::cursor_shape::kReport;
using host::cursor_shape::kRestore;

std::uint8_t state = kVisibleFlag;
std::uint16_t saved_shape = 0;

}  // namespace

int cursor(std::uint16_t shape) {
    std::uint8_t on_entry = state;
    if (shape == kHide) {
        if (state & kVisibleFlag) {
            saved_shape = host::bios_cursor_shape();
            host::bios_set_cursor_shape(static_cast<std::uint16_t>(kOff | (saved_shape & 0xFF)));
            state = kHiddenFlag;
        }
    } else if (shape == kRestore) {
        if (state & kHiddenFlag) {
            host::bios_set_cursor_shape(
                static_cast<std::uint16_t>((saved_shape & 0xFF00) | (saved_shape & 0x3F)));
            state = kVisibleFlag;
        }
    } else if (shape != kReport) {
        host::bios_set_cursor_shape(static_cast<std::uint16_t>((shape & 0xFF00) | (shape & 0x3F)));
        state |= kVisibleFlag;
    }
    return (on_entry & kHiddenFlag) ? 0 : 1;
}

void reset_cursor_state() {
    state = kVisibleFlag;
    saved_shape = 0;
}

}  // namespace dialog
