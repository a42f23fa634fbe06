#include "lp/decimal.h"

#include <charconv>
#include <cmath>
#include <cstddef>

namespace lp {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of `s` that is a decimal number, 0 when there is none.
std::size_t NumberLength(const char* s) {
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    std::size_t digits = 0;
    while (IsDigit(s[i])) ++i, ++digits;
    if (s[i] == '.') {
        ++i;
        while (IsDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (s[i] == 'e' || s[i] == 'E') {
        std::size_t j = i + 1;
        if (s[j] == '+' || s[j] == '-') ++j;
        if (IsDigit(s[j])) {
            while (IsDigit(s[j])) ++j;
            i = j;
        }
    }
    return i;
}

// Decimal exponent of the first significant digit of a number that from_chars found out of
// range: positive means overflow (infinity, as strtod gives), otherwise underflow (zero).
long DecimalMagnitude(const char* s, const char* end) {
    long position = 0;  // exponent of the digit under the cursor, counted from the point
    long integer_digits = 0;
    const char* p = s;
    while (p < end && IsDigit(*p)) ++p, ++integer_digits;
    position = integer_digits - 1;
    long first_significant = 0;
    bool found = false;
    for (const char* q = s; q < end && *q != 'e' && *q != 'E'; ++q) {
        if (*q == '.') continue;
        if (*q != '0' && !found) {
            first_significant = position;
            found = true;
        }
        --position;
    }
    long exponent = 0;
    const char* e = s;
    while (e < end && *e != 'e' && *e != 'E') ++e;
    if (e < end) {
        bool minus = e[1] == '-';
        const char* d = e + 1 + (e[1] == '-' || e[1] == '+');
        for (; d < end && exponent < 100000; ++d) exponent = exponent * 10 + (*d - '0');
        if (minus) exponent = -exponent;
    }
    return first_significant + exponent;
}

}  // namespace

double ReadDecimal(const char* text) {
    std::size_t len = NumberLength(text);
    if (len == 0) return 0.0;
    const char* first = text;
    bool negative = false;
    // from_chars takes no leading "+" and is given the magnitude; the sign is put back so
    // that "-0" stays a negative zero, as the C library's conversion gives it.
    if (*first == '+' || *first == '-') {
        negative = *first == '-';
        ++first;
    }
    double value = 0.0;
    auto result = std::from_chars(first, text + len, value, std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range)
        value = DecimalMagnitude(first, text + len) > 0 ? HUGE_VAL : 0.0;
    return negative ? -value : value;
}

}  // namespace lp
