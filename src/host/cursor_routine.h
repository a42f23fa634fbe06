// The cursor routine over the BIOS cursor shape: kHide hides the cursor (remembering its
// shape), kRestore puts the remembered shape back, kReport only reports, any other value
// sets that shape (host/cursor_shapes.h). Each call answers 1 when the cursor was visible
// on entry, so nested users restore what they found. The window library and the dialog
// layer each own one, with its own state.
#pragma once

#include <cstdint>

namespace host {

class CursorRoutine {
  public:
    int operator()(std::uint16_t shape);
    // "Visible", no shape remembered: the state at start.
    void reset();

  private:
    static constexpr std::uint8_t kHidden = 1;  // hidden by this routine
    static constexpr std::uint8_t kVisible = 2;
    std::uint8_t state_ = kVisible;
    std::uint16_t saved_shape_ = 0;  // start line high, end line low, read by the last hide
};

}  // namespace host
