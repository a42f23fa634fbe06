#include "vlwm/window.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/console.h"
#include "host/headless.h"
#include "vlwm/reset.h"
#include "window_helpers.h"

using namespace vlwm;

namespace {

using window_test::cells_with;
using window_test::difference;
using window_test::Rect;
using window_test::snapshot;

struct WindowTest : ::testing::Test {
    host::HeadlessBackend hb;
    WindowTest() {
        vlwm::reset();
        console::gettextinfo(&T);
    }
    ~WindowTest() override { vlwm::reset(); }

    static Rect placed(const VLWIN& w) { return {w.left, w.top, w.width, w.height}; }
};

struct LocateCase {
    int x, y, w, h, type, shadow;
    Rect expected;
};

TEST_F(WindowTest, LocateAnchorsClampsAndLeavesRoomForTheShadow) {
    const LocateCase cases[] = {
        {40, 13, 62, 18, 5, 0, {9, 4, 62, 18}},  // centred
        {1, 1, 80, 24, 1, 0, {1, 1, 80, 24}},    // all rows but the last
        {10, 10, 1, 1, 1, 0, {10, 10, 3, 3}},    // the smallest window
        {1, 1, 200, 100, 1, 0, {1, 1, 80, 25}},  // no larger than the screen
        {80, 25, 10, 5, 9, 9, {70, 20, 10, 5}},  // pushed back to leave the shadow room
        {1, 1, 10, 5, 1, 1, {2, 2, 10, 5}},      // shadow up-left
        {80, 1, 10, 5, 3, 3, {70, 2, 10, 5}},    // shadow up-right
        {1, 25, 10, 5, 7, 7, {2, 20, 10, 5}},    // shadow down-left
        {80, 25, 10, 5, 9, 4, {71, 21, 10, 5}},  // other shadows reserve no room
        {40, 20, 10, 5, 8, 0, {35, 16, 10, 5}},  // bottom centre
        {60, 10, 10, 5, 6, 0, {51, 8, 10, 5}},   // right middle
        {60, 10, 10, 5, 4, 0, {60, 8, 10, 5}},   // left middle
        {40, 3, 11, 5, 2, 0, {35, 3, 11, 5}},    // top centre
        {3, 3, 10, 5, 5, 0, {1, 1, 10, 5}},      // pushed right and down onto the screen
        // Too high for its shadow: the window stays on the screen, the shadow's bottom strip
        // falls off it.
        {40, 12, 22, 40, 5, 9, {29, 1, 22, 25}},
    };
    for (const LocateCase& c : cases) {
        VLWIN w(0x1F);
        w.Shadow(static_cast<std::uint8_t>(c.shadow), 8);
        w.Locate(c.x, c.y, c.w, c.h, c.type);
        EXPECT_EQ(placed(w), c.expected) << "Locate(" << c.x << ", " << c.y << ", " << c.w << ", "
                                         << c.h << ", " << c.type << "), shadow " << c.shadow;
    }
}

TEST_F(WindowTest, LocateFollowsThePercentModeAndPutsItBack) {
    VLWIN w(0x1F);
    ScreenPer = 2;  // positions and sizes are percentages of the screen
    w.Locate(50, 50, 50, 50, 5);
    EXPECT_EQ(placed(w), (Rect{20, 6, 40, 12}));
    EXPECT_EQ(ScreenPer, 2);
    w.Open(0, 0);  // drawing stays in absolute cells
    EXPECT_EQ(cells_with({0x1F}), (Rect{20, 6, 40, 12}));
    EXPECT_EQ(ScreenPer, 2);
}

// The rectangle each recorded frame shows in the window's attribute, with the frame's
// corners in place.
std::vector<Rect> drawn_frames(const host::HeadlessBackend& hb, int attr) {
    std::vector<Rect> frames;
    for (const auto& f : hb.frames()) {
        Rect r = cells_with(f.cells.data(), f.rows, {attr});
        frames.push_back(r);
        auto corner = [&](int x, int y) { return f.cells[(y - 1) * host::kColumns + x - 1].ch; };
        EXPECT_EQ(corner(r.x, r.y), 0xC9) << r;
        EXPECT_EQ(corner(r.x + r.w - 1, r.y), 0xBB) << r;
        EXPECT_EQ(corner(r.x, r.y + r.h - 1), 0xC8) << r;
        EXPECT_EQ(corner(r.x + r.w - 1, r.y + r.h - 1), 0xBC) << r;
    }
    return frames;
}

TEST_F(WindowTest, OpenFromTheCentreDrawsNineFrames25msApart) {
    VLWIN w(0x1F);
    w.Locate(40, 13, 62, 18, 5);
    w.Open(5, 25);
    const std::vector<Rect> expected = {
        {38, 11, 3, 3},  {31, 10, 17, 5}, {28, 9, 24, 7},  {24, 8, 31, 9}, {21, 7, 37, 11},
        {18, 6, 44, 13}, {14, 5, 51, 15}, {11, 4, 58, 17}, {9, 4, 62, 18},
    };
    EXPECT_EQ(drawn_frames(hb, 0x1F), expected);
    const auto& frames = hb.frames();
    ASSERT_EQ(frames.size(), expected.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].delay_ms, 25);
        if (i > 0) {
            EXPECT_DOUBLE_EQ(frames[i].time_ms - frames[i - 1].time_ms, 25.0) << i;
        }
    }
    EXPECT_EQ(w.visual, 1);
}

TEST_F(WindowTest, OpenFromTheBottomRightAndFromTheTopLeft) {
    struct Case {
        int mode;
        std::vector<Rect> frames;
    };
    const Case cases[] = {
        {9, {{27, 12, 3, 3}, {20, 10, 10, 5}, {16, 8, 14, 7}, {12, 6, 18, 9}, {10, 5, 20, 10}}},
        {1, {{10, 5, 3, 3}, {10, 5, 10, 5}, {10, 5, 14, 7}, {10, 5, 18, 9}, {10, 5, 20, 10}}},
    };
    for (const Case& c : cases) {
        hb.clear_frames();
        VLWIN w(0x1F);
        w.Locate(10, 5, 20, 10, 1);
        w.Open(static_cast<std::uint8_t>(c.mode), 40);
        EXPECT_EQ(drawn_frames(hb, 0x1F), c.frames) << "mode " << c.mode;
    }
}

TEST_F(WindowTest, SmallWindowsAndModesWithoutGrowthOpenAtOnce) {
    VLWIN small(0x1F);
    small.Locate(10, 5, 4, 3, 1);
    small.Open(5, 25);
    EXPECT_TRUE(hb.frames().empty());
    EXPECT_EQ(cells_with({0x1F}), (Rect{10, 5, 4, 3}));

    VLWIN side(0x2E);  // mode 4: one wait, the whole window
    side.Locate(30, 5, 20, 10, 1);
    side.Open(4, 30);
    ASSERT_EQ(hb.frames().size(), 1u);
    EXPECT_EQ(cells_with(hb.frames()[0].cells.data(), 25, {0x2E}), (Rect{30, 5, 20, 10}));

    VLWIN none(0x3E);  // mode 0: no wait at all
    none.Locate(55, 5, 20, 10, 1);
    none.Open(0, 30);
    EXPECT_EQ(hb.frames().size(), 1u);
}

TEST_F(WindowTest, OpenDrawsFrameFillAndShadowAndMakesTheInteriorTheTextWindow) {
    window_test::paint_pattern();
    const auto before = snapshot();
    VLWIN w(0x1F);
    w.Locate(10, 5, 6, 4, 1);
    w.Shadow(9, 8);
    w.AttrBor(0x1E);
    w.Open(0, 0);
    EXPECT_EQ(host::screen_text(10, 5, 6), "╔════╗");
    EXPECT_EQ(host::screen_text(10, 6, 6), "║    ║");
    EXPECT_EQ(host::screen_text(10, 8, 6), "╚════╝");
    EXPECT_EQ(host::screen_attr(10, 5), 0x1E);
    EXPECT_EQ(host::screen_attr(11, 6), 0x1F);
    // The shadow darkens the cells right of and under the window and keeps their characters.
    for (auto [x, y] : {std::pair{16, 6}, {16, 9}, {11, 9}}) {
        EXPECT_EQ(host::screen_attr(x, y), 0x08) << x << "," << y;
        EXPECT_EQ(host::video_page()[(y - 1) * 80 + x - 1].ch, before[(y - 1) * 80 + x - 1].ch);
    }
    EXPECT_EQ(host::screen_attr(16, 5), before[4 * 80 + 15].attr);  // the corner above it
    EXPECT_EQ(host::screen_attr(10, 9), before[8 * 80 + 9].attr);
    EXPECT_EQ((std::vector<int>{T.winleft, T.wintop, T.winright, T.winbottom, T.attribute}),
              (std::vector<int>{11, 6, 14, 7, 0x1F}));
    EXPECT_EQ(console::wherex(), 1);
    EXPECT_EQ(console::wherey(), 1);
    w.Close();
    EXPECT_EQ(difference(before, snapshot()), "");
}

TEST_F(WindowTest, ClosingAShadowOverAnotherWindowRestoresItExactly) {
    window_test::paint_pattern();
    const auto screen = snapshot();
    VLWIN lower(0x1F);
    lower.Locate(10, 5, 30, 10, 1);
    lower.Open(0, 0);
    console::cputs("text under the shadow");
    lower.PutTitle(" lower ");
    const auto with_lower = snapshot();
    {
        VLWIN upper(0x4F);
        upper.Shadow(9, 8);
        upper.Locate(5, 3, 20, 6, 1);  // its shadow falls on the lower window's interior
        upper.Open(5, 10);
        EXPECT_EQ(host::screen_attr(25, 6), 0x08);
        EXPECT_EQ(host::screen_attr(12, 9), 0x08);
    }
    EXPECT_EQ(difference(with_lower, snapshot()), "");
    lower.Close();
    EXPECT_EQ(difference(screen, snapshot()), "");
}

TEST_F(WindowTest, ShadowChangedOnADrawnWindow) {
    window_test::paint_pattern();
    const auto screen = snapshot();
    VLWIN w(0x1F);
    w.Locate(10, 5, 10, 5, 1);
    w.Open(0, 0);
    const auto without = snapshot();
    w.Shadow(1, 0x08);  // up-left: row 4 from column 9 and column 9 from row 4
    EXPECT_EQ(host::screen_attr(9, 4), 0x08);
    EXPECT_EQ(host::screen_attr(18, 4), 0x08);
    EXPECT_EQ(host::screen_attr(9, 8), 0x08);
    EXPECT_EQ(host::screen_attr(19, 4), screen[3 * 80 + 18].attr);
    w.Shadow(0, 0x08);
    EXPECT_EQ(difference(without, snapshot()), "");
    w.Shadow(3, 0x70);
    w.Close();
    EXPECT_EQ(difference(screen, snapshot()), "");
}

TEST_F(WindowTest, CloseRestoresTheConsoleStateOfConstruction) {
    console::window(5, 5, 30, 10);
    console::textattr(0x2A);
    console::gotoxy(3, 2);
    VLWIN first(0x1F);
    console::window(1, 1, 80, 25);
    console::textattr(0x07);
    console::gotoxy(10, 10);
    VLWIN second(0x4E);
    second.Locate(40, 12, 20, 6, 5);
    second.Open(0, 0);
    first.Locate(10, 14, 20, 6, 1);
    first.Open(0, 0);
    first.Close();
    text_info now;
    console::gettextinfo(&now);
    EXPECT_EQ((std::vector<int>{now.winleft, now.wintop, now.winright, now.winbottom, now.attribute,
                                console::wherex(), console::wherey()}),
              (std::vector<int>{5, 5, 30, 10, 0x2A, 3, 2}));
    EXPECT_EQ(T.winleft, 5);
    EXPECT_EQ(T.attribute, 0x2A);
    second.Close();
    console::gettextinfo(&now);
    EXPECT_EQ((std::vector<int>{now.winleft, now.winbottom, now.attribute, console::wherex(),
                                console::wherey()}),
              (std::vector<int>{1, 25, 0x07, 10, 10}));
}

TEST_F(WindowTest, FillCharKeepsTextWrittenIntoTheWindow) {
    VLWIN w(0x1F);
    w.Locate(10, 5, 12, 4, 1);
    w.Open(0, 0);
    w.FillChar(177);
    EXPECT_EQ(host::screen_text(11, 6, 10), "▒▒▒▒▒▒▒▒▒▒");
    console::textattr(0x1E);
    console::cputs("Hi");
    w.FillChar(32);
    EXPECT_EQ(host::screen_text(11, 6, 10), "Hi        ");
    EXPECT_EQ(host::screen_text(11, 7, 10), "          ");
    EXPECT_EQ(host::screen_attr(11, 6), 0x1E);
    EXPECT_EQ(host::screen_attr(13, 6), 0x1F);
    EXPECT_EQ(host::screen_text(10, 5, 12), "╔══════════╗");  // the frame is not the fill
    w.Refresh('x');
    EXPECT_EQ(host::screen_text(11, 6, 10), "xxxxxxxxxx");
    EXPECT_EQ(host::screen_attr(11, 6), 0x1F);
}

TEST_F(WindowTest, RecolouringAndANewBorderOnADrawnWindow) {
    VLWIN w(0x1F);
    w.Locate(10, 5, 12, 4, 1);
    w.Open(0, 0);
    w.PutTitle(1, 0x1E, "T");
    w.AttrWin(0x2F);
    w.AttrBor(0x2E);
    EXPECT_EQ(host::screen_attr(12, 6), 0x2F);
    EXPECT_EQ(host::screen_attr(10, 5), 0x2E);
    EXPECT_EQ(host::screen_attr(11, 5), 0x2E);  // the title takes the border's colour too
    w.Border("\xDA\xC4\xBF\xB3\xD9\xC4\xC0\xB3");
    EXPECT_EQ(host::screen_text(10, 5, 12), "┌T─────────┐");
    EXPECT_EQ(host::screen_text(10, 6, 12), "│          │");
    EXPECT_EQ(host::screen_text(10, 8, 12), "└──────────┘");
    w.Border("        ");  // an invisible frame
    EXPECT_EQ(host::screen_text(10, 5, 12), " T          ");
    EXPECT_EQ(T.winleft, 11);
}

TEST_F(WindowTest, TitlesArePlacedCutAndOnlyOnADrawnWindow) {
    window_test::paint_pattern();
    VLWIN w(0x1F);
    w.Locate(10, 5, 12, 4, 1);
    const auto closed = snapshot();
    w.PutTitle("never shown");
    EXPECT_EQ(difference(closed, snapshot()), "");
    w.Open(0, 0);
    struct Case {
        int pos;
        const char* text;
        const char* top;
        const char* bottom;
    };
    const Case cases[] = {
        {2, "ABC", "╔═══ABC════╗", "╚══════════╝"},
        {1, "ABC", "╔ABC═══════╗", "╚══════════╝"},
        {3, "ABC", "╔═══════ABC╗", "╚══════════╝"},
        {7, "ABC", "╔══════════╗", "╚ABC═══════╝"},
        {8, "ABC", "╔══════════╗", "╚═══ABC════╝"},
        {9, "ABC", "╔══════════╗", "╚═══════ABC╝"},
        {2, "abcdefghijklmn", "╔abcdefghij╗", "╚══════════╝"},  // cut to width − 2
        {8,
         "a\x14"
         "b",
         "╔══════════╗", "╚═══a═b════╝"},  // 14h lets the frame show
    };
    for (const Case& c : cases) {
        w.Close();  // a title is not remembered: the frame comes back without it
        w.Open(0, 0);
        w.PutTitle(static_cast<std::uint8_t>(c.pos), 0, c.text);
        EXPECT_EQ(host::screen_text(10, 5, 12), c.top) << c.pos << " " << c.text;
        EXPECT_EQ(host::screen_text(10, 8, 12), c.bottom) << c.pos << " " << c.text;
    }
    w.PutTitle(2, 0x4E, "X");
    EXPECT_EQ(host::screen_attr(15, 5), 0x4E);
    EXPECT_EQ(host::screen_attr(14, 5), 0x1F);
    w.Close();
    EXPECT_EQ(difference(closed, snapshot()), "");
}

TEST_F(WindowTest, LocateMovesAnOpenWindowWithWhatFitsOfItsInterior) {
    window_test::paint_pattern();
    const auto screen = snapshot();
    VLWIN w(0x1F);
    w.Shadow(9, 8);
    w.Locate(5, 5, 20, 8, 1);
    w.Open(0, 0);
    console::cputs("Hello, world");
    w.Locate(30, 10, 10, 5, 1);
    EXPECT_EQ(placed(w), (Rect{30, 10, 10, 5}));
    EXPECT_EQ(host::screen_text(31, 11, 8), "Hello, w");
    EXPECT_EQ(host::screen_attr(40, 11), 0x08);  // the shadow came along
    // The old place is the screen again.
    EXPECT_EQ(host::video_page()[5 * 80 + 5].ch, screen[5 * 80 + 5].ch);
    EXPECT_EQ(host::video_page()[12 * 80 + 24].attr, screen[12 * 80 + 24].attr);
    w.Close();
    EXPECT_EQ(difference(screen, snapshot()), "");
}

TEST_F(WindowTest, OpeningAnOpenWindowAgainStillClosesExactly) {
    window_test::paint_pattern();
    const auto screen = snapshot();
    VLWIN w(0x1F);
    w.Locate(5, 5, 20, 8, 1);
    w.Shadow(9, 8);
    w.Open(0, 0);
    w.Open(1, 10);
    w.Close();
    EXPECT_EQ(difference(screen, snapshot()), "");
}

TEST_F(WindowTest, AWindowAsLargeAsTheScreenWithAShadowStaysOnIt) {
    window_test::paint_pattern();
    const auto screen = snapshot();
    {
        VLWIN w(0x1F);
        w.Shadow(9, 8);
        w.Locate(1, 1, 80, 25, 1);
        EXPECT_EQ(placed(w), (Rect{1, 1, 80, 25}));
        w.Open(5, 5);
        EXPECT_EQ(cells_with({0x1F}), (Rect{1, 1, 80, 25}));
    }
    EXPECT_EQ(difference(screen, snapshot()), "");
}

}  // namespace
