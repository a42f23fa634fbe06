// The key-hint line on the bottom row of the screen. Its text is a printf-style format whose
// bytes 1 to 4 switch to the colours BL_Color[0..3] (taking no cell) and whose "_" are elastic
// gaps that spread the hints over the full width. A BL is a scoped object: it saves the row it
// covers and puts it back when destroyed, so nested hint lines unwind in reverse order.
#pragma once

#include <cstdint>

#include "vlwm/putstring.h"
#include "vlwm/screen.h"

namespace vlwm {

// The colours the marker bytes 1..4 select; read when a hint line is built.
extern std::uint8_t BL_Color[4];
inline constexpr std::uint8_t kDefaultHintColours[4] = {0x74, 0x71, 0x70, 0x72};

class BL {
  public:
    VideoText* old;  // the bottom row as it was before, or null when it could not be saved

    explicit BL(const char* format, ...) __attribute__((format(printf, 2, 3)));
    ~BL() { destroy(); }
    BL(const BL&) = delete;
    BL& operator=(const BL&) = delete;

    // Puts the saved row back on the bottom of the screen (once).
    void destroy();
};

// Builds the line of `width` cells that a marked text gives, starting in attribute `text_attr`:
// markers switch colours, gaps share the spare cells (the first gap takes the odd ones), a
// text without gaps is padded in its last cell's colour. Used by BL; public for its tests.
void BuildHintLine(const char* marked, std::uint8_t text_attr, int width, VideoText* line);

}  // namespace vlwm
