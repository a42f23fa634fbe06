// A string in a fixed-width field of one screen row: the text, then spaces to the field's end.
// The window library writes menu items, viewer lines and the title line with it.
#pragma once

#include <cstdint>

namespace vlwm {

// Writes `width` cells from screen cell (x, y) in attribute `attr`: the characters of `text`,
// then spaces once it has ended (a null text is empty). Rows are taken as 80 cells long,
// whatever the screen width says; a width of 0 or less writes nothing. Cells beyond the video
// page are not written.
void PutString(const char* text, std::uint8_t x, std::uint8_t y, std::int16_t width,
               std::uint8_t attr);

}  // namespace vlwm
