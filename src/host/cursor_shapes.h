// The one table of cursor shapes: a shape is the start scan line in the high byte and the
// end line in the low byte; bit 5 of the start line switches the cursor off. The cursor
// routines of the window library and of the dialog layer take a shape or one of the
// commands below.
#pragma once

#include <cstdint>

namespace host::cursor_shape {

inline constexpr std::uint16_t kUnderline = 0x0607;  // the BIOS default
inline constexpr std::uint16_t kOff = 0x2000;        // the off bit alone
inline constexpr std::uint16_t kHide = 250;          // command: hide, remembering the shape
inline constexpr std::uint16_t kRestore = 0xFFFB;    // command (-5): the remembered shape back
inline constexpr std::uint16_t kReport = 0xFFFC;     // command (-4): only report visibility

// A scope that hides the cursor through a cursor routine (the window library's or the dialog
// layer's, each with its own state) and brings it back only if it was visible on entry.
template <int (*Routine)(std::uint16_t)>
class HiddenBy {
  public:
    HiddenBy() : was_visible_(Routine(kHide)) {}
    ~HiddenBy() {
        if (was_visible_) Routine(kRestore);
    }
    HiddenBy(const HiddenBy&) = delete;
    HiddenBy& operator=(const HiddenBy&) = delete;

  private:
    int was_visible_;
};

}  // namespace host::cursor_shape
