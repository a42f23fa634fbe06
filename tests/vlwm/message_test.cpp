#include "vlwm/message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/console.h"
#include "host/cp866.h"
#include "host/cursor_shapes.h"
#include "host/hard_error.h"
#include "host/headless.h"
#include "host/keyboard.h"
#include "vlwm/monitor.h"
#include "vlwm/reset.h"
#include "vlwm/window.h"
#include "window_helpers.h"

using namespace vlwm;

namespace {

namespace shape = host::cursor_shape;

using window_test::cells_with;
using window_test::difference;
using window_test::Rect;
using window_test::snapshot;

struct MessageTest : ::testing::Test {
    host::HeadlessBackend hb;
    MessageTest() {
        vlwm::reset();  // the cursor routine's state is the program's: start visible
        StartMonitor();
        host::bios_set_cursor_shape(shape::kUnderline);
    }
    ~MessageTest() override {
        FinishMonitor();
        vlwm::reset();
    }
    // The box's rectangle (frame and interior, not the shadow) while it waits for its key.
    Rect box_on_screen() const { return cells_with({0x4F, 0x47}); }
};

std::string lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += (i > 1 ? "\n" : "") + std::string("line");
    return text;
}

TEST_F(MessageTest, BoxSizeFollowsTitleTextAndScreen) {
    struct Case {
        const char* title;
        std::string text;
        Rect box;
    };
    const Case cases[] = {
        {nullptr, "abc", {29, 10, 22, 4}},                         // 18 + 4 by 1 + 3
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "x", {23, 10, 34, 4}},  // the title's width
        {nullptr,
         "\n"
         "Нет памяти!!!"_cp866
         "\n",
         {29, 9, 22, 6}},                                 // empty first, last
        {nullptr, lines(30), {29, 1, 22, 25}},            // as high as the screen
        {nullptr, std::string(60, 'w'), {8, 10, 64, 4}},  // the longest line
    };
    window_test::paint_pattern();
    const auto screen = snapshot();
    for (const Case& c : cases) {
        Rect seen;
        hb.then([&] { seen = box_on_screen(); }).key(kEnter, '\r');
        EXPECT_EQ(Warning(c.title, "%s", c.text.c_str()), kEnter);
        EXPECT_EQ(seen, c.box) << c.text;
        EXPECT_EQ(difference(screen, snapshot()), "") << c.text;
    }
}

TEST_F(MessageTest, TitleTextAndPromptInTheirPlacesAndColours) {
    std::vector<std::string> rows;
    std::vector<int> attrs;
    hb.then([&] {
          for (int row = 10; row <= 14; ++row) rows.push_back(host::screen_text(29, row, 23));
          attrs = {host::screen_attr(31, 10), host::screen_attr(30, 10), host::screen_attr(38, 11),
                   host::screen_attr(31, 12), host::screen_attr(51, 11), host::screen_attr(30, 14)};
      }).key(kEsc);
    EXPECT_EQ(Warning(nullptr, "abc"), kEsc);
    const std::vector<std::string> expected = {
        "╔═ Предупреждение! ══╗ ", "║        abc         ║ ", "║ Hажмите клавишу... ║ ",
        "╚════════════════════╝ ", "                       ",
    };
    EXPECT_EQ(rows, expected);
    // Title and text bright white on red, frame and prompt light grey on red, the shadow
    // dark grey right of and under the box.
    EXPECT_EQ(attrs, (std::vector<int>{0x4F, 0x47, 0x4F, 0x47, 0x08, 0x08}));
}

TEST_F(MessageTest, RussianPromptBeginsWithALatinH) {
    std::string prompt;
    hb.then([&] { prompt = host::screen_text(31, 12, 18); }).key(kEnter, '\r');
    Warning(nullptr, "abc");
    EXPECT_EQ(prompt, "Hажмите клавишу...");
    EXPECT_EQ(prompt[0], 'H');
}

TEST_F(MessageTest, EnglishTextsWhenTheLanguageIsZero) {
    language = 0;
    std::string title, prompt;
    hb.then([&] {
          title = host::screen_text(29, 10, 22);
          prompt = host::screen_text(30, 12, 20);
      }).key(kEnter, '\r');
    Warning(nullptr, "abc");
    EXPECT_EQ(title, "╔═════ Warning! ═════╗");
    EXPECT_EQ(prompt, "  Press any key...  ");
}

TEST_F(MessageTest, ATallTextLeavesTheLastInteriorRowToThePrompt) {
    std::vector<std::string> rows;
    hb.then([&] {
          for (int row : {1, 2, 23, 24, 25}) rows.push_back(host::screen_text(29, row, 22));
      }).key(kEnter, '\r');
    Warning(nullptr, "%s", lines(30).c_str());
    const std::vector<std::string> expected = {
        "╔═ Предупреждение! ══╗", "║        line        ║",
        "║        line        ║",  // text line 22, the last that fits above the prompt
        "║ Hажмите клавишу... ║", "╚════════════════════╝",
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(MessageTest, PercentAndTildeInAnArgumentAreShownUnchanged) {
    std::string row;
    hb.then([&] { row = host::screen_text(30, 11, 20); }).key(kEnter, '\r');
    Warning(nullptr, "%s", "100% LONGNA~1.TXT");
    EXPECT_EQ(row, " 100% LONGNA~1.TXT  ");
}

TEST_F(MessageTest, AVeryLongTextIsCutToTheBoxAndTheScreenComesBack) {
    window_test::paint_pattern();
    const auto screen = snapshot();
    const std::string text(6000, 'w');
    Rect box;
    std::string row;
    hb.then([&] {
          box = box_on_screen();
          row = host::screen_text(1, 11, 80);
      }).key(kEnter, '\r');
    Warning(nullptr, "%s", text.c_str());
    EXPECT_EQ(box, (Rect{1, 10, 80, 4}));
    EXPECT_EQ(row, "║" + std::string(78, 'w') + "║");
    EXPECT_EQ(difference(screen, snapshot()), "");
}

TEST_F(MessageTest, ModifierKeysAloneCloseTheBox) {
    struct Case {
        std::uint8_t make, brk;
    };
    for (Case c : {Case{0x2A, 0xAA}, Case{0x1D, 0x9D}, Case{0x38, 0xB8}}) {
        hb.scan_bytes({c.make, c.brk});
        EXPECT_EQ(Warning(nullptr, "abc"), c.make);
    }
}

std::vector<std::string> events;

void help_over_box() {
    events.push_back("help");
    VLWIN help(0x30);
    help.Locate(40, 13, 30, 5, 5);
    help.Open(0, 0);
    help.PutTitle(" Help ");
    Kbd.Wait(0);
}

TEST_F(MessageTest, F1RunsItsHotKeyOverTheBoxAndTheBoxStays) {
    events.clear();
    HotKey f1(0, kF1, help_over_box);
    std::string help_title, box_after;
    hb.key(kF1)
        .then([&] { help_title = host::screen_text(37, 11, 6); })
        .key(kEsc)  // closes the help window
        .then([&] { box_after = host::screen_text(31, 12, 18); })
        .key(kEnter, '\r');
    EXPECT_EQ(Warning(nullptr, "abc"), kEnter);
    EXPECT_EQ(events, std::vector<std::string>{"help"});
    EXPECT_EQ(help_title, " Help ");
    EXPECT_EQ(box_after, "Hажмите клавишу...");
}

TEST_F(MessageTest, TheCursorIsHiddenUnderTheBoxAndComesBackAsFound) {
    std::uint16_t during = 0;
    hb.then([&] { during = host::bios_cursor_shape(); }).key(kEnter, '\r');
    Warning(nullptr, "abc");
    EXPECT_EQ(during & shape::kOff, shape::kOff);
    EXPECT_EQ(host::bios_cursor_shape(), shape::kUnderline);

    // A caller that hid the cursor keeps it hidden.
    cursor(shape::kHide);
    hb.key(kEnter, '\r');
    Warning(nullptr, "abc");
    EXPECT_EQ(host::bios_cursor_shape(), 0x2007);
    EXPECT_EQ(cursor(shape::kReport), 0);
}

TEST_F(MessageTest, ThePercentModeIsKeptAndTheBoxStaysInCells) {
    ScreenPer = 2;
    Rect seen;
    hb.then([&] { seen = box_on_screen(); }).key(kEnter, '\r');
    Warning(nullptr, "abc");
    EXPECT_EQ(seen, (Rect{29, 10, 22, 4}));
    EXPECT_EQ(ScreenPer, 2);
    ScreenPer = 0;
}

int keep_going(int, int, int, int) {
    return host::kHardRetry;
}

TEST_F(MessageTest, ABoxShownWithoutTheMonitorStillReadsItsKey) {
    FinishMonitor();
    host::harderr(keep_going);
    hb.key(kEnter, '\r');
    EXPECT_EQ(Warning(nullptr, "abc"), kEnter);
    EXPECT_FALSE(MonitorInstalled());
    EXPECT_EQ(host::hard_error_handler(), keep_going);
}

using MessageDeathTest = MessageTest;

TEST_F(MessageDeathTest, ExitEndsTheProgramWithStatusOne) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            hb.key(kEnter, '\r');
            Exit(nullptr, "fatal %d", 1);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST(CursorTest, HidingNestsAndRestoringRestoresTheFirstShape) {
    host::HeadlessBackend hb;
    cursor(shape::kRestore);
    host::bios_set_cursor_shape(shape::kUnderline);
    EXPECT_EQ(cursor(shape::kHide), 1);
    EXPECT_EQ(host::bios_cursor_shape(), 0x2007);  // start line 20h: off, end line kept
    host::bios_set_cursor_shape(0x2010);           // what a second hide must not read
    EXPECT_EQ(cursor(shape::kHide), 0);
    EXPECT_EQ(host::bios_cursor_shape(), 0x2010);
    EXPECT_EQ(cursor(shape::kReport), 0);  // only reports
    EXPECT_EQ(cursor(shape::kRestore), 0);
    EXPECT_EQ(host::bios_cursor_shape(), shape::kUnderline);
    EXPECT_EQ(cursor(shape::kRestore), 1);  // not hidden: nothing happens
    EXPECT_EQ(host::bios_cursor_shape(), shape::kUnderline);
}

TEST(CursorTest, SettingAShapeKeepsSixBitsOfTheEndLine) {
    host::HeadlessBackend hb;
    cursor(shape::kRestore);
    EXPECT_EQ(cursor(0x0DFF), 1);
    EXPECT_EQ(host::bios_cursor_shape(), 0x0D3F);
    EXPECT_EQ(cursor(shape::kHide), 1);
    // A shape set while hidden shows and is what the next hide remembers.
    EXPECT_EQ(cursor(0x0B0C), 0);
    EXPECT_EQ(host::bios_cursor_shape(), 0x0B0C);
    EXPECT_EQ(cursor(shape::kHide), 0);  // the hidden flag was still set
    EXPECT_EQ(host::bios_cursor_shape(), 0x200C);
    EXPECT_EQ(cursor(shape::kRestore), 0);
    EXPECT_EQ(host::bios_cursor_shape(), 0x0B0C);
}

}  // namespace
