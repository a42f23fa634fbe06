#include "lp/progress.h"

#include <cstdio>

#include "vlwm/screen.h"

namespace {
IterationDisplay current_display = ShowIterationOnScreen;
}

void ShowIterationOnScreen(std::int64_t iteration) {
    char text[24];
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(iteration));
    Ccputs(4, text);
}

void ShowIteration(std::int64_t iteration) {
    if (current_display) current_display(iteration);
}

IterationDisplay SetIterationDisplay(IterationDisplay display) {
    IterationDisplay previous = current_display;
    current_display = display;
    return previous;
}
