#include "host/terminal/page_layout.h"

#include <gtest/gtest.h>

namespace {

using host::terminal::layout_page;
using host::terminal::PageLayout;

constexpr int kSpare = 23;

TEST(PageLayout, PlacesThePageOnTerminalsOfEachSize) {
    struct Case {
        int lines, columns, rows, spare;
        PageLayout want;
    } cases[] = {
        {25, 80, 25, kSpare, {true, 0, 0, -1}},
        {24, 80, 25, kSpare, {true, 0, 0, kSpare}},  // one line short: the spare row goes
        {24, 100, 25, kSpare, {true, 0, 10, kSpare}},
        {24, 80, 25, -1, {}},  // no spare row: too small
        {23, 80, 25, kSpare, {}},
        {25, 79, 25, kSpare, {}},
        {40, 120, 25, kSpare, {true, 7, 20, -1}},  // centred
        {60, 200, 50, kSpare, {true, 5, 60, -1}},
        {49, 80, 50, kSpare, {}},  // only the 25-row page loses a row
        {43, 81, 43, kSpare, {true, 0, 0, -1}},
    };
    for (const auto& c : cases) {
        PageLayout got = layout_page(c.lines, c.columns, c.rows, c.spare);
        EXPECT_EQ(got, c.want) << c.columns << "x" << c.lines << " page " << c.rows;
    }
}

TEST(PageLayout, RowsBelowTheLeftOutOneMoveUp) {
    PageLayout l = layout_page(24, 80, 25, kSpare);
    EXPECT_EQ(l.line_of(0), 0);
    EXPECT_EQ(l.line_of(22), 22);
    EXPECT_EQ(l.line_of(kSpare), -1);
    EXPECT_EQ(l.line_of(24), 23);  // the hint line on the terminal's last line
    PageLayout centred = layout_page(40, 120, 25, kSpare);
    EXPECT_EQ(centred.line_of(0), 7);
    EXPECT_EQ(centred.line_of(24), 31);
}

}  // namespace
