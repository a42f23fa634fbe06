#include "host/terminal/colours.h"

#include <gtest/gtest.h>

namespace {

using host::terminal::ColourMode;
using host::terminal::look_of;
using host::terminal::terminal_colour;

TEST(Colours, ModeFollowsWhatTheTerminalOffers) {
    using host::terminal::choose_colour_mode;
    EXPECT_EQ(choose_colour_mode(256, 65536, true), ColourMode::Exact);
    EXPECT_EQ(choose_colour_mode(256, 65536, false), ColourMode::Palette256);
    EXPECT_EQ(choose_colour_mode(16, 256, false), ColourMode::Ansi16);
    EXPECT_EQ(choose_colour_mode(256, 64, false), ColourMode::Ansi8);  // too few pairs
    EXPECT_EQ(choose_colour_mode(8, 64, true), ColourMode::Ansi8);
    EXPECT_EQ(choose_colour_mode(0, 0, false), ColourMode::Mono);
}

TEST(Colours, PcColoursInAnsiOrder) {
    // PC: black, blue, green, cyan, red, magenta, brown, light grey; ANSI puts red first.
    const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int pc = 0; pc < 16; ++pc) {
        EXPECT_EQ(terminal_colour(ColourMode::Ansi16, pc), ansi[pc]) << pc;
        EXPECT_EQ(terminal_colour(ColourMode::Ansi8, pc & 7), ansi[pc & 7]) << pc;
        EXPECT_EQ(terminal_colour(ColourMode::Exact, pc), 16 + pc) << pc;
    }
}

TEST(Colours, NearestEntriesOfThe256ColourPalette) {
    struct Case {
        int pc, entry;
    } cases[] = {
        {0, 16},    // 000000: the cube's black
        {1, 19},    // 0000AA -> 0000AF
        {6, 130},   // AA5500 -> AF5F00
        {7, 248},   // AAAAAA -> grey A8A8A8
        {8, 240},   // 555555 -> grey 585858
        {9, 63},    // 5555FF -> 5F5FFF
        {14, 227},  // FFFF55 -> FFFF5F
        {15, 231},  // FFFFFF
    };
    for (auto c : cases) EXPECT_EQ(terminal_colour(ColourMode::Palette256, c.pc), c.entry) << c.pc;
}

TEST(Colours, BlinkSwitchDecidesWhatBitSevenMeans) {
    struct Case {
        std::uint8_t attr;
        bool blink_switch;
        ColourMode mode;
        int fg, bg;
        bool bold, blink;
    } cases[] = {
        {0x1F, true, ColourMode::Palette256, 15, 1, false, false},
        {0xCE, false, ColourMode::Palette256, 14, 12, false, false},  // bright red background
        {0xCE, true, ColourMode::Palette256, 14, 4, false, true},     // red, blinking
        {0x1F, true, ColourMode::Ansi8, 7, 1, true, false},           // bright as bold
        {0xCE, false, ColourMode::Ansi8, 6, 4, true, false},          // bright background lost
    };
    for (auto c : cases) {
        auto look = look_of(c.attr, c.blink_switch, c.mode);
        EXPECT_EQ(look.fg, c.fg) << int(c.attr);
        EXPECT_EQ(look.bg, c.bg) << int(c.attr);
        EXPECT_EQ(look.bold, c.bold) << int(c.attr);
        EXPECT_EQ(look.blink, c.blink) << int(c.attr);
    }
}

TEST(Colours, MonochromeShowsLightBackgroundsReversed) {
    EXPECT_TRUE(look_of(0x70, true, ColourMode::Mono).reverse);   // black on grey
    EXPECT_FALSE(look_of(0x1F, true, ColourMode::Mono).reverse);  // white on blue
    EXPECT_TRUE(look_of(0x1F, true, ColourMode::Mono).bold);
}

}  // namespace
