// Standard output and standard error held while the screen is up. Those of fds 1 and 2 that
// are the terminal are pointed at a temporary file, so that a message written while the
// program owns the screen (a fatal error, say) is not painted over; when the terminal is
// given back the held text is written to where it was going, converted to UTF-8.
//
// Program texts are CP866 bytes; a line that is valid UTF-8 with at least one multi-byte
// character, all of them letters, punctuation or box drawing (written by some library, a
// localized system error message say, not by the program), is passed on unchanged.
//
// release() and the conversion use only write(2), read(2), dup2(2) and stack buffers, so the
// signal handlers may call release() too.
#pragma once

#include <cstddef>

namespace host::terminal::held {

// Redirects those of fds 1 and 2 that are terminals; false when nothing needed holding.
bool hold();
// While a child program runs: fds 1 and 2 are the real ones again, the held text stays.
void pause();
void resume();
// Puts the real fds back and writes the held text out. Safe to call more than once and from
// a signal handler (the caller flushes stdio first when it can).
void release();

// The UTF-8 form of one held line (its bytes up to and including the line feed): as it is when
// it is UTF-8 as described above, else each byte read as CP866. `out` holds
// at least 3 * n bytes; returns the number of bytes written.
std::size_t line_to_utf8(const char* in, std::size_t n, char* out);

}  // namespace host::terminal::held
