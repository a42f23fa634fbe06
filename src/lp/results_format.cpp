#include "lp/results_format.h"

#include <charconv>
#include <cstring>

// std::to_chars with a precision gives exactly what printf gives for the same conversion
// ("%.3f", "%.6g") in the C locale, without printf's format parsing.

void AppendFixed3(std::string& out, double value) {
    char text[340];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    std::size_t len = std::size_t(result.ptr - text);
    if (len < 6) out.append(6 - len, ' ');
    out.append(text, len);
    out += ' ';
}

void AppendGeneral(std::string& out, double value) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    out.append(text, std::size_t(result.ptr - text));
}

void AppendInteger(std::string& out, long long value) {
    char text[24];
    auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, std::size_t(result.ptr - text));
}
