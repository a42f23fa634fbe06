#include "vlwm/screen.h"

#include <new>

#include "host/machine.h"

namespace vlwm {

text_info T{1, 1, 80, 25, 7, 7, 3, 25, 80, 1, 1};
std::uint8_t ScreenPer = 0;

namespace {
std::int16_t background_mode = 8;

VideoText* cell_at(int x, int y) {
    return reinterpret_cast<VideoText*>(host::video_page()) + (y - 1) * T.screenwidth + (x - 1);
}

void convert_position(std::uint8_t& x, std::uint8_t& y) {
    if (ScreenPer == 0) return;
    x = static_cast<std::uint8_t>(PercentOf(T.screenwidth, x));
    y = static_cast<std::uint8_t>(PercentOf(T.screenheight, y));
}

void convert_size(std::uint8_t& w, std::uint8_t& h) {
    if (ScreenPer < 2) return;
    w = static_cast<std::uint8_t>(PercentOf(T.screenwidth, w));
    h = static_cast<std::uint8_t>(PercentOf(T.screenheight, h));
}
}  // namespace

int PercentOf(int dimension, int percent) {
    auto value = static_cast<std::int16_t>(dimension * percent + percent / 2);
    return value / 100;
}

void PutText(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h,
             const VideoText* cells) {
    convert_position(x, y);
    convert_size(w, h);
    for (int row = 0; row < h; ++row) {
        VideoText* dst = cell_at(x, y + row);
        for (int col = 0; col < w; ++col) dst[col] = cells[row * w + col];
    }
    host::present_soon();
}

void GetText(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h, VideoText* cells) {
    convert_position(x, y);
    convert_size(w, h);
    for (int row = 0; row < h; ++row) {
        const VideoText* src = cell_at(x, y + row);
        for (int col = 0; col < w; ++col) cells[row * w + col] = src[col];
    }
}

void PutText(std::uint8_t x, std::uint8_t y, std::uint8_t attr, std::uint8_t ch) {
    convert_position(x, y);
    *cell_at(x, y) = VideoText{ch, attr};
}

void Att(std::uint8_t x, std::uint8_t y, std::uint8_t w, std::uint8_t h, std::uint8_t attr) {
    convert_position(x, y);
    convert_size(w, h);
    for (int row = 0; row < h; ++row) {
        VideoText* dst = cell_at(x, y + row);
        for (int col = 0; col < w; ++col) dst[col].attr = attr;
    }
}

void Att(std::uint8_t x, std::uint8_t y, std::uint8_t attr) {
    convert_position(x, y);
    cell_at(x, y)->attr = attr;
}

std::uint8_t Att(std::uint8_t x, std::uint8_t y) {
    convert_position(x, y);
    return cell_at(x, y)->attr;
}

void SetBackGround(std::int16_t mode) {
    host::bios_set_blink((mode & 8) != 0);
    background_mode = mode;
}

void SetBackGround() {
    SetBackGround(background_mode);
}

void Ccputs(std::uint8_t row, const char* text) {
    console::gettextinfo(&T);
    if (ScreenPer != 0) row = static_cast<std::uint8_t>(PercentOf(T.screenheight, row));
    std::uint8_t a = T.attribute;
    const int window_width = T.winright - T.winleft + 1;
    const char* p = text;
    while (row <= T.winbottom - T.wintop + 1) {
        const char* end = p;
        int visible = 0;
        while (*end && *end != '\n') {
            if (*end == '\r') {
                ++end;
            } else if (*end == '~') {
                end += end[1] ? 2 : 1;
            } else {
                ++visible;
                ++end;
            }
        }
        if (end != p) {
            auto* cells = new (std::nothrow) VideoText[visible > 0 ? visible : 1];
            if (!cells) return;
            int k = 0;
            for (const char* q = p; q < end; ++q) {
                if (*q == '\r') continue;
                if (*q == '~') {
                    if (q + 1 < end) a = static_cast<std::uint8_t>(*++q);
                    continue;
                }
                cells[k++] = VideoText{static_cast<std::uint8_t>(*q), a};
            }
            int d = (window_width - visible) / 2;
            if (d < 0) d = 0;
            // Absolute cells: the row was converted above, the position must not be again.
            // A line wider than the window runs on past its edge, but never past the page.
            VideoText* dst = cell_at(T.winleft + d, T.wintop + row - 1);
            const VideoText* page_end =
                reinterpret_cast<VideoText*>(host::video_page()) + T.screenwidth * T.screenheight;
            for (int i = 0; i < visible && dst + i < page_end; ++i) dst[i] = cells[i];
            host::present_soon();
            delete[] cells;
        }
        if (*end == 0) return;
        p = end + 1;
        ++row;
    }
}

}  // namespace vlwm
