// The global error channel: computations that cannot go on write their message into GError
// and call GlobalError, which shows it (a message box in the interactive program) and empties
// the stream for the next message. Inside a solve run, a fatal condition then leaves the run
// with AbandonSolveRun(); MSimplex catches SolveRunAbandoned and cleans up.
#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>

namespace lp {

// Size of GError's text area: 1023 characters of text and the terminator.
inline constexpr std::size_t kGErrorArea = 1024;

// A stream buffer over one fixed text area that always keeps room for the terminator: text
// beyond 1023 characters is cut (dropped), the stream never fails because of it.
class FixedTextBuf : public std::streambuf {
  public:
    FixedTextBuf();
    // The text written since the last reset, terminated.
    const char* text();
    void reset();

  protected:
    int_type overflow(int_type ch) override;

  private:
    char area_[kGErrorArea];
};

// The program-wide error text stream (CP866 text, "\n" line breaks).
extern std::ostream GError;

// Shows the collected text (after one more line break) and empties GError. The text is shown
// as it is: a "%" in it is an ordinary character.
void GlobalError();

// Where GlobalError sends its text. The default writes it to standard error; the interactive
// program installs one that shows it in a message box.
using GlobalErrorSink = void (*)(const char* cp866_text);
// Installs `sink` (null: the default, standard error) and returns the previous one.
GlobalErrorSink SetGlobalErrorSink(GlobalErrorSink sink);
// The sink that writes the text to standard error as UTF-8 (for batch programs).
void GlobalErrorToStderr(const char* cp866_text);

// The return point of a solve run: thrown after GlobalError by a computation that abandons
// the run. An exception, not a long jump, so that the run's objects are destroyed on the way.
struct SolveRunAbandoned {};
[[noreturn]] void AbandonSolveRun();

}  // namespace lp
