// The problem file reader: directives N and M, the objective line (F), the constraint block
// (LIMITS and the next m rows), ";" comments. Every problem is reported through GError and
// GlobalError; warnings let the load go on.
#pragma once

#include <cstdint>

namespace lp {

// The hint that messages about a bad problem file end with (two lines).
extern const char* err_torun;

// Reads the file into the problem data: 1 when it held an objective line and a complete
// constraint block of the sizes n and m, 0 after a reported error.
std::int16_t LoadInputData(const char* filename);

// Where a load stands while it reports a message: the file name as given and the number of
// the line last read (0 before the first). Batch programs put it in front of each message.
struct ReaderPlace {
    const char* file;
    std::int64_t line;
};
// False outside a load.
bool CurrentReaderPlace(ReaderPlace& place);
// Whether the file of the last load ended its lines with CR alone (no line feed in it).
bool LastFileHadCrOnlyLineEnds();

}  // namespace lp
