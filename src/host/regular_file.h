// Files that are read whole (a problem, a model) must be regular files: a FIFO or a terminal
// blocks the open or the read, /dev/zero never ends, a directory reads as nothing.
#pragma once

#include <string>

namespace host {

enum class ReadOpen { kOk, kCannotOpen, kNotRegular };

// Opens `host_path` for reading without blocking on a FIFO or a device, and checks what was
// opened, so no other file can take its place between the check and the open. The
// descriptor (blocking again) or -1 with `result` saying why.
int open_regular(const std::string& host_path, ReadOpen& result);

// True when `host_path` names a regular file (following links).
bool is_regular_file(const std::string& host_path);

}  // namespace host
