// "-" on the command line: standard input copied into a temporary regular file, which the
// readers then take like any file (they refuse pipes and devices, which could block or never
// end). The copy is removed when the object goes.
#pragma once

#include <string>

class StandardInputCopy {
  public:
    StandardInputCopy() = default;
    ~StandardInputCopy();
    StandardInputCopy(const StandardInputCopy&) = delete;
    StandardInputCopy& operator=(const StandardInputCopy&) = delete;

    // Copies all of standard input; false with `error` set when it cannot.
    bool Make(std::string& error);
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

// The name messages give standard input.
inline constexpr const char* kStandardInputName = "<stdin>";
