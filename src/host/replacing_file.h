// A file written so that the one it replaces survives a failure: a regular file (or a new
// one) is written into a temporary file beside it and renamed over it only once every write,
// the flush and the close have worked; a full disk leaves the old file as it was. A target
// that exists and is not a regular file (/dev/null, a FIFO, a terminal) is written in place
// and never replaced: a rename over a device would destroy it.
#pragma once

#include <cstdio>
#include <string>

namespace host {

class ReplacingFile {
  public:
    ReplacingFile() = default;
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile() { abandon(); }

    // Opens the host path `target` for writing (binary). Null when it cannot be written: a
    // directory, a read-only file, a folder that does not exist.
    std::FILE* open(const std::string& target);
    std::FILE* file() const { return file_; }
    // Flushes and closes; a temporary file then takes the target's place. False when any step
    // failed or `writes_failed` says an earlier write did; the target is then left as it was
    // (a file written in place keeps what reached it).
    bool commit(bool writes_failed = false);
    // Closes and removes the temporary file; the target stays as it was.
    void abandon();

  private:
    std::FILE* file_ = nullptr;
    std::string target_;
    std::string temp_;  // empty: written in place
};

}  // namespace host
