// The hard-error hook: DOS critical errors (drive not ready, read fault, general failure)
// reach the handler installed here, whose answer the failing call obeys.
#pragma once

namespace host {

enum HardErrorAnswer { kHardIgnore = 0, kHardRetry = 1, kHardAbort = 2, kHardFail = 3 };

// errval: the DOS error code (2 drive not ready, 11 read fault, 12 general failure);
// ax: bit 15 clear for a disk error, low byte the drive (0 = A:); bp, si: device details.
using HardErrorHandler = int (*)(int errval, int ax, int bp, int si);

void harderr(HardErrorHandler handler);
HardErrorHandler hard_error_handler();

// Asks the installed handler (none installed: fail) and returns its answer.
int raise_critical_error(int errval, int ax, int bp, int si);

}  // namespace host
