// The lines of a DOS text file as the problem reader sees them: CR LF ends a line (the CR is
// not part of it), a line may be of any length, and the input has ended once every byte has
// been read, so a final line feed opens no extra line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/regular_file.h"

namespace lp {

class LineSource {
  public:
    enum class Opened { kOk, kCannotOpen, kNotRegular, kNoMemory };
    // Reads the whole file, which must be a regular file.
    Opened Open(const char* filename);
    // The next line, without its line break.
    void ReadLine(std::string& line);
    bool Ended() const { return pos_ >= text_.size(); }
    // Number of the line last read (1 for the first), 0 before any.
    std::int64_t line_number() const { return line_number_; }
    std::size_t size() const { return text_.size(); }
    // True when the file ends its lines with CR alone: it has a CR and no line feed at all.
    bool cr_only_line_ends() const;

  private:
    std::string text_;
    std::size_t pos_ = 0;
    std::int64_t line_number_ = 0;
};

}  // namespace lp
