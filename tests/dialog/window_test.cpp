#include "dialog/window.h"

#include <cstdlib>

#include "dialog_fixture.h"
#include "host/machine.h"

namespace {

using namespace dialog;
using WindowTest = DialogTest;

TEST_F(WindowTest, LocWindowPlacesByAnchorAndKeepsRoomForTheShadow) {
    struct Case {
        int x, y, width, height, anchor, shadow;
        int left, top, right, bottom;
    } cases[] = {
        {40, 12, 40, 20, 5, 9, 20, 2, 59, 21},
        {10, 12, 60, 5, 5, 9, 1, 10, 60, 14},   // pushed right
        {75, 12, 60, 5, 5, 9, 20, 10, 79, 14},  // pushed left, one column kept for the shadow
        {1, 1, 10, 5, 1, 1, 2, 2, 11, 6},       // shadow above and left needs room there
        {80, 25, 10, 5, 9, 0, 71, 21, 80, 25},  // anchored at its lower right corner
        {40, 12, 1, 200, 5, 0, 39, 1, 41, 25},  // width at least 3, height at most the screen
        {40, 25, 10, 4, 8, 7, 35, 21, 44, 24},  // bottom centre, room below for the shadow
    };
    for (const Case& c : cases) {
        WinRec w{0x1F, 1, 0x1F, std::uint8_t(c.shadow), ' ', -1};
        LocWindow(&w, c.x, c.y, c.width, c.height, c.anchor);
        EXPECT_EQ(w.located, kLocated);
        EXPECT_EQ((std::vector<int>{w.left, w.top, w.right, w.bottom}),
                  (std::vector<int>{c.left, c.top, c.right, c.bottom}))
            << c.x << "," << c.y << " anchor " << c.anchor;
    }
}

TEST_F(WindowTest, OpenDrawsFrameFillAndShadowAndCloseRestoresEverything) {
    console::gotoxy(5, 7);
    console::cputs("under the window");
    console::textattr(0x2A);
    std::vector<host::Cell> before(host::video_page(), host::video_page() + 80 * 25);
    console::text_info ti_before;
    console::gettextinfo(&ti_before);

    WinRec* w = CreateWindow(0x1F, 2, 0x1E, 9, '.', -1);
    LocWindow(w, 3, 5, 10, 4, 1);
    OpenWindow(w);
    EXPECT_EQ(text(3, 5, 11), "╔════════╗ ");
    EXPECT_EQ(text(3, 6, 11), "║........║ ");
    EXPECT_EQ(text(3, 7, 11), "║........║e");  // the shadow keeps the characters
    EXPECT_EQ(text(3, 8, 11), "╚════════╝ ");
    EXPECT_EQ(host::screen_attr(3, 5), 0x1E);
    EXPECT_EQ(host::screen_attr(4, 6), 0x1F);
    EXPECT_EQ(host::screen_attr(13, 5), 0x07);  // the shadow starts one row down
    EXPECT_EQ(host::screen_attr(13, 6), 0x08);
    EXPECT_EQ(host::screen_attr(4, 9), 0x08);
    EXPECT_EQ(host::screen_attr(3, 9), 0x07);
    console::text_info ti;
    console::gettextinfo(&ti);
    EXPECT_EQ((std::vector<int>{ti.winleft, ti.wintop, ti.winright, ti.winbottom, ti.attribute}),
              (std::vector<int>{4, 6, 11, 7, 0x1F}));
    DropWindow(w);
    std::vector<host::Cell> after(host::video_page(), host::video_page() + 80 * 25);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin(),
                           [](auto a, auto b) { return a.ch == b.ch && a.attr == b.attr; }));
    console::gettextinfo(&ti);
    EXPECT_EQ(ti.attribute, ti_before.attribute);
    EXPECT_EQ(ti.curx, ti_before.curx);
    EXPECT_EQ(ti.cury, ti_before.cury);
}

TEST_F(WindowTest, BlankStylesUseTheirAttributes) {
    WinRec zero{0x1F, 0, 0x4E, 0, ' ', -1}, five{0x1F, 5, 0x4E, 0, ' ', -1};
    LocWindow(&zero, 1, 1, 5, 3, 1);
    SetWindow(&zero);
    EXPECT_EQ(host::screen_attr(1, 1), 0x1F);
    EXPECT_EQ(zero.battr, 0x1F);
    LocWindow(&five, 10, 1, 5, 3, 1);
    SetWindow(&five);
    EXPECT_EQ(text(10, 1, 5), "     ");
    EXPECT_EQ(host::screen_attr(10, 1), 0x4E);
    EXPECT_EQ(host::screen_attr(11, 2), 0x1F);
}

TEST_F(WindowTest, OpeningAnimationGrowsFromTheTopLeftCorner) {
    WinRec w{0x1F, 1, 0x1F, 0, ' ', 20};
    LocWindow(&w, 1, 1, 20, 8, 1);
    hb.clear_frames();
    OpenWindow(&w);
    ASSERT_GE(hb.frames().size(), 3u);
    // The first frame is the 3 x 3 frame, each later one larger.
    EXPECT_EQ(rstrip(hb.frames()[0].text(1)), "┌─┐");
    EXPECT_EQ(rstrip(hb.frames()[1].text(1)), "┌──────┐");  // 20/4 columns wider
    EXPECT_EQ(text(1, 1, 20), "┌──────────────────┐");
    CloseWindow(&w);
}

TEST_F(WindowTest, TitlesAreCutToTheInteriorAndClearedBackToTheBorder) {
    WinRec w{0x1F, 2, 0x1E, 0, ' ', -1};
    LocWindow(&w, 1, 1, 12, 4, 1);
    OpenWindow(&w);
    PutTitle(&w, 0, 2, "a title far too long");
    EXPECT_EQ(text(1, 1, 12), "╔a title fa╗");
    CloseWindow(&w);
    LocWindow(&w, 1, 1, 30, 4, 1);
    OpenWindow(&w);
    PutTitle(&w, 0x4F, 2, " Disk ");
    PutTitle(&w, 0, 1, "L");
    PutTitle(&w, 0, 9, "R");
    EXPECT_EQ(text(1, 1, 30), "╔L══════════ Disk ═══════════╗");
    EXPECT_EQ(text(1, 4, 30), "╚═══════════════════════════R╝");
    EXPECT_EQ(host::screen_attr(13, 1), 0x4F);
    ClearTitle(&w, 10);
    EXPECT_EQ(text(1, 1, 30), "╔════════════════════════════╗");
    EXPECT_EQ(text(1, 4, 30), "╚════════════════════════════╝");
    EXPECT_EQ(host::screen_attr(13, 1), 0x1E);
    CloseWindow(&w);
}

TEST_F(WindowTest, PutStringPadsButNeverCuts) {
    PutString("twelve chars", 1, 3, 10, 0x1F);
    EXPECT_EQ(text(1, 3, 13), "twelve chars ");
    EXPECT_EQ(host::screen_attr(12, 3), 0x1F);
    EXPECT_EQ(host::screen_attr(13, 3), 0x07);
    PutString(nullptr, 1, 4, 10, 0x4F);
    EXPECT_EQ(host::screen_attr(10, 4), 0x4F);
    EXPECT_EQ(host::screen_attr(11, 4), 0x07);
}

TEST_F(WindowTest, CcputsCentresAndStartsWideTextAtColumnOne) {
    console::window(11, 1, 20, 5);
    console::gotoxy(3, 2);
    Ccputs("abcd");
    EXPECT_EQ(text(11, 2, 10), "   abcd   ");
    console::gotoxy(3, 3);
    Ccputs("0123456789");
    EXPECT_EQ(text(11, 3, 10), "0123456789");
}

TEST_F(WindowTest, ChattrlineRunsOnAtTheNextRow) {
    chattrline(79, 2, 4, 0x70);
    EXPECT_EQ(host::screen_attr(79, 2), 0x70);
    EXPECT_EQ(host::screen_attr(80, 2), 0x70);
    EXPECT_EQ(host::screen_attr(1, 3), 0x70);
    EXPECT_EQ(host::screen_attr(2, 3), 0x70);
    EXPECT_EQ(host::screen_attr(3, 3), 0x07);
    chattr(5, 5, 6, 6, 0x12);
    EXPECT_EQ(host::screen_attr(6, 6), 0x12);
    EXPECT_EQ(host::screen_attr(7, 6), 0x07);
}

// The fatal box is checked from the screen as the program leaves it, dumped on the way out.
void dump_screen() {
    for (int row = 9; row <= 14; ++row)
        std::fprintf(stderr, "[%s]\n", host::screen_text(1, row, 80).c_str());
}

using WindowDeathTest = WindowTest;

TEST_F(WindowDeathTest, MisuseAndLackOfMemoryEndTheProgramWithAFatalBox) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto never_located = [] {
        WinRec w{0x1F, 1, 0x1F, 0, ' ', -1};
        OpenWindow(&w);
    };
    EXPECT_EXIT(never_located(), ::testing::ExitedWithCode(1),
                "SetWindow: не использована LocWindow");
    auto opened_twice = [] {
        WinRec w{0x1F, 1, 0x1F, 0, ' ', -1};
        LocWindow(&w, 1, 1, 10, 3, 1);
        OpenWindow(&w);
        OpenWindow(&w);
    };
    EXPECT_EXIT(opened_twice(), ::testing::ExitedWithCode(1), "Не закрыто окно!");
    // "Не хватает памяти!" (18) is the longest line: a box 22 wide and 6 high, centred.
    auto no_memory = [] {
        std::atexit(dump_screen);
        memerr("OpenWindow");
    };
    EXPECT_EXIT(no_memory(), ::testing::ExitedWithCode(1),
                "Ошибка!\nНе хватает памяти!\nOpenWindow\n"
                "\\[ {28}╔═══════Ошибка!══════╗ {30}\\]\n"
                "\\[ {28}║                    ║ {30}\\]\n"
                "\\[ {28}║ Не хватает памяти! ║ {30}\\]\n"
                "\\[ {28}║     OpenWindow     ║ {30}\\]\n"
                "\\[ {28}║                    ║ {30}\\]\n"
                "\\[ {28}╚════════════════════╝ {30}\\]\n");
}

}  // namespace
