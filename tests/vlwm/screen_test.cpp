#include "vlwm/screen.h"

#include <gtest/gtest.h>

#include "host/console.h"
#include "host/headless.h"
#include "support/show.h"
#include "vlwm/reset.h"

using namespace vlwm;

namespace {

struct ScreenTest : ::testing::Test {
    host::HeadlessBackend hb;
    ScreenTest() {
        vlwm::reset();
        console::gettextinfo(&T);
    }
    ~ScreenTest() override { vlwm::reset(); }
};

TEST_F(ScreenTest, ZeroSizedRectanglesChangeNothing) {
    VideoText cell{'X', 0x4E};
    PutText(3, 3, 0, 5, &cell);
    PutText(3, 3, 5, 0, &cell);
    Att(3, 3, 0, 2, 0x4E);
    EXPECT_EQ(host::screen_text(3, 3, 1), " ");
    EXPECT_EQ(host::screen_attr(3, 3), 0x07);
}

TEST_F(ScreenTest, GetThenPutLeavesTheScreenUnchanged) {
    console::gotoxy(1, 2);
    console::cputs("round trip");
    VideoText buf[30];
    GetText(1, 2, 10, 3, buf);
    PutText(1, 2, 10, 3, buf);
    EXPECT_EQ(rstrip(host::screen_text(2)), "round trip");
    PutText(20, 10, 10, 3, buf);
    EXPECT_EQ(host::screen_text(20, 10, 10), "round trip");
}

TEST_F(ScreenTest, AttributeChangesKeepTheCharacter) {
    PutText(5, 5, 0x07, 'Q');
    Att(5, 5, 1, 1, 0x1F);
    EXPECT_EQ(Att(5, 5), 31);
    EXPECT_EQ(host::screen_text(5, 5, 1), "Q");
    Att(6, 5, 0x4E);
    EXPECT_EQ(Att(6, 5), 0x4E);
}

TEST_F(ScreenTest, BackgroundModeDrivesTheBlinkSwitch) {
    SetBackGround(16);
    EXPECT_FALSE(host::bios().blink);
    SetBackGround(8);
    EXPECT_TRUE(host::bios().blink);
    host::bios_set_blink(false);
    SetBackGround();  // applies the remembered 8 again
    EXPECT_TRUE(host::bios().blink);
}

TEST_F(ScreenTest, CcputsCentresByTruncatingDivision) {
    for (int width : {40, 39}) {
        host::HeadlessBackend fresh;
        console::window(11, 5, 10 + width, 10);
        Ccputs(1, "abc");
        EXPECT_EQ(host::screen_text(11 + 18, 5, 3), "abc") << width;
    }
}

TEST_F(ScreenTest, CcputsLinesAndRows) {
    console::window(1, 1, 80, 25);
    Ccputs(2, "a\nb");
    EXPECT_EQ(host::screen_text(40, 2, 1), "a");
    EXPECT_EQ(host::screen_text(40, 3, 1), "b");
    Ccputs(5, "c\n");  // a trailing line feed writes nothing more
    EXPECT_EQ(host::screen_text(40, 5, 1), "c");
    EXPECT_EQ(rstrip(host::screen_text(6)), "");
}

TEST_F(ScreenTest, CcputsTildeChangesTheAttributeWithoutTakingCells) {
    console::window(1, 1, 80, 25);
    console::textattr(0x07);
    Ccputs(1,
           "A~\x1e"
           "B\nC");
    // Two visible cells, centred at (80 − 2) / 2 = 39 columns in.
    EXPECT_EQ(host::screen_text(40, 1, 2), "AB");
    EXPECT_EQ(host::screen_attr(40, 1), 0x07);
    EXPECT_EQ(host::screen_attr(41, 1), 0x1E);
    EXPECT_EQ(host::screen_attr(40, 2), 0x1E);  // the colour carries to the next line
}

TEST_F(ScreenTest, CcputsDrawsOnlyTheLinesThatFit) {
    console::window(1, 1, 80, 3);
    Ccputs(2, "1\n2\n3\n4");
    EXPECT_EQ(host::screen_text(40, 2, 1), "1");
    EXPECT_EQ(host::screen_text(40, 3, 1), "2");
    EXPECT_EQ(rstrip(host::screen_text(4)), "");
}

TEST_F(ScreenTest, CcputsWideLineStartsAtTheLeftEdge) {
    console::window(10, 1, 14, 3);
    Ccputs(1, "abcdefg");
    EXPECT_EQ(host::screen_text(10, 1, 7), "abcdefg");  // not clipped
}

TEST_F(ScreenTest, PercentModeConvertsTheRow) {
    console::window(1, 1, 80, 25);
    ScreenPer = 1;
    Ccputs(50, "x");
    ScreenPer = 0;
    EXPECT_EQ(host::screen_text(40, 12, 1), "x");
    EXPECT_EQ(PercentOf(80, 50), 40);
}

TEST_F(ScreenTest, PercentModeConvertsPositionsAndSizes) {
    ScreenPer = 1;
    PutText(50, 50, 0x07, 'p');  // (80·50+25)/100 = 40, (25·50+25)/100 = 12
    ScreenPer = 0;
    EXPECT_EQ(host::screen_text(40, 12, 1), "p");
}

}  // namespace

namespace {
TEST_F(ScreenTest, CcputsNeverWritesPastThePage) {
    console::window(70, 25, 80, 25);
    std::string wide(40, 'w');
    Ccputs(1, wide.c_str());  // starts at column 70 of the last row: 11 cells fit
    EXPECT_EQ(host::screen_text(70, 25, 11), std::string(11, 'w'));
}
}  // namespace
