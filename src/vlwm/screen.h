// Screen cells: direct reads and writes of the colour text page, attributes of cells, the
// blink/intensity switch, and centred multi-line text with inline colour changes.
// Coordinates are absolute screen cells, 1-based; nothing here clips or checks them.
#pragma once

#include <cstdint>

#include "host/console.h"

namespace vlwm {

// One screen cell, laid out as in text video memory.
struct VideoText {
    std::uint8_t sym;
    std::uint8_t attr;
};
static_assert(sizeof(VideoText) == 2);

using text_info = console::text_info;

// The console's description of the screen and its current text window.
extern text_info T;
// Percent-coordinate mode: 0 cells; 1 positions are percentages; 2 or more sizes too.
extern std::uint8_t ScreenPer;

// A percentage of a screen dimension, as the percent mode computes it.
int PercentOf(int dimension, int percent);

void PutText(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h,
             const VideoText* cells);
void GetText(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h, VideoText* cells);
void PutText(std::uint8_t x, std::uint8_t y, std::uint8_t attr, std::uint8_t ch);
void Att(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h, std::uint8_t attr);
void Att(std::uint8_t x, std::uint8_t y, std::uint8_t attr);
std::uint8_t Att(std::uint8_t x, std::uint8_t y);

// Bit 3 of `mode` set: attribute bit 7 blinks; clear: it selects a bright background.
void SetBackGround(std::int16_t mode);
void SetBackGround();

// Writes `text` centred into the current text window from window row `row`; "~" followed by
// a byte makes that byte the attribute of the following characters.
void Ccputs(std::uint8_t row, const char* text);

}  // namespace vlwm
