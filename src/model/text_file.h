// The whole text of a model file, plain or gzip-compressed (zlib reads both). Only regular
// files are read: a device or FIFO could block or never end.
#pragma once

#include <string>
#include <string_view>

namespace model {

// False with `error` set when `path` cannot be opened, is not a regular file, or is a
// compressed stream that is truncated or damaged.
bool readTextFile(const std::string& path, std::string& text, std::string& error);

// `text` with every byte below 0x20 and 0x7f written as \xNN, for messages that quote a file.
std::string escapeForMessage(std::string_view text);

}  // namespace model
