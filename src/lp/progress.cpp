#include "lp/progress.h"

namespace lp {

namespace {
IterationDisplay current_display = nullptr;
}

void ShowIteration(std::int64_t iteration) {
    if (current_display) current_display(iteration);
}

IterationDisplay SetIterationDisplay(IterationDisplay display) {
    IterationDisplay previous = current_display;
    current_display = display;
    return previous;
}

}  // namespace lp
