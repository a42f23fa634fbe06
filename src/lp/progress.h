// The iteration number shown while a solve run works: nowhere by default; the interactive
// program installs a display that writes it into the progress window.
#pragma once

#include <cstdint>

namespace lp {

using IterationDisplay = void (*)(std::int64_t iteration);

void ShowIteration(std::int64_t iteration);
// Installs `display` (null: none) and returns the previous one.
IterationDisplay SetIterationDisplay(IterationDisplay display);

}  // namespace lp
