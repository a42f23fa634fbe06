// Reads the lines a viewer shows from a text file: the whole file, or the section after the
// first line that begins with a label, up to the next line that begins with the label's first
// byte. Lines end in LF or CR LF; an end-of-file mark (1Ah) at a line's end is dropped. Lines
// arrive as the run-time's line reader gives them, at most 511 bytes at a time, so a longer
// line is read as several lines; each is cut to the width of the view.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace vlwm {

enum class SectionRead { kOk, kNoLabel, kNoMemory };

// A null or empty label reads the whole file. Reads from the file's current position.
SectionRead ReadSection(std::FILE* file, const char* label, int width,
                        std::vector<std::string>& lines);

}  // namespace vlwm
