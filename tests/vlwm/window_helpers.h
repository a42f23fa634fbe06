// Screen helpers for the window and message box tests: whole-page snapshots compared cell for
// cell, and the rectangle covered by cells of given attributes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "host/machine.h"

namespace window_test {

using Page = std::vector<host::Cell>;

inline Page snapshot() {
    const host::Cell* p = host::video_page();
    return Page(p, p + host::kColumns * host::screen_rows());
}

// "" when equal, else the first differing cell.
inline std::string difference(const Page& expected, const Page& actual) {
    if (expected.size() != actual.size()) return "pages of different sizes";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const host::Cell& e = expected[i];
        const host::Cell& a = actual[i];
        if (e.ch != a.ch || e.attr != a.attr) {
            std::ostringstream out;
            out << "column " << i % host::kColumns + 1 << ", row " << i / host::kColumns + 1
                << ": expected " << int(e.ch) << "/" << std::hex << int(e.attr) << std::dec
                << ", got " << int(a.ch) << "/" << std::hex << int(a.attr);
            return out.str();
        }
    }
    return "";
}

// Fills the screen with a pattern of letters and colours, so that a restored cell that came
// from the wrong place shows.
inline void paint_pattern() {
    host::Cell* p = host::video_page();
    for (int i = 0; i < host::kColumns * host::screen_rows(); ++i)
        p[i] = {static_cast<std::uint8_t>('a' + i % 26), static_cast<std::uint8_t>(1 + i % 7)};
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.w << "x" << r.h << " at (" << r.x << ", " << r.y << ")";
}

// The smallest rectangle holding every cell whose attribute is one of `attrs`.
inline Rect cells_with(const host::Cell* cells, int rows, std::initializer_list<int> attrs) {
    int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < host::kColumns; ++x)
            for (int a : attrs)
                if (cells[y * host::kColumns + x].attr == a) {
                    x0 = std::min(x0, x), y0 = std::min(y0, y);
                    x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
    if (x1 < 0) return {};
    return {x0 + 1, y0 + 1, x1 - x0 + 1, y1 - y0 + 1};
}

inline Rect cells_with(std::initializer_list<int> attrs) {
    return cells_with(host::video_page(), host::screen_rows(), attrs);
}

}  // namespace window_test
