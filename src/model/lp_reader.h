// The LP reader: the common algebraic LP text format, plain or gzip-compressed, straight into
// a Model (lexemes in lp_lexer.h).
//
//   Maximize                      \ or Minimize; the objective comes first
//    obj: 3 x + 2.5 y - z + 10    \ an optional name; a constant is the objective constant
//   Subject To
//    c1: x + y <= 4               \ operators < <= =< > >= => =
//    2 x - y + 1 >= 3             \ unnamed; a constant on the left moves to the right
//    r: -5 <= x + 2 y <= 10       \ a range: one line, the operators both < or both >
//   Bounds
//    x <= 4                       \ also  -1 <= y <= 1,  z >= -inf,  w free,  x = 3
//   End
//
// Columns come in the order of their first appearance (a column named only in Bounds is one
// too), with bounds [0, +inf) until Bounds says otherwise; the last bound given holds. An
// unnamed row i (from 1) is named c<i> (with a suffix when that name is taken). Terms of one
// variable in one row, or in the objective, are added up. The right-hand side is one number
// (or +-inf, +-infinity); variables on both sides are refused. Each constraint and each bound
// begins a line; a constraint may go on over several lines, but one that begins with a
// constant ("5 <= x + y", "-5 <= x + y <= 10") ends with its line, so that the next line
// cannot be read into it. The words inf and infinity are never variables, and a
// section keyword at the start of a line always begins its section (so "max <= 10" there is
// refused rather than read as a variable named max).
//
// Sections come in this order, each once: objective, Subject To, Bounds, then the integer
// kinds, End; Subject To and Bounds may be left out. Integer and binary columns are read
// and listed in the details (a binary one with bounds [0, 1]); whether the model may be
// solved without their integrality is the caller's rule (model/integrality.h). Refused with
// the line: semi-continuous variables, SOS, quadratic terms, sections out of order, text
// after End.
// Numbers within the limits both readers share (model/number_limits.h): coefficients within
// [kSmallestEntry, kLargestEntry] in magnitude (or zero), other values within
// [kSmallestValue, kMpsInfinity), where kMpsInfinity or more is infinite; nothing that is not
// a finite number (1e400 is refused). Every error is "line N: what
// was expected or is wrong", quoting the text it follows; bytes that do not print are escaped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace model {

// What the file says beyond the Model.
struct LpDetails {
    std::string objective_name;          // empty when the objective has none
    std::vector<char> col_integer;       // declared integer or binary (empty when none is)
    std::size_t first_integer_line = 0;  // where the first one is declared (0: none)
    std::string first_integer;           // "'x' is declared in 'Generals'"
    std::vector<std::string> warnings;   // "line N: ..." (or without a line, for the whole file)
};

// Parses the text of an LP file. False with `error` set ("line N: ...") when it cannot.
bool readLpText(std::string_view text, Model& model, std::string& error);
bool readLpText(std::string_view text, Model& model, std::string& error, LpDetails& details);

// Reads `path` (gzip or plain; a regular file). False with `error` set when the file cannot be
// opened, is not a regular file, is truncated or damaged, or cannot be parsed.
bool readLpFile(const std::string& path, Model& model, std::string& error, LpDetails& details);

}  // namespace model
