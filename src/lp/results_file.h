// The solve run and its results file: the echo of the input data, one block per iteration
// and the verdict, in CP866 with CR LF line breaks.
#pragma once

#include <cstdint>
#include <ostream>

#include "lp/dos_text_file.h"

namespace lp {

// Name of the results file ("TABULON.RES", in the current directory).
extern const char* OutFile;
// The results file while a run writes it.
extern DosTextFile OFile;

// Creates the results file, writes the echo, runs the iteration and closes the file: 1 when
// the run reached a verdict, 0 when the file cannot be written or the run was abandoned
// (reported through GlobalError in both cases).
std::int16_t MSimplex();

// The input echo: n, m, C, A and B as "%6.3f " fields, then a line of 56 asterisks.
void WriteInputEcho(std::ostream& out);

}  // namespace lp
