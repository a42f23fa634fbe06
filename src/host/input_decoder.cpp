#include "host/input_decoder.h"

#include "host/cp866.h"
#include "host/scan_codes.h"

namespace host {

using namespace keys;

namespace {

// Scan codes of the US layout for ASCII 20h..7Eh, with the Shift flag.
struct CharKey {
    std::uint8_t scan;
    bool shift;
};

constexpr CharKey kAscii[95] = {
    {0x39, false}, {0x02, true},  {0x28, true},  {0x04, true},  {0x05, true},  {0x06, true},
    {0x08, true},  {0x28, false}, {0x0A, true},  {0x0B, true},  {0x09, true},  {0x0D, true},
    {0x33, false}, {0x0C, false}, {0x34, false}, {0x35, false}, {0x0B, false}, {0x02, false},
    {0x03, false}, {0x04, false}, {0x05, false}, {0x06, false}, {0x07, false}, {0x08, false},
    {0x09, false}, {0x0A, false}, {0x27, true},  {0x27, false}, {0x33, true},  {0x0D, false},
    {0x34, true},  {0x35, true},  {0x03, true},  {0x1E, true},  {0x30, true},  {0x2E, true},
    {0x20, true},  {0x12, true},  {0x21, true},  {0x22, true},  {0x23, true},  {0x17, true},
    {0x24, true},  {0x25, true},  {0x26, true},  {0x32, true},  {0x31, true},  {0x18, true},
    {0x19, true},  {0x10, true},  {0x13, true},  {0x1F, true},  {0x14, true},  {0x16, true},
    {0x2F, true},  {0x11, true},  {0x2D, true},  {0x15, true},  {0x2C, true},  {0x1A, false},
    {0x2B, false}, {0x1B, false}, {0x07, true},  {0x0C, true},  {0x29, false}, {0x1E, false},
    {0x30, false}, {0x2E, false}, {0x20, false}, {0x12, false}, {0x21, false}, {0x22, false},
    {0x23, false}, {0x17, false}, {0x24, false}, {0x25, false}, {0x26, false}, {0x32, false},
    {0x31, false}, {0x18, false}, {0x19, false}, {0x10, false}, {0x13, false}, {0x1F, false},
    {0x14, false}, {0x16, false}, {0x2F, false}, {0x11, false}, {0x2D, false}, {0x15, false},
    {0x2C, false}, {0x1A, true},  {0x2B, true},  {0x1B, true},  {0x29, true},
};

// Scan codes of the Russian layout for а..я (U+0430..U+044F).
constexpr std::uint8_t kCyrillic[32] = {
    0x21, 0x33, 0x20, 0x16, 0x26, 0x14, 0x27, 0x19, 0x30, 0x10, 0x13, 0x25, 0x2F, 0x15, 0x24, 0x22,
    0x23, 0x2E, 0x31, 0x12, 0x1E, 0x1A, 0x11, 0x2D, 0x17, 0x18, 0x1B, 0x1F, 0x32, 0x28, 0x34, 0x2C,
};

}  // namespace

bool key_for_char(char32_t ch, KeyPress& out) {
    int byte = cp866::from_unicode(ch);
    if (ch >= 0x20 && ch < 0x7F) {
        const CharKey& k = kAscii[ch - 0x20];
        out = {k.scan, static_cast<std::uint8_t>(ch), std::uint8_t(k.shift ? kModShift : 0), false};
        return true;
    }
    char32_t lower = ch;
    bool upper = false;
    if (ch >= 0x0410 && ch <= 0x042F) {
        lower = ch + 0x20;
        upper = true;
    } else if (ch == 0x0401) {
        lower = 0x0451;
        upper = true;
    }
    std::uint8_t scan = 0;
    if (lower >= 0x0430 && lower <= 0x044F) scan = kCyrillic[lower - 0x0430];
    if (lower == 0x0451) scan = 0x29;
    if (!scan || byte < 0) return false;
    out = {scan, static_cast<std::uint8_t>(byte), std::uint8_t(upper ? kModShift : 0), false};
    return true;
}

namespace {

constexpr std::uint8_t kMaxParams = 32;  // longer CSI parameter strings are garbage

KeyPress grey(std::uint8_t scan) {
    return {scan, 0, 0, true};
}
KeyPress plain(std::uint8_t scan, std::uint8_t ascii = 0) {
    return {scan, ascii, 0, false};
}

// The modifiers of an xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
std::uint8_t mods_of_param(int param) {
    if (param < 2) return 0;
    int bits = param - 1;
    std::uint8_t mods = 0;
    if (bits & 1) mods |= kModShift;
    if (bits & (2 | 8)) mods |= kModAlt;
    if (bits & 4) mods |= kModCtrl;
    return mods;
}

// Numbers of a parameter string such as "1;5" (empty fields count as 0); false when the
// string holds anything but digits and semicolons.
bool parse_params(const std::string& text, int (&out)[4], int& count) {
    count = 0;
    int value = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            if (value < 100000) value = value * 10 + (c - '0');
            any = true;
        } else if (c == ';') {
            if (count < 4) out[count] = value;
            ++count;
            value = 0;
            any = true;
        } else {
            return false;
        }
    }
    if (any) {
        if (count < 4) out[count] = value;
        ++count;
    }
    return true;
}

// A key with extra modifiers; Ctrl turns a letter into its control character, as the BIOS
// does.
KeyPress with_mods(KeyPress k, std::uint8_t mods) {
    k.mods |= mods;
    if (mods & kModCtrl) {
        std::uint8_t c = k.ascii;
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        k.ascii = letter ? static_cast<std::uint8_t>(c & 0x1F) : 0;
    }
    return k;
}

// The key of a single byte outside escape sequences, control bytes included.
bool key_for_byte(std::uint8_t byte, KeyPress& out) {
    switch (byte) {
        case '\r':
        case '\n':
            out = plain(kEnter, 0x0D);
            return true;
        case '\t':
            out = plain(kTab, 0x09);
            return true;
        case 0x7F:
        case 0x08:
            out = plain(kBackspace, 0x08);
            return true;
        case 0x00:
            out = {0x03, 0, kModCtrl, false};
            return true;  // Ctrl+2 (Ctrl+@)
        case 0x1C:
            out = {kBackslash, 0x1C, kModCtrl, false};
            return true;  // Ctrl+backslash
        case 0x1D:
            out = {0x1B, 0x1D, kModCtrl, false};
            return true;  // Ctrl+]
        case 0x1E:
            out = {0x07, 0x1E, kModCtrl, false};
            return true;  // Ctrl+6 (Ctrl+^)
        case 0x1F:
            out = {0x0C, 0x1F, kModCtrl, false};
            return true;  // Ctrl+- (Ctrl+_)
        default:
            break;
    }
    if (byte >= 0x01 && byte <= 0x1A) {
        KeyPress letter;
        key_for_char(char32_t('a' + byte - 1), letter);
        out = {letter.scan, byte, kModCtrl, false};
        return true;
    }
    if (byte < 0x80) return key_for_char(byte, out);
    return false;
}

// The key a character code stands for in the "CSI code;mods u" and "CSI 27;mods;code ~" forms.
bool key_for_code(int code, KeyPress& out) {
    switch (code) {
        case 9:
            out = plain(kTab, 0x09);
            return true;
        case 13:
            out = plain(kEnter, 0x0D);
            return true;
        case 27:
            out = plain(kEsc, 0x1B);
            return true;
        case 8:
        case 127:
            out = plain(kBackspace, 0x08);
            return true;
        default:
            break;
    }
    return code >= 0x20 && key_for_char(static_cast<char32_t>(code), out);
}

// Keys ending in a letter after CSI or SS3 (cursor keys, Home, End, F1-F4).
bool key_for_final(std::uint8_t final_byte, KeyPress& out) {
    switch (final_byte) {
        case 'A':
            out = grey(kUp);
            return true;
        case 'B':
            out = grey(kDown);
            return true;
        case 'C':
            out = grey(kRight);
            return true;
        case 'D':
            out = grey(kLeft);
            return true;
        case 'H':
            out = grey(kHome);
            return true;
        case 'F':
            out = grey(kEnd);
            return true;
        case 'E':
            out = plain(kCentre);
            return true;  // the keypad's middle key
        case 'P':
            out = plain(kF1);
            return true;
        case 'Q':
            out = plain(kF2);
            return true;
        case 'R':
            out = plain(kF3);
            return true;
        case 'S':
            out = plain(kF4);
            return true;
        default:
            return false;
    }
}

// Keys of the "CSI n ~" form.
bool key_for_tilde(int n, KeyPress& out) {
    switch (n) {
        case 1:
        case 7:
            out = grey(kHome);
            return true;  // Home
        case 2:
            out = grey(kIns);
            return true;  // Ins
        case 3:
            out = grey(kDel);
            return true;  // Del
        case 4:
        case 8:
            out = grey(kEnd);
            return true;  // End
        case 5:
            out = grey(kPgUp);
            return true;  // PgUp
        case 6:
            out = grey(kPgDn);
            return true;  // PgDn
        case 23:
            out = plain(kF11);
            return true;  // F11
        case 24:
            out = plain(kF12);
            return true;  // F12
        default:
            break;
    }
    if (n >= 11 && n <= 15) {  // F1-F5
        out = plain(static_cast<std::uint8_t>(kF1 + n - 11));
        return true;
    }
    if (n >= 17 && n <= 21) {  // F6-F10
        out = plain(static_cast<std::uint8_t>(kF6 + n - 17));
        return true;
    }
    return false;
}

// Keypad keys in application mode (SS3 followed by a letter).
bool key_for_keypad(std::uint8_t final_byte, KeyPress& out) {
    static constexpr std::uint8_t kDigits[10] = {kIns,    kEnd,   kDown, kPgDn, kLeft,
                                                 kCentre, kRight, kHome, kUp,   kPgUp};
    if (final_byte >= 'p' && final_byte <= 'y') {
        int d = final_byte - 'p';
        out = plain(kDigits[d], static_cast<std::uint8_t>('0' + d));
        return true;
    }
    switch (final_byte) {
        case 'M':
            out = {kEnter, 0x0D, 0, true};
            return true;  // keypad Enter
        case 'j':
            out = plain(kGreyStar, '*');
            return true;
        case 'k':
            out = plain(kGreyPlus, '+');
            return true;
        case 'm':
            out = plain(kGreyMinus, '-');
            return true;
        case 'n':
            out = plain(kDel, '.');
            return true;
        case 'o':
            out = {kSlash, '/', 0, true};
            return true;
        case 'X':
            out = plain(kEquals, '=');
            return true;
        default:
            return false;
    }
}

}  // namespace

void InputDecoder::reset() {
    state_ = State::Ground;
    alt_ = false;
    params_.clear();
    utf8_left_ = 0;
}

void InputDecoder::feed(std::uint8_t byte, const Emit& emit) {
    switch (state_) {
        case State::Ground:
            start(byte, emit);
            return;
        case State::Escape:
            if (byte == '[') {
                state_ = State::Csi;
            } else if (byte == 'O') {
                state_ = State::Ss3;
            } else if (byte == 0x1B) {
                // Esc twice: the first one was a key of its own.
                emit(plain(kEsc, 0x1B));
            } else {
                state_ = State::Ground;
                alt_ = true;
                start(byte, emit);
            }
            return;
        case State::Csi:
            if (byte == '[' && params_.empty()) {
                state_ = State::LinuxFn;
            } else if (byte >= 0x20 && byte <= 0x3F) {
                if (params_.size() < kMaxParams) params_ += static_cast<char>(byte);
            } else if (byte >= 0x40 && byte <= 0x7E) {
                finish_csi(byte, emit);
            } else {
                // Not part of a sequence: drop the sequence, take the byte afresh.
                reset();
                start(byte, emit);
            }
            return;
        case State::LinuxFn:
            reset();
            if (byte >= 'A' && byte <= 'E') {
                emit(plain(static_cast<std::uint8_t>(0x3B + byte - 'A')));
            } else if (byte < 0x20 || byte > 0x7E) {
                start(byte, emit);
            }
            return;
        case State::Ss3:
            if (byte >= '0' && byte <= '9' && params_.size() < kMaxParams) {
                params_ += static_cast<char>(byte);
            } else if (byte >= 0x40 && byte <= 0x7E) {
                finish_ss3(byte, emit);
            } else {
                reset();
                start(byte, emit);
            }
            return;
        case State::Utf8:
            if ((byte & 0xC0) != 0x80) {
                // A broken character: drop it, take the byte afresh.
                reset();
                start(byte, emit);
                return;
            }
            utf8_ = (utf8_ << 6) | (byte & 0x3F);
            if (--utf8_left_ > 0) return;
            {
                bool alt = alt_;
                reset();
                KeyPress k;
                if (key_for_char(utf8_, k)) emit(with_mods(k, alt ? kModAlt : 0));
            }
            return;
    }
}

// A byte in the ground state (alt_ set when an Esc came just before it).
void InputDecoder::start(std::uint8_t byte, const Emit& emit) {
    if (byte == 0x1B) {
        alt_ = false;
        state_ = State::Escape;
        return;
    }
    if (byte >= 0xC0 && byte < 0xF8) {
        utf8_left_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        utf8_ = byte & (0x3F >> utf8_left_);
        state_ = State::Utf8;
        return;
    }
    bool alt = alt_;
    reset();
    KeyPress k;
    if (key_for_byte(byte, k)) emit(with_mods(k, alt ? kModAlt : 0));
}

void InputDecoder::finish_csi(std::uint8_t final_byte, const Emit& emit) {
    int p[4] = {0, 0, 0, 0};
    int count = 0;
    bool numeric = parse_params(params_, p, count);
    reset();
    if (!numeric) return;  // private or intermediate forms (mouse, replies): not keys
    KeyPress k;
    std::uint8_t mods = count >= 2 ? mods_of_param(p[1]) : 0;
    if (final_byte == '~') {
        if (count >= 3 && p[0] == 27) {  // xterm's modifyOtherKeys: 27;mods;code
            if (key_for_code(p[2], k)) emit(with_mods(k, mods));
        } else if (count >= 1 && key_for_tilde(p[0], k)) {
            emit(with_mods(k, mods));
        }
        return;
    }
    if (final_byte == 'u') {  // code;mods u
        if (count >= 1 && key_for_code(p[0], k)) emit(with_mods(k, mods));
        return;
    }
    if (final_byte == 'Z') {  // back tab
        emit({0x0F, 0, static_cast<std::uint8_t>(kModShift | mods), false});
        return;
    }
    // Letters take their modifier from the second field ("1;2A"); a lone field larger than 1
    // ("2A", some terminals' old form) is the modifier too.
    if (count == 1 && p[0] > 1) mods = mods_of_param(p[0]);
    if (key_for_final(final_byte, k)) emit(with_mods(k, mods));
}

void InputDecoder::finish_ss3(std::uint8_t final_byte, const Emit& emit) {
    int p[4] = {0, 0, 0, 0};
    int count = 0;
    parse_params(params_, p, count);
    reset();
    std::uint8_t mods = count >= 1 ? mods_of_param(p[0]) : 0;  // "ESC O 2 P": Shift+F1
    KeyPress k;
    if (key_for_final(final_byte, k) || key_for_keypad(final_byte, k)) emit(with_mods(k, mods));
}

void InputDecoder::flush(const Emit& emit) {
    const State state = state_;
    const bool bare = params_.empty();
    reset();
    KeyPress k;
    if (state == State::Escape) {
        emit(plain(kEsc, 0x1B));
    } else if (state == State::Csi && bare) {
        // Esc [ with nothing after it was Alt+[ typed by hand.
        key_for_char('[', k);
        emit(with_mods(k, kModAlt));
    } else if (state == State::Ss3 && bare) {
        key_for_char('O', k);  // Alt+Shift+O
        emit(with_mods(k, kModAlt));
    }
    // An unfinished sequence or character is dropped.
}

}  // namespace host
