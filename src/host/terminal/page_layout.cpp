#include "host/terminal/page_layout.h"

#include "host/machine.h"

namespace host::terminal {

namespace {
// Only the 25-row page may lose a row; the larger modes fall back to it instead.
constexpr int kShortPageRows = 25;
}  // namespace

int PageLayout::line_of(int row) const {
    if (row == left_out) return -1;
    return top + (left_out >= 0 && row > left_out ? row - 1 : row);
}

int lines_needed(int rows, int spare_row) {
    return rows == kShortPageRows && spare_row >= 0 && spare_row < rows ? rows - 1 : rows;
}

PageLayout layout_page(int lines, int columns, int rows, int spare_row) {
    PageLayout l;
    if (columns < kColumns || lines < lines_needed(rows, spare_row)) return l;
    l.fits = true;
    l.left = (columns - kColumns) / 2;
    if (lines >= rows)
        l.top = (lines - rows) / 2;
    else
        l.left_out = spare_row;
    return l;
}

}  // namespace host::terminal
