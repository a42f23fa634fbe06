// The iteration number shown while a solve run works: by default centred on row 4 of the
// current text window (the progress window's interior); batch programs switch it off.
#pragma once

#include <cstdint>

using IterationDisplay = void (*)(std::int64_t iteration);

void ShowIteration(std::int64_t iteration);
// Installs `display` (null: none) and returns the previous one.
IterationDisplay SetIterationDisplay(IterationDisplay display);
// The default: the number in decimal, centred on row 4 with Ccputs.
void ShowIterationOnScreen(std::int64_t iteration);
