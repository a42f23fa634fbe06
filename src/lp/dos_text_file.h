// An output file stream that writes its line breaks as CR LF, like a DOS text stream: the
// code writes "\n" and the file gets "\r\n". The file it replaces is kept until the new one
// is complete (host::ReplacingFile).
#pragma once

#include <cstdio>
#include <ostream>
#include <streambuf>

#include "host/replacing_file.h"

namespace lp {

class DosTextBuf : public std::streambuf {
  public:
    DosTextBuf();
    ~DosTextBuf() override;
    bool open(const char* name);  // a DOS name, a path through aliases or a host path
    bool close();                 // false when a write failed (the old file is kept)
    bool is_open() const { return file_ != nullptr; }

  protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* s, std::streamsize count) override;
    int sync() override;

  private:
    bool Put(const char* s, std::size_t len);
    bool Drain();
    host::ReplacingFile out_;
    std::FILE* file_ = nullptr;
    bool failed_ = false;
    char buffer_[1 << 16];
    std::size_t used_ = 0;
};

class DosTextFile : public std::ostream {
  public:
    DosTextFile();
    void open(const char* name);
    void close();
    bool is_open() const { return buf_.is_open(); }

  private:
    DosTextBuf buf_;
};

}  // namespace lp
