// The file selection dialog: browse drives and directories in a framed window and choose a
// file. F1..F10 may be bound to callbacks that get the current entry's slot (its name
// first) and answer: negative cancels the dialog, 5 rebuilds the list, 6 rebuilds it with
// the (rewritten) entry text as the mask, anything else goes on.
//
// The dialog reads keys from the console, not through the monitor: remove the monitor
// before calling it. It installs its own critical-error handler (the disk-error box).
#pragma once

#include <cstdint>
#include <string>

#include "dialog/menu.h"
#include "dialog/window.h"

namespace dialog {

using FileCallback = std::uint8_t (*)(char* entry);

extern WinRec wtf;  // the file window
extern WinRec wdf;  // the drive window

// The dialog itself. `key` starts the pairs of a key number 1..10 and a callback, ended by
// the key number 0. 0 chosen, -1 cancelled; `path` is the directory shown last, `mask` the
// chosen name ("..." chooses a directory).
std::int16_t SelectFile(WinRec* win, std::uint8_t curattr, WinRec* drvwin, std::uint8_t drvattr,
                        std::string& path, std::string& mask, int key, ...);

// The file list's executor: 0 Enter, -1 Esc or a negative callback answer, -5 and -6.
std::int16_t MenuExec_file(MenuRec* list, WinRec* win, FileCallback* table);

}  // namespace dialog
