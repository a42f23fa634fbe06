#include "host/reset.h"

#include "host/dos_drives.h"
#include "host/hard_error.h"

namespace host {

void reset() {
    harderr(nullptr);
    dos::reset_drives();
}

}  // namespace host
