#include "host/terminal/colours.h"

namespace host::terminal {

namespace {
constexpr std::uint32_t kVga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// PC order (blue first) to ANSI order (red first).
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
// Channel levels of the 6 x 6 x 6 colour cube of the 256-colour palette.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

int distance(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        int x = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        d += x * x;
    }
    return d;
}
}  // namespace

ColourMode choose_colour_mode(int colours, int pairs, bool can_change_colours) {
    if (colours >= 256 && pairs >= 256) {
        return can_change_colours ? ColourMode::Exact : ColourMode::Palette256;
    }
    if (colours >= 16 && pairs >= 256) return ColourMode::Ansi16;
    if (colours >= 8 && pairs >= 64) return ColourMode::Ansi8;
    return ColourMode::Mono;
}

std::uint32_t vga_rgb(int pc) {
    return kVga[pc & 15];
}

int colours_per_pair(ColourMode mode) {
    return mode == ColourMode::Ansi8 || mode == ColourMode::Mono ? 8 : 16;
}

int nearest_palette_entry(std::uint32_t rgb) {
    int best = 16, best_d = 1 << 30;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b) {
                std::uint32_t c =
                    std::uint32_t(kCubeLevels[r] << 16 | kCubeLevels[g] << 8 | kCubeLevels[b]);
                int d = distance(rgb, c);
                if (d < best_d) best = 16 + 36 * r + 6 * g + b, best_d = d;
            }
    for (int i = 0; i < 24; ++i) {
        std::uint32_t v = std::uint32_t(8 + 10 * i);
        int d = distance(rgb, v << 16 | v << 8 | v);
        if (d < best_d) best = 232 + i, best_d = d;
    }
    return best;
}

int terminal_colour(ColourMode mode, int pc) {
    switch (mode) {
        case ColourMode::Exact:
            return 16 + (pc & 15);
        case ColourMode::Palette256:
            return nearest_palette_entry(kVga[pc & 15]);
        case ColourMode::Ansi16:
            return kPcToAnsi[pc & 7] + (pc & 8);
        case ColourMode::Ansi8:
        case ColourMode::Mono:
            return kPcToAnsi[pc & 7];
    }
    return 0;
}

CellLook look_of(std::uint8_t attr, bool blink_switch, ColourMode mode) {
    CellLook look;
    look.fg = attr & 0x0F;
    look.bg = attr >> 4;
    if (blink_switch) {
        look.blink = (attr & 0x80) != 0;
        look.bg &= 7;
    }
    if (colours_per_pair(mode) == 8) {
        look.bold = (look.fg & 8) != 0;
        look.fg &= 7;
        look.bg &= 7;
    }
    if (mode == ColourMode::Mono) {
        look.reverse = look.bg > look.fg;  // the background is the lighter one
        look.fg = 7;
        look.bg = 0;
    }
    return look;
}

}  // namespace host::terminal
