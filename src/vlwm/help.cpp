#include "vlwm/help.h"

#include <cstring>

#include "host/console.h"
#include "host/cp866.h"
#include "vlwm/monitor.h"
#include "vlwm/screen.h"
#include "vlwm/viewer.h"
#include "vlwm/window.h"

namespace vlwm {

namespace {
char help_file[kHelpFileChars + 1] = "vloka.hlp";
char help_section[kHelpSectionChars + 1] = "";
std::uint8_t help_colors[3] = {0x32, 0x72, 0};  // interior, border, terminator

void copy_cut(char* to, const char* from, std::size_t chars) {
    std::size_t n = from ? std::strlen(from) : 0;
    if (n > chars) n = chars;
    if (n) std::memcpy(to, from, n);
    to[n] = 0;
}
}  // namespace

void SetHelp(const char* file, const char* section, const std::uint8_t* colors) {
    copy_cut(help_file, file, kHelpFileChars);
    copy_cut(help_section, section, kHelpSectionChars);
    help_colors[0] = colors[0];
    help_colors[1] = colors[1];
}

void SetHelp(const char* section) {
    copy_cut(help_section, section, kHelpSectionChars);
}

const char* HelpFile() {
    return help_file;
}
const char* HelpSection() {
    return help_section;
}
std::uint8_t HelpInteriorColor() {
    return help_colors[0];
}
std::uint8_t HelpBorderColor() {
    return help_colors[1];
}

void HelpHotKey() {
    const std::uint8_t saved_percent = ScreenPer;
    ScreenPer = 0;
    StopTimer();
    VLWIN w(help_colors[0]);
    w.AttrBor(help_colors[1]);
    w.Shadow(9, 8);
    const int sw = T.screenwidth, sh = T.screenheight;
    w.Locate(static_cast<std::uint8_t>(sw / 2), static_cast<std::uint8_t>(sh / 2 + 1),
             static_cast<std::uint8_t>((sw / 4) * 3 + 2), static_cast<std::uint8_t>((sh / 4) * 3),
             5);
    w.Open(1, 30);
    w.PutTitle(2, help_colors[1], " Помощь "_cp866);
    w.PutTitle(8, 0, kViewerKeyHints);
    // The interior less one column at each side.
    console::window(w.left + 2, w.top + 1, w.left + w.width - 3, w.top + w.height - 2);
    TextShow(help_file, help_section);
    GoTimer();
    ScreenPer = saved_percent;
    w.Close();
}

}  // namespace vlwm
