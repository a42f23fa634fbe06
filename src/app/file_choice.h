// The program's file choice through the file selection dialog, in its window and colours.
#pragma once

#include <cstdint>
#include <string>

#include "dialog/file_dialog.h"

// `path`: in, the directory to start in (empty: the current one); out, the chosen file: its
// bare name when it lies in the directory that was current, else that directory, a backslash
// and the name. `mask`: in, the pattern; out, the chosen name. `view` is bound to F3, `help`
// to F1. 1 chosen, 0 cancelled.
std::int16_t SelFile(std::string& path, std::string& mask, dialog::FileCallback view,
                     dialog::FileCallback help);
