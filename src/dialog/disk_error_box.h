// The dialog's answer to DOS critical errors: a red box over the middle of the screen that
// names the drive and the error and offers Abort or Retry. Abort (ignore the failed call)
// raises disk_error, through which the listing stays off the drive until the user picks
// another one; Retry repeats the call.
#pragma once

#include <cstdint>

namespace dialog {

extern std::uint16_t disk_error;

// The hard-error hook's handler: code 0..12, status word (bit 15 clear: disk error, drive
// in the low byte, 0 = A:), device header halves (unused). Returns 0 ignore or 1 retry.
int error_handler(int errval, int ax, int bp, int si);

}  // namespace dialog
