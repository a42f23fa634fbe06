// How the 16 PC text colours and the attribute byte look on a terminal, for each kind of
// colour support a terminal can offer: its own palette set to the VGA colours, the nearest
// entries of the 256-colour palette, the 16 ANSI colours, or 8 colours with bold for the
// bright foregrounds. Pure functions; the terminal backend applies them through ncurses.
#pragma once

#include <cstdint>

namespace host::terminal {

enum class ColourMode {
    Exact,       // palette entries 16-31 redefined to the VGA colours
    Palette256,  // the nearest colours of the xterm 256-colour palette
    Ansi16,      // the 16 ANSI colours, in their own order
    Ansi8,       // 8 ANSI colours; bright foregrounds in bold, bright backgrounds lost
    Mono,        // no colour: bright as bold, a coloured background as reverse video
};

// The best mode the terminal supports.
ColourMode choose_colour_mode(int colours, int pairs, bool can_change_colours);

// The VGA colour of PC colour `pc` (0-15) as 0xRRGGBB.
std::uint32_t vga_rgb(int pc);

// Number of PC colours a mode tells apart (16, or 8 for Ansi8 and Mono), which is also the
// number of colour pairs per foreground.
int colours_per_pair(ColourMode mode);

// The terminal's colour number for PC colour `pc` (below colours_per_pair(mode)).
int terminal_colour(ColourMode mode, int pc);

// The index of the xterm 256-colour palette entry nearest to 0xRRGGBB (16-255).
int nearest_palette_entry(std::uint32_t rgb);

// How one attribute byte is drawn.
struct CellLook {
    int fg = 7;  // PC colour, below colours_per_pair(mode)
    int bg = 0;
    bool bold = false;
    bool blink = false;
    bool reverse = false;
};
// `blink_switch` is the BIOS blink/intensity switch: on, bit 7 blinks; off, it is the bright
// half of the background.
CellLook look_of(std::uint8_t attr, bool blink_switch, ColourMode mode);

}  // namespace host::terminal
