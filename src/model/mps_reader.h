// The MPS reader: fixed and free format, plain or gzip-compressed, straight into a Model.
// Sections NAME, OBJSENSE, ROWS, COLUMNS (with integer markers), RHS, RANGES, BOUNDS
// (UP LO FX FR MI PL BV LI UI), ENDATA. Integer columns are read and listed in the details;
// whether the model may be solved without their integrality is the caller's rule. A file is read as
// free format first (fields separated by blanks) and, when that fails on a line whose fixed-format
// fields hold a name with a blank, by the columns of the fixed format; the error reported is that
// of the reading that got further. Every error names the line and what is wrong; bytes that do not
// print are escaped in it.
//
// Row sides from the right-hand side b and the range r:  L: [b - |r|, b],  G: [b, b + |r|],
// E: [b, b + r] for r >= 0, [b + r, b] for r < 0. A right-hand side on the objective row
// gives the objective constant -b. The first N row is the objective; later N rows are dropped.
//
// Numbers: a bound, right-hand side or range of magnitude kMpsInfinity or more is infinite.
// Matrix entries and costs must lie within [kSmallestEntry, kLargestEntry] in magnitude (or be
// zero), other finite values within [kSmallestValue, kMpsInfinity): outside that, scaling
// cannot bring the model near 1 without overflow or underflow, and the file is refused with
// the line. Text that is not a finite number (1e400, inf, nan) is refused too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "model/number_limits.h"

namespace model {

// What the file says beyond the Model.
struct MpsDetails {
    std::string objective_name;
    std::vector<char> col_integer;       // num_col: declared integer (or binary)
    std::size_t first_integer_line = 0;  // where the first one is declared (0: none)
    std::string first_integer;           // "'X1' is in an integer block"
    std::vector<std::string> warnings;   // "line N: ..." (or without a line, for the whole file)
};

// Parses the text of an MPS file. False with `error` set ("line N: ...") when it cannot.
bool readMpsText(std::string_view text, Model& model, std::string& error);
bool readMpsText(std::string_view text, Model& model, std::string& error, MpsDetails& details);

// Reads `path` (gzip or plain; a regular file). False with `error` set when the file cannot be
// opened, is not a regular file, is truncated or damaged, or cannot be parsed.
bool readMpsFile(const std::string& path, Model& model, std::string& error, MpsDetails& details);

}  // namespace model
