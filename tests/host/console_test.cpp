#include "host/console.h"

#include <gtest/gtest.h>

#include "host/headless.h"
#include "support/show.h"

namespace {

TEST(Console, CputsWrapsAndScrollsInsideTheWindow) {
    host::HeadlessBackend hb;
    console::window(11, 3, 15, 4);  // 5 × 2
    console::textattr(0x1F);
    console::cputs("abcdefgh");
    EXPECT_EQ(host::screen_text(11, 3, 5), "abcde");
    EXPECT_EQ(host::screen_text(11, 4, 5), "fgh  ");
    console::cputs("ijk");  // fills the row; the wrap at the bottom scrolls the window
    EXPECT_EQ(host::screen_text(11, 3, 5), "fghij");
    EXPECT_EQ(host::screen_text(11, 4, 5), "k    ");
    EXPECT_EQ(host::screen_attr(12, 4), 0x1F);
    EXPECT_EQ(host::screen_text(10, 3, 1), " ");  // outside the window untouched
}

TEST(Console, LineFeedKeepsTheColumn) {
    host::HeadlessBackend hb;
    console::cputs("ab\ncd");
    EXPECT_EQ(rstrip(host::screen_text(1)), "ab");
    EXPECT_EQ(rstrip(host::screen_text(2)), "  cd");
}

TEST(Console, RectanglesRoundTripAndMove) {
    host::HeadlessBackend hb;
    console::cputs("hello");
    host::Cell buf[5];
    ASSERT_EQ(console::gettext(1, 1, 5, 1, buf), 1);
    ASSERT_EQ(console::puttext(1, 2, 5, 2, buf), 1);
    EXPECT_EQ(rstrip(host::screen_text(2)), "hello");
    ASSERT_EQ(console::movetext(1, 1, 5, 2, 3, 2), 1);
    EXPECT_EQ(rstrip(host::screen_text(3)), "  hello");
    EXPECT_EQ(console::puttext(78, 1, 81, 1, buf), 0);  // off the screen
}

TEST(Console, TextInfoReportsWindowAndCursor) {
    host::HeadlessBackend hb(50);
    console::window(5, 6, 20, 10);
    console::gotoxy(3, 2);
    console::text_info ti;
    console::gettextinfo(&ti);
    EXPECT_EQ(ti.winleft, 5);
    EXPECT_EQ(ti.winbottom, 10);
    EXPECT_EQ(ti.screenheight, 50);
    EXPECT_EQ(ti.curx, 3);
    EXPECT_EQ(ti.cury, 2);
    console::gotoxy(30, 1);  // outside: ignored
    EXPECT_EQ(console::wherex(), 3);
}

}  // namespace

namespace {
TEST(Console, TextModeSwitchesBetween25AndTheBootedRows) {
    host::HeadlessBackend hb(43);
    console::textmode(console::C80);
    EXPECT_EQ(host::screen_rows(), 25);
    console::textmode(console::C4350);
    EXPECT_EQ(host::screen_rows(), 43);  // the most this screen shows, not 50
    console::text_info ti;
    console::gettextinfo(&ti);
    EXPECT_EQ(ti.currmode, console::C4350);
    EXPECT_EQ(ti.winbottom, 43);
}
}  // namespace
