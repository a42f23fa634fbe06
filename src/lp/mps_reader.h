// The MPS reader: fixed and free format, plain or gzip-compressed. Sections NAME, OBJSENSE,
// ROWS, COLUMNS (with integer markers), RHS, RANGES, BOUNDS, ENDATA. A file is read as free
// format first (fields separated by blanks) and, when that fails, by the columns of the fixed
// format (so names may hold spaces); the error reported is that of the reading that got
// further. Every error names the line and what is wrong.
#pragma once

#include <string>
#include <string_view>

#include "lp/lp_model.h"

namespace lp {

// Reads `path` (gzip or plain). False with `error` set when the file cannot be read or parsed.
bool ReadMpsFile(const char* path, LpModel& model, std::string& error);
// Parses the text of an MPS file.
bool ReadMpsText(std::string_view text, LpModel& model, std::string& error);

}  // namespace lp
