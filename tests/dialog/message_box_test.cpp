#include "dialog/message_box.h"

#include <cstring>

#include "dialog_fixture.h"
#include "host/machine.h"

namespace {

using namespace dialog;
using WarningTest = DialogTest;

TEST_F(WarningTest, BoxFitsItsLongestLineAndAnswersWithAFreshKey) {
    console::gotoxy(1, 12);
    console::cputs("behind the box");
    std::string behind = text(1, 12, 80);
    int key = 0;
    // A key already waiting when the box opens is discarded; the pause lets the box come up.
    hb.key(0x1E, 'a').pause(10).then([&] {
        // " Не хватает памяти " (19 characters): 23 columns, 7 rows, centred.
        EXPECT_EQ(show(" Не хватает памяти "_cp866).size(), 34u);
        EXPECT_EQ(text(29, 9, 23), "╔══ Предупреждение! ══╗");
        EXPECT_EQ(text(29, 11, 23), "║  Не хватает памяти  ║");
        EXPECT_EQ(text(29, 13, 23), "║   Нажмите клавишу.  ║");
        EXPECT_EQ(text(29, 15, 23), "╚═════════════════════╝");
        EXPECT_EQ(host::screen_attr(30, 11), 0x4F);
        EXPECT_EQ(host::screen_attr(33, 13), 0x47);
        EXPECT_EQ(host::screen_attr(52, 12), 0x08);  // shadow
    });
    hb.key(0x30, 'b');
    key = Warning(" Не хватает памяти "_cp866, nullptr);
    EXPECT_EQ(key, 'b');
    EXPECT_EQ(text(1, 12, 80), behind);
}

TEST_F(WarningTest, ShortLinesGetTheMinimumWidthAndExtendedKeysGiveZero) {
    hb.pause(10).then([&] {
        // Two lines: 21 columns (17 + 4) and 8 rows, from row 8.
        EXPECT_EQ(text(30, 8, 21), "╔═ Предупреждение! ═╗");
        EXPECT_EQ(text(30, 9, 21), "║                   ║");
        EXPECT_EQ(text(30, 10, 21), "║        one        ║");
        EXPECT_EQ(text(30, 11, 21), "║        two        ║");
        EXPECT_EQ(text(30, 13, 21), "║  Нажмите клавишу. ║");
        EXPECT_EQ(text(30, 15, 21), "╚═══════════════════╝");
    });
    hb.key(keys::kF1);
    EXPECT_EQ(Warning("one", "two", nullptr), 0);
    EXPECT_FALSE(console::kbhit());  // the scan code of F1 was taken as well
}

TEST_F(WarningTest, ScreenOffTextIsSpacedOut) {
    ScreenOFFset(12, "abc", nullptr);
    EXPECT_STREQ(ScreenOFFstring, "  a b c     ");
    EXPECT_EQ(std::strlen(ScreenOFFstring), 12u);
    ScreenOFFset(30, "ab", nullptr);
    EXPECT_STREQ(ScreenOFFstring, "  a b   ");
    EXPECT_EQ(ScreenOFFdelay, 30);
}

int screen_offs = 0;
void count_screen_off() {
    ++screen_offs;
}

TEST_F(WarningTest, IdleKeyReadingCallsTheScreenOffFunctionAfterTheDelay) {
    screen_offs = 0;
    ScreenOFFset(2, "", count_screen_off);
    // 7 s of idle time: the hook runs after each 3 s (more than 2 whole seconds) of it.
    hb.pause(7000).key(0x1E, 'a');
    EXPECT_EQ(wmt_getch(), 'a');
    EXPECT_EQ(screen_offs, 2);
    ScreenOFFset(30, "", nullptr);
    hb.pause(40000).key(0x30, 'b');
    EXPECT_EQ(wmt_getch(), 'b');
    EXPECT_EQ(screen_offs, 2);
}

}  // namespace
