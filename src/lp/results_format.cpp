#include "lp/results_format.h"

#include <charconv>
#include <cstring>

#include "host/cp866.h"

namespace lp {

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

void AppendIterationBlock(std::string& out, long long iteration, const char* heading_tail,
                          std::int32_t rows, const std::int32_t* basis, const double* x,
                          double objective) {
    out += "Итерация N"_cp866;
    AppendInteger(out, iteration);
    out += heading_tail;
    out += "\nЗначения базисных переменных:\n"_cp866;
    for (std::int32_t i = 0; i < rows; ++i) {
        out += 'X';
        AppendInteger(out, basis[i] + 1LL);
        out += " = ";
        AppendGeneral(out, x[i]);
        out += '\n';
    }
    out += "Значение целевой функции: "_cp866;
    AppendFixed3(out, objective);
    out += "\n\n";
}

}  // namespace lp
