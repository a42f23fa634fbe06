// Turns the bytes a terminal sends for key presses into KeyPress values (scan code set 1
// make code, the BIOS character, modifiers, grey flag). A pure decoder: bytes in, key presses
// out, its state between calls in the object; time enters only through `flush`, which the
// caller invokes when no byte has followed a partial sequence for a while (a lone Esc).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "host/keyboard.h"

namespace host {

class InputDecoder {
  public:
    using Emit = std::function<void(const KeyPress&)>;

    // Feeds one byte; emits every key press it completes.
    void feed(std::uint8_t byte, const Emit& emit);
    // Ends a partial sequence (Esc alone, or an unfinished escape) as the keys it stands for.
    void flush(const Emit& emit);
    // True while a partial sequence waits for more bytes.
    bool pending() const { return !buffer_.empty(); }

    // Milliseconds after which a partial escape sequence is flushed.
    static constexpr double kEscapeTimeoutMs = 50.0;

  private:
    std::string buffer_;
};

// The key press of one character typed on the US layout (or on the Russian layout for a
// Cyrillic letter); false when no key of the keyboard gives it.
bool key_for_char(char32_t ch, KeyPress& out);

}  // namespace host
