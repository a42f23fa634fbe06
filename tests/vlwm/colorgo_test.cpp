#include <gtest/gtest.h>

#include "host/console.h"
#include "host/headless.h"
#include "vlwm/monitor.h"
#include "vlwm/reset.h"
#include "vlwm/screen.h"

using namespace vlwm;

namespace {

struct ColorGoTest : ::testing::Test {
    host::HeadlessBackend hb;
    ColorGoTest() {
        vlwm::reset();
        console::gettextinfo(&T);
        for (int x = 1; x <= 6; ++x) PutText(static_cast<std::uint8_t>(x), 2, 0x17, 'a');
    }
    static std::uint8_t fg(int x) { return Att(static_cast<std::uint8_t>(x), 2) & 0x0F; }
};

const std::uint8_t kColors[] = {12, 14, 15, 0};

TEST_F(ColorGoTest, StoppingKeepsOrRestoresTheColours) {
    ColorGo group(2);
    const std::int16_t i = group.Insert(0, kColors, 1, 2, 6, 0);
    Att(3, 2, 0x1A);  // a cell that changed after Insert: Off still gives it the start colour
    group.cg[i].Step();
    group.cg[i].Step();
    EXPECT_EQ(fg(1), 14);
    group.OffNo(i);  // stopped where it was
    EXPECT_EQ(group.cg[i].active, 0);
    EXPECT_EQ(fg(1), 14);
    group.On(i);  // restarts from the first colour
    group.cg[i].Step();
    EXPECT_EQ(fg(1), 12);
    EXPECT_EQ(fg(2), 14);
    group.Off(i);
    for (int x = 1; x <= 6; ++x) EXPECT_EQ(Att(static_cast<std::uint8_t>(x), 2), 0x17) << x;
    EXPECT_EQ(host::screen_text(1, 2, 6), "aaaaaa");

    const std::int16_t j = group.Insert(0, kColors, 1, 2, 6, 0);
    EXPECT_EQ(j, 1);
    group.cg[j].Step();
    group.DeleteNo(j);  // the last painted colours stay
    EXPECT_EQ(fg(1), 12);
    EXPECT_EQ(fg(6), 15);
    EXPECT_EQ(group.cg[j].lx, 0);
}

TEST_F(ColorGoTest, DestroyingAGroupRestoresItsCyclingElements) {
    {
        ColorGo group(1);
        group.Insert(0, kColors, 1, 2, 6, 0);
        group.cg[0].Step();
        EXPECT_EQ(fg(1), 12);
    }
    for (int x = 1; x <= 6; ++x) EXPECT_EQ(fg(x), 7) << x;
}

TEST_F(ColorGoTest, PercentModeConvertsStartAndMoves) {
    ScreenPer = 1;
    ColorGo group(1);
    // 10% of 80 columns is column 8; 20% of 25 rows is row 5; 50% is column 40.
    group.Insert(0, kColors, 10, 20, 50, 0);
    ScreenPer = 0;
    const CG& e = group.cg[0];
    ASSERT_EQ(e.lx, 4);
    EXPECT_EQ(e.xy[0], 8);
    EXPECT_EQ(e.xy[1], 5);
    EXPECT_EQ(e.xy[2], 40);
    EXPECT_EQ(e.xy[3], 5);
}

}  // namespace

namespace {
TEST(ColorGoStack, ReactivatingAnOlderGroupLeavesNoDestroyedGroupActive) {
    host::HeadlessBackend hb;
    auto* a = new ColorGo(1);
    auto* b = new ColorGo(1);
    a->Activate();  // the older group again: a and b now name each other as the one before
    EXPECT_EQ(ActiveColorGo, a);
    delete b;
    EXPECT_EQ(ActiveColorGo, a);
    delete a;
    EXPECT_EQ(ActiveColorGo, nullptr);
}
}  // namespace
