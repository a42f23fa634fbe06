// Number texts of the results file, written into a caller's buffer without allocation:
// "%6.3f " fields (as the matrix output) and the stream's default format for doubles
// (6 significant digits, general notation).
#pragma once

#include <cstdint>
#include <string>

namespace lp {

// Appends value as one "%6.3f " field.
void AppendFixed3(std::string& out, double value);
// Appends value as the default stream output of a double prints it (%g).
void AppendGeneral(std::string& out, double value);
void AppendInteger(std::string& out, long long value);
// Appends one iteration block of the results file: "Итерация N" with the number and
// `heading_tail`, the basic values "X<column> = <value>" of the `rows` rows, the objective as
// one "%6.3f " field, and an empty line ("\n" line breaks, CP866).
void AppendIterationBlock(std::string& out, long long iteration, const char* heading_tail,
                          std::int32_t rows, const std::int32_t* basis, const double* x,
                          double objective);

}  // namespace lp
