// Test helpers: CP866 shown as UTF-8, so that a failing comparison prints readable Russian.
#pragma once

#include <string>
#include <string_view>

#include "host/cp866.h"

inline std::string show(std::string_view cp866_text) {
    return cp866::to_utf8(cp866_text);
}

// Trailing spaces cut, for comparing screen rows with short literals.
inline std::string rstrip(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}
