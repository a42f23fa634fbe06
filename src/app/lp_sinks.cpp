#include "app/lp_sinks.h"

#include <cstdio>

#include "lp/gerror.h"
#include "lp/progress.h"
#include "vlwm/message.h"
#include "vlwm/screen.h"

using namespace lp;
using namespace vlwm;

void ShowErrorInBox(const char* cp866_text) {
    Warning(nullptr, "%s", cp866_text);
}

void ShowIterationOnScreen(std::int64_t iteration) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(iteration));
    Ccputs(4, text);
}

void InstallLpSinks() {
    SetGlobalErrorSink(ShowErrorInBox);
    SetIterationDisplay(ShowIterationOnScreen);
}
