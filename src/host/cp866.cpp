#include "host/cp866.h"

namespace cp866 {

void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

std::string to_utf8(std::string_view cp866_text) {
    std::string out;
    out.reserve(cp866_text.size() * 2);
    for (char c : cp866_text) append_utf8(out, to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

std::string from_utf8(std::string_view utf8_text, char missing) {
    std::string out;
    out.reserve(utf8_text.size());
    std::size_t i = 0;
    while (i < utf8_text.size()) {
        int b = from_unicode(decode_utf8(utf8_text, i));
        out += b < 0 ? missing : static_cast<char>(b);
    }
    return out;
}

}  // namespace cp866
