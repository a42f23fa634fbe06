#include "host/hard_error.h"

namespace host {
namespace {
HardErrorHandler installed = nullptr;
}

void harderr(HardErrorHandler handler) {
    installed = handler;
}
HardErrorHandler hard_error_handler() {
    return installed;
}

int raise_critical_error(int errval, int ax, int bp, int si) {
    return installed ? installed(errval, ax, bp, si) : kHardFail;
}

}  // namespace host
