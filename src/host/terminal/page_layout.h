// Where the 80-column page sits on a terminal of any size: centred on a blank surround when
// the terminal is larger; on a terminal one line short of the 25-row page, with one chosen
// page row left out (the program's desktop row above the hint line, which never holds more
// than the desktop's texture or a shadow), so that 80x24 terminals show the whole program.
#pragma once

namespace host::terminal {

struct PageLayout {
    bool fits = false;
    int top = 0, left = 0;  // terminal line and column of the page's first cell
    int left_out = -1;      // the page row (0-based) not shown, or -1

    // The terminal line of page row `row` (0-based), or -1 when the row is not shown.
    int line_of(int row) const;
    bool operator==(const PageLayout&) const = default;
};

// The layout of a page of `rows` rows on `lines` x `columns`. `spare_row` is the page row
// (0-based) that may be left out when a 25-row page meets 24 lines; -1 when none may.
PageLayout layout_page(int lines, int columns, int rows, int spare_row);

// The fewest lines a page of `rows` rows needs.
int lines_needed(int rows, int spare_row);

}  // namespace host::terminal
