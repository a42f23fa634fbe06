// Message boxes: a printf-formatted text in a red framed box centred on the screen, closed by
// one key read through the monitor (hot keys, such as F1 for help, run over the box).
#include "vlwm/message.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "host/console.h"
#include "host/cp866.h"
#include "host/hard_error.h"
#include "vlwm/monitor.h"
#include "vlwm/screen.h"
#include "vlwm/window.h"

namespace vlwm {

int language = 1;

namespace {

// The formatted text's area: longer texts are cut to its size less the terminator.
constexpr std::size_t kTextArea = 5120;
constexpr int kMinTextWidth = 18;
constexpr std::uint8_t kBoxAttr = 0x4F;     // bright white on red
constexpr std::uint8_t kBorderAttr = 0x47;  // light grey on red, also the prompt
constexpr std::uint8_t kShadowAttr = 0x08;

const char* default_title() {
    return language ? " Предупреждение! "_cp866 : " Warning! ";
}
// The Russian prompt begins with the Latin capital H.
const char* key_prompt() {
    return language ? "H"
                      "ажмите клавишу..."_cp866
                    : "Press any key...";
}

// The closing key is read through the monitor; a box shown while it is not installed (a
// caller outside the program's screens) would wait for ever, so it is installed for the
// wait and removed again, the critical-error handler put back as it was.
class MonitorForTheWait {
  public:
    MonitorForTheWait() : started_(!MonitorInstalled()), saved_(host::hard_error_handler()) {
        if (started_) StartMonitor();
    }
    ~MonitorForTheWait() {
        if (!started_) return;
        FinishMonitor();
        host::harderr(saved_);
    }
    MonitorForTheWait(const MonitorForTheWait&) = delete;
    MonitorForTheWait& operator=(const MonitorForTheWait&) = delete;

  private:
    bool started_;
    host::HardErrorHandler saved_;
};

// Writes the text's lines, each centred on its own row of the current text window from row
// 1, leaving the last row to the prompt. The text is shown as it is: a "~" (file names hold
// them) is a character here, not a colour change. Lines wider than the window are cut at
// its right edge, lines below the last free row are not shown.
void show_lines(const char* text) {
    VideoText cells[256];
    const int width = std::min<int>(T.winright - T.winleft + 1, 256);
    const int rows = T.winbottom - T.wintop;  // the last row is the prompt's
    const char* p = text;
    for (int row = 1; row <= rows; ++row) {
        int n = 0;
        for (; *p && *p != '\n'; ++p) {
            if (*p == '\r') continue;
            if (n < width) cells[n++] = {static_cast<std::uint8_t>(*p), T.attribute};
        }
        if (n > 0) {
            PutText(static_cast<std::uint8_t>(T.winleft + (width - n) / 2),
                    static_cast<std::uint8_t>(T.wintop + row - 1), static_cast<std::uint8_t>(n), 1,
                    cells);
        }
        if (*p == 0) return;
        ++p;
    }
}

std::uint8_t show_box(const char* title, const char* format, va_list args) {
    PercentModeOff absolute;
    std::unique_ptr<char[]> text(new (std::nothrow) char[kTextArea]);
    if (!text) return 0;
    if (std::vsnprintf(text.get(), kTextArea, format, args) < 0) text[0] = 0;
    if (title == nullptr) title = default_title();

    int longest = 0, lines = 1, current = 0;
    for (const char* p = text.get(); *p; ++p) {
        if (*p == '\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    const int width = std::max({static_cast<int>(std::strlen(title)), kMinTextWidth, longest});

    CursorHidden hidden;
    VLWIN box(kBoxAttr);  // refreshes T, so the screen size below is the current one
    const int box_width = std::min<int>(width + 4, T.screenwidth);
    const int box_height = std::min<int>(lines + 3, T.screenheight);
    box.AttrBor(kBorderAttr);
    box.Shadow(9, kShadowAttr);
    box.FillChar(' ');
    box.Locate(T.screenwidth / 2, T.screenheight / 2, static_cast<std::uint8_t>(box_width),
               static_cast<std::uint8_t>(box_height), 5);
    box.Open(0, 0);
    if (!box.buf) return 0;
    box.PutTitle(2, kBoxAttr, title);
    show_lines(text.get());
    text.reset();
    console::textattr(kBorderAttr);
    Ccputs(static_cast<std::uint8_t>(box.height - 2), key_prompt());

    const std::int16_t key = [] {
        MonitorForTheWait monitor;
        return Kbd.Wait(0);
    }();
    box.Close();
    return static_cast<std::uint8_t>(key & 0xFF);
}

}  // namespace

std::uint8_t Warning(const char* title, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::uint8_t key = show_box(title, format, args);
    va_end(args);
    return key;
}

void Exit(const char* title, const char* format, ...) {
    va_list args;
    va_start(args, format);
    show_box(title, format, args);
    va_end(args);
    FinishMonitor();
    std::exit(1);
}

}  // namespace vlwm
