#include "vlwm/hintline.h"

#include <cstdarg>
#include <cstdio>
#include <new>

namespace vlwm {

std::uint8_t BL_Color[4] = {kDefaultHintColours[0], kDefaultHintColours[1], kDefaultHintColours[2],
                            kDefaultHintColours[3]};

namespace {
constexpr int kFormatBytes = 200;  // the formatted text is at most 199 characters

// Writes the bottom row with the percent mode off: it is an absolute screen row.
void put_bottom_row(const VideoText* cells) {
    const std::uint8_t saved = ScreenPer;
    ScreenPer = 0;
    PutText(1, T.screenheight, T.screenwidth, 1, cells);
    ScreenPer = saved;
}
}  // namespace

void BuildHintLine(const char* marked, std::uint8_t text_attr, int width, VideoText* line) {
    std::uint8_t attr = text_attr;
    int j = 0, gaps = 0;
    for (const char* p = marked; *p && j < width; ++p) {
        const auto byte = static_cast<std::uint8_t>(*p);
        if (byte >= 1 && byte <= 4) {
            attr = BL_Color[byte - 1];
            continue;
        }
        if (byte == '_') ++gaps;
        line[j++] = VideoText{byte, attr};
    }

    if (j == width) {
        for (int k = 0; k < width; ++k)
            if (line[k].sym == '_') line[k].sym = ' ';
        return;
    }
    if (gaps == 0) {
        const std::uint8_t pad = j > 0 ? line[j - 1].attr : text_attr;
        for (int k = j; k < width; ++k) line[k] = VideoText{' ', pad};
        return;
    }

    // The gaps share their own cells and the spare ones; working from the right end keeps the
    // cells not yet moved intact.
    const int e = width - j + gaps;
    const int q = e / gaps, r = e - q * gaps;
    auto gap_length = [&](int g) {
        if (gaps == 1) return e;
        if (g == 0) return q + r - r / 2;
        if (g == gaps - 1) return q + r / 2;
        return q;
    };
    int dst = width;
    int g = gaps - 1;
    for (int src = j - 1; src >= 0; --src) {
        if (line[src].sym != '_') {
            line[--dst] = line[src];
            continue;
        }
        const std::uint8_t gap_attr = line[src].attr;
        for (int k = gap_length(g--); k > 0; --k) line[--dst] = VideoText{' ', gap_attr};
    }
}

BL::BL(const char* format, ...) : old(new (std::nothrow) VideoText[T.screenwidth]) {
    const std::uint8_t saved = ScreenPer;
    ScreenPer = 0;
    if (old) GetText(1, T.screenheight, T.screenwidth, 1, old);
    ScreenPer = saved;

    char* text = new (std::nothrow) char[kFormatBytes];
    VideoText* line = new (std::nothrow) VideoText[T.screenwidth];
    if (text && line) {
        va_list ap;
        va_start(ap, format);
        std::vsnprintf(text, kFormatBytes, format, ap);
        va_end(ap);
        BuildHintLine(text, T.attribute, T.screenwidth, line);
        put_bottom_row(line);
    }
    delete[] line;
    delete[] text;
}

void BL::destroy() {
    if (!old) return;
    put_bottom_row(old);
    delete[] old;
    old = nullptr;
}

}  // namespace vlwm
