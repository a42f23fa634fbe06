// The lines of a DOS text file as the problem reader sees them: CR LF ends a line (the CR is
// not part of it), a line holds at most 199 bytes (a longer one is read as several), and the
// input has ended once every byte has been read, so a final line feed opens no extra line.
#pragma once

#include <cstddef>
#include <string>

namespace lp {

inline constexpr std::size_t kMaxLine = 199;

class LineSource {
  public:
    // Reads the whole file; false when it cannot be opened or read.
    bool Open(const char* filename);
    // Copies the next line into buf (at least kMaxLine + 2 bytes), terminated.
    void ReadLine(char* buf);
    bool Ended() const { return pos_ >= text_.size(); }

  private:
    std::string text_;
    std::size_t pos_ = 0;
};

}  // namespace lp
