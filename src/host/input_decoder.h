// Turns the bytes a terminal sends for key presses into KeyPress values (scan code set 1
// make code, the BIOS character, modifiers, grey flag). A pure decoder: bytes in, key presses
// out, its state between calls in the object; time enters only through `flush`, which the
// caller invokes when no byte has followed a partial sequence for a while (a lone Esc).
//
// Understood: printable ASCII and UTF-8 (Cyrillic on the Russian layout), Enter, Tab,
// Backspace, Ctrl+letter control bytes, Alt+key as Esc followed by the key, and the escape
// sequences of xterm-like terminals and the Linux console for the arrows, Home, End, PgUp,
// PgDn, Ins, Del, the keypad and F1-F12, with xterm's modifier parameters (1;2 Shift, 1;3 Alt,
// 1;5 Ctrl and their sums). A sequence the decoder does not know is swallowed whole.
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
    bool pending() const { return state_ != State::Ground; }

    // Milliseconds after which a partial escape sequence is flushed.
    static constexpr double kEscapeTimeoutMs = 50.0;

  private:
    enum class State {
        Ground,   // between keys
        Escape,   // after Esc
        Csi,      // after Esc [ (parameters in params_)
        LinuxFn,  // after Esc [ [ (the Linux console's F1-F5)
        Ss3,      // after Esc O (an optional modifier digit in params_)
        Utf8,     // inside a multi-byte character
    };
    void start(std::uint8_t byte, const Emit& emit);
    void finish_csi(std::uint8_t final_byte, const Emit& emit);
    void finish_ss3(std::uint8_t final_byte, const Emit& emit);
    void reset();

    State state_ = State::Ground;
    bool alt_ = false;    // an Esc came before the character being collected
    std::string params_;  // parameter and intermediate bytes of a CSI or SS3 sequence
    char32_t utf8_ = 0;   // the character collected so far
    int utf8_left_ = 0;   // continuation bytes still expected
};

// The key press of one character typed on the US layout (or on the Russian layout for a
// Cyrillic letter); false when no key of the keyboard gives it.
bool key_for_char(char32_t ch, KeyPress& out);

}  // namespace host
