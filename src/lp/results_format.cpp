#include "lp/results_format.h"

#include <cstdio>

#include "lp/matrix.h"

void AppendFixed3(std::string& out, double value) {
    char text[kFixed3Max];
    out.append(text, std::size_t(FormatFixed3(text, sizeof text, value)));
}

void AppendGeneral(std::string& out, double value) {
    char text[32];
    int len = std::snprintf(text, sizeof text, "%g", value);
    out.append(text, std::size_t(len));
}

void AppendInteger(std::string& out, long long value) {
    char text[24];
    int len = std::snprintf(text, sizeof text, "%lld", value);
    out.append(text, std::size_t(len));
}
