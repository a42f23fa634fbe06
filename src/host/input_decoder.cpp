#include "host/input_decoder.h"

#include "host/cp866.h"

namespace host {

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

void InputDecoder::feed(std::uint8_t byte, const Emit& emit) {
    buffer_ += static_cast<char>(byte);
    // A UTF-8 character waits for its continuation bytes.
    auto lead = static_cast<unsigned char>(buffer_[0]);
    if (lead >= 0xC0) {
        std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (buffer_.size() < need) return;
        std::size_t i = 0;
        char32_t ch = cp866::decode_utf8(buffer_, i);
        buffer_.clear();
        KeyPress k;
        if (key_for_char(ch, k)) emit(k);
        return;
    }
    if (lead == 0x1B) return;  // escape sequences: completed by flush for now
    buffer_.clear();
    switch (byte) {
        case '\r':
        case '\n':
            emit({0x1C, 0x0D, 0, false});
            return;
        case '\t':
            emit({0x0F, 0x09, 0, false});
            return;
        case 0x7F:
        case 0x08:
            emit({0x0E, 0x08, 0, false});
            return;
        default:
            break;
    }
    KeyPress k;
    if (key_for_char(byte, k)) emit(k);
}

void InputDecoder::flush(const Emit& emit) {
    if (buffer_ == "\x1b") emit({0x01, 0x1B, 0, false});
    buffer_.clear();
}

}  // namespace host
