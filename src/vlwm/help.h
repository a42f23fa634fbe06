// Context help: the program-wide help file, help section and help colours, and HelpHotKey,
// the function bound to F1 that shows the current section in a window over any screen that
// reads keys through the monitor. Screens change the section with SetHelp as the user moves.
#pragma once

#include <cstdint>

namespace vlwm {

// Longest help section label kept; a longer one is cut.
inline constexpr int kHelpSectionChars = 40;
// Longest help file name kept. The name may be a host path found in one of the places where
// the help file is looked for, so it is not held to the 80 characters of a DOS name.
inline constexpr int kHelpFileChars = 4095;

// File name, section label and the two colours (interior, border).
void SetHelp(const char* file, const char* section, const std::uint8_t* colors);
void SetHelp(const char* section);

// The current settings.
const char* HelpFile();
const char* HelpSection();
std::uint8_t HelpInteriorColor();
std::uint8_t HelpBorderColor();

// Shows the current help section: a framed window growing from its top-left corner, three
// quarters of the screen, with the viewer inside a margin of one column; Esc closes it. The
// timer tick stands still meanwhile, so nothing it draws shows over the help.
void HelpHotKey();

}  // namespace vlwm
