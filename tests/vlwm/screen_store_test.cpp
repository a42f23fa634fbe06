#include <gtest/gtest.h>

#include <vector>

#include "host/console.h"
#include "host/headless.h"
#include "host/machine.h"
#include "vlwm/message.h"
#include "vlwm/screen.h"
#include "window_helpers.h"

using namespace vlwm;

namespace {

using window_test::difference;
using window_test::snapshot;

struct ScreenStoreTest : ::testing::Test {
    host::HeadlessBackend hb;
    ScreenStoreTest() { console::gettextinfo(&T); }

    // Text window, attribute and the hardware cursor (absolute, 1-based).
    static std::vector<int> console_state() {
        text_info now;
        console::gettextinfo(&now);
        return {now.winleft,
                now.wintop,
                now.winright,
                now.winbottom,
                now.attribute,
                host::bios().cursor_col + 1,
                host::bios().cursor_row + 1};
    }
    static void scribble(int attr) {
        console::window(1, 1, 80, 25);
        console::textattr(attr);
        console::clrscr();
        console::cputs("scribbled over");
    }
};

TEST_F(ScreenStoreTest, RestoreWithNothingStoredLeavesEverything) {
    window_test::paint_pattern();
    console::window(3, 4, 50, 20);
    console::textattr(0x3E);
    console::gotoxy(5, 6);
    const auto screen = snapshot();
    const auto state = console_state();
    RestoreScreen();
    EXPECT_EQ(difference(screen, snapshot()), "");
    EXPECT_EQ(console_state(), state);
}

TEST_F(ScreenStoreTest, SnapshotsComeBackNewestFirst) {
    window_test::paint_pattern();
    console::window(3, 4, 50, 20);
    console::textattr(0x3E);
    console::gotoxy(5, 6);
    const auto first_screen = snapshot();
    const auto first_state = console_state();
    EXPECT_EQ(StoreScreen(), 0);

    scribble(0x1F);
    console::window(10, 10, 20, 12);
    console::gotoxy(2, 3);
    const auto second_screen = snapshot();
    const auto second_state = console_state();
    EXPECT_EQ(StoreScreen(), 0);

    scribble(0x70);
    RestoreScreen();
    EXPECT_EQ(difference(second_screen, snapshot()), "");
    EXPECT_EQ(console_state(), second_state);
    EXPECT_EQ(T.winleft, 10);
    EXPECT_EQ(T.attribute, 0x1F);

    RestoreScreen();
    EXPECT_EQ(difference(first_screen, snapshot()), "");
    EXPECT_EQ(console_state(), first_state);
    EXPECT_EQ(console::wherex(), 5);
    EXPECT_EQ(console::wherey(), 6);

    scribble(0x07);
    const auto after = snapshot();
    RestoreScreen();  // the stack is empty again
    EXPECT_EQ(difference(after, snapshot()), "");
}

TEST_F(ScreenStoreTest, MyGotoxyIgnoresTheTextWindow) {
    console::window(10, 10, 20, 12);
    my_gotoxy(3, 2);
    EXPECT_EQ(host::bios().cursor_col, 2);
    EXPECT_EQ(host::bios().cursor_row, 1);
}

}  // namespace
