// The fatal box of the dialog layer: lack of memory and misuse end the program here.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dialog/window.h"
#include "host/console.h"
#include "host/cp866.h"
#include "host/machine.h"
#include "vlwm/monitor.h"

namespace dialog {

void error(const char* line, ...) {
    std::vector<const char*> lines{line};
    va_list ap;
    va_start(ap, line);
    while (const char* next = va_arg(ap, const char*)) lines.push_back(next);
    va_end(ap);
    int width = 0;
    for (const char* l : lines) width = std::max(width, static_cast<int>(std::strlen(l)));

    WinRec box{0x4F, 2, 0x47, 0, ' ', -1};
    console::text_info ti;
    console::gettextinfo(&ti);
    LocWindow(&box, ti.screenwidth / 2, ti.screenheight / 2, width + 4,
              static_cast<int>(lines.size()) + 4, 5);
    SetWindow(&box);
    PutTitle(&box, 0, 2, "Ошибка!"_cp866);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        console::gotoxy(1, static_cast<int>(2 + k));
        Ccputs(lines[k]);
    }
    host::present();
    if (vlwm::MonitorInstalled()) vlwm::FinishMonitor();
    // The terminal is given back on the way out, which takes the box with it: the user
    // reads the same lines on standard error.
    std::fprintf(stderr, "%s\n", cp866::to_utf8("Ошибка!"_cp866).c_str());
    for (const char* l : lines) std::fprintf(stderr, "%s\n", cp866::to_utf8(l).c_str());
    std::fflush(stderr);
    std::exit(1);
}

void memerr(const char* where) {
    error("Не хватает памяти!"_cp866, where, nullptr);
}

}  // namespace dialog
