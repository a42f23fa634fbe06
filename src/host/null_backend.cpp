#include "host/null_backend.h"

#include <algorithm>
#include <cmath>

namespace host {

void NullBackend::wait_until(double deadline_ms) {
    if (std::isfinite(deadline_ms)) clock_ms_ = std::max(clock_ms_, deadline_ms);
}

Backend& null_backend() {
    static NullBackend instance;
    return instance;
}

}  // namespace host
