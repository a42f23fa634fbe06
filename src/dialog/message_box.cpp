// The dialog layer's message box.
#include "dialog/message_box.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

#include "dialog/cursor_state.h"
#include "dialog/window.h"
#include "host/console.h"
#include "host/cp866.h"

namespace dialog {

std::int16_t Warning(const char* line, ...) {
    const char* prompt = " Нажмите клавишу."_cp866;
    CursorHidden hidden;
    console::text_info ti;
    console::gettextinfo(&ti);
    std::vector<const char*> lines{line};
    va_list ap;
    va_start(ap, line);
    while (const char* next = va_arg(ap, const char*)) lines.push_back(next);
    va_end(ap);
    int width = std::max(17, static_cast<int>(std::strlen(prompt)));
    for (const char* l : lines) width = std::max(width, static_cast<int>(std::strlen(l)));
    const int n = static_cast<int>(lines.size());

    WinRec* box = CreateWindow(0x4F, 2, 0x47, 9, ' ', -1);
    // Dropped on every way out, the unwinding of a mode change included.
    std::unique_ptr<WinRec, void (*)(WinRec*)> owned(box, DropWindow);
    LocWindow(box, ti.screenwidth / 2, ti.screenheight / 2, width + 4, n + 6, 5);
    OpenWindow(box);
    PutTitle(box, 0x4F, 2, " Предупреждение! "_cp866);
    for (int k = 0; k < n; ++k) {
        console::gotoxy(1, 2 + k);
        Ccputs(lines[k]);
    }
    console::textattr((box->attr & 0xF0) | 0x07);
    console::gotoxy(1, n + 3);
    Ccputs(prompt);

    while (console::kbhit()) console::getch();  // only a fresh key answers the box
    int key = wmt_getch();
    if (key == 0) console::getch();
    owned.reset();
    return static_cast<std::int16_t>(key);
}

}  // namespace dialog
