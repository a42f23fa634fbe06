#include "vlwm/viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/headless.h"
#include "support/show.h"
#include "vlwm/message.h"
#include "vlwm/monitor.h"
#include "vlwm/reset.h"
#include "vlwm/screen.h"

using namespace vlwm;

namespace {

namespace fs = std::filesystem;

// A viewer window of 62 × 18 cells at columns 10–71, rows 4–21.
constexpr int kLeft = 10, kTop = 4, kWidth = 62, kHeight = 18;

struct ViewerTest : ::testing::Test {
    host::HeadlessBackend hb;
    fs::path dir = fs::temp_directory_path() / ("tabulon_viewer_" + std::to_string(::getpid()));
    ViewerTest() {
        vlwm::reset();
        fs::create_directories(dir);
        StartMonitor();
        console::window(kLeft, kTop, kLeft + kWidth - 1, kTop + kHeight - 1);
        console::textattr(0x2E);
        console::gettextinfo(&T);
    }
    ~ViewerTest() override {
        EXPECT_TRUE(hb.script_done());  // every key and check was reached
        FinishMonitor();
        fs::remove_all(dir);
    }

    std::string file(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string numbered(int count) {
        std::string text;
        for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
        return text;
    }
    // Window row k (1-based) without its trailing blanks.
    static std::string row(int k) { return rstrip(host::screen_text(kLeft, kTop + k - 1, kWidth)); }
    // The first and the last row of the window.
    static std::pair<std::string, std::string> page() { return {row(1), row(kHeight)}; }
    static bool screen_shows(const std::string& text) {
        for (int r = 1; r <= 25; ++r)
            if (host::screen_text(r).find(text) != std::string::npos) return true;
        return false;
    }
};

using Page = std::pair<std::string, std::string>;

TEST_F(ViewerTest, ShortSectionShowsWholeAndIgnoresTheCursorKeys) {
    const std::string f = file("short.txt", numbered(10));
    auto check = [] {
        EXPECT_EQ(row(1), "line 1");
        EXPECT_EQ(row(10), "line 10");
        EXPECT_EQ(row(11), "");
    };
    hb.then(check);
    for (std::uint8_t k : {kDown, kPgDn, kEnd, kUp, kPgUp, kHome})
        hb.key(k, 0, 0, true).then(check);
    hb.key(kEsc);
    TextShow(f.c_str(), nullptr);
    EXPECT_EQ(host::screen_attr(kLeft, kTop), 0x2E);
    EXPECT_EQ(host::screen_attr(kLeft + kWidth - 1, kTop + 9), 0x2E);  // rows padded in full
}

struct Step {
    std::uint8_t key;
    Page shown;
};

void run(ViewerTest& t, const std::string& f, const std::vector<Step>& steps) {
    for (const auto& s : steps) {
        t.hb.key(s.key, 0, 0, true).then([s] {
            EXPECT_EQ(ViewerTest::page(), s.shown) << "after key " << int(s.key);
        });
    }
    t.hb.key(kEsc);
    TextShow(f.c_str(), nullptr);
}

TEST_F(ViewerTest, ThirtyLinesInEighteenRows) {
    const std::string f = file("thirty.txt", numbered(30));
    std::vector<Step> steps;
    for (int i = 1; i <= 12; ++i)
        steps.push_back(
            {kDown, {"line " + std::to_string(i + 1), "line " + std::to_string(i + 18)}});
    steps.push_back({kDown, {"line 13", "line 30"}});  // the last line is shown: nothing
    steps.push_back({kPgUp, {"line 1", "line 18"}});
    steps.push_back({kEnd, {"line 13", "line 30"}});
    steps.push_back({kHome, {"line 1", "line 18"}});
    steps.push_back({kUp, {"line 1", "line 18"}});
    steps.push_back({kPgDn, {"line 13", "line 30"}});  // stops with the last line at the bottom
    steps.push_back({kUp, {"line 12", "line 29"}});
    run(*this, f, steps);
}

TEST_F(ViewerTest, FiftyLinesPageByPage) {
    const std::string f = file("fifty.txt", numbered(50));
    run(*this, f,
        {{kPgDn, {"line 19", "line 36"}},
         {kPgDn, {"line 33", "line 50"}},
         {kPgDn, {"line 33", "line 50"}},
         {kPgUp, {"line 15", "line 32"}},
         {kPgUp, {"line 1", "line 18"}}});
}

TEST_F(ViewerTest, ScrollingByOneRowMovesTheOtherRows) {
    // A row edited on the screen moves with the block: only the new row is drawn.
    const std::string f = file("thirty.txt", numbered(30));
    hb.then([] { PutText(kLeft, kTop + 5, 0x4F, '*'); });
    hb.key(kDown, 0, 0, true).then([] {
        EXPECT_EQ(host::screen_text(kLeft, kTop + 4, 1), "*");
        EXPECT_EQ(host::screen_attr(kLeft, kTop + 4), 0x4F);
        EXPECT_EQ(row(kHeight), "line 19");
    });
    hb.key(kUp, 0, 0, true).then([] {
        EXPECT_EQ(host::screen_text(kLeft, kTop + 5, 1), "*");
        EXPECT_EQ(row(1), "line 1");
    });
    hb.key(kEsc);
    TextShow(f.c_str(), nullptr);
}

TEST_F(ViewerTest, KeypadKeysWithNumLockScrollToo) {
    const std::string f = file("thirty.txt", numbered(30));
    hb.key(kPgDn, '3').then([] { EXPECT_EQ(row(1), "line 13"); });
    hb.key(kUp, '8').then([] { EXPECT_EQ(row(1), "line 12"); });
    hb.key(kEsc);
    TextShow(f.c_str(), nullptr);
}

TEST_F(ViewerTest, LabelledSectionsAndLineEnds) {
    const std::string f = file("help.hlp",
                               "Главное меню\r\nmenu help\r\n"
                               "About the program\r\nfirst\r\n\r\nthird " +
                                   std::string(100, 'x') + "\r\nA next section\r\nhidden\r\n");
    hb.then([] {
        EXPECT_EQ(row(1), "first");
        EXPECT_EQ(row(2), "");
        EXPECT_EQ(row(3), "third " + std::string(kWidth - 6, 'x'));  // cut at the right edge
        EXPECT_EQ(row(4), "");
        EXPECT_EQ(host::screen_text(kLeft + kWidth, kTop + 2, 1), " ");  // beyond: untouched
        EXPECT_EQ(host::screen_attr(kLeft + kWidth, kTop + 2), 0x07);
    });
    hb.key(kEsc);
    TextShow(f.c_str(), "About");
}

// The Left key (kLeft is the window's column here).
constexpr std::uint8_t kLeftKey = vlwm::kLeft;

// Lines of 120 characters, the first ten of them of the digit 0, the next ten of 1, ...,
// with the line's number in front.
std::string wide_line(int number) {
    std::string line = std::to_string(number) + ":";
    while (line.size() < 120) line += static_cast<char>('0' + (line.size() / 10) % 10);
    return line;
}

TEST_F(ViewerTest, WideLinesScrollSidewaysWithMarksAtTheBottomEdges) {
    std::string text;
    for (int i = 1; i <= 30; ++i) text += wide_line(i) + "\r\n";
    text += "short\r\n";
    const std::string f = file("wide.txt", text);
    const int bottom = kTop + kHeight;  // the frame row below the window
    auto marks = [&] {
        return host::screen_text(kLeft, bottom, 1) +
               host::screen_text(kLeft + kWidth - 1, bottom, 1);
    };
    struct SideStep {
        std::uint8_t key;
        int first_line, first_column;
        const char* marks;
    } steps[] = {
        {0, 1, 0, " ►"},        {kRight, 1, 8, "◄►"},   {kDown, 2, 8, "◄►"},
        {kRight, 2, 16, "◄►"},  {kLeftKey, 2, 8, "◄►"}, {kLeftKey, 2, 0, " ►"},
        {kLeftKey, 2, 0, " ►"},  // at the left end
        {kEnd, 14, 0, " ►"},     // Home and End keep their meaning: lines, not columns
    };
    for (const auto& st : steps) {
        if (st.key) hb.key(st.key, 0, 0, true);
        hb.then([st, marks] {
            EXPECT_EQ(row(1), wide_line(st.first_line).substr(st.first_column, kWidth))
                << "after key " << int(st.key);
            EXPECT_EQ(marks(), st.marks) << "after key " << int(st.key);
        });
    }
    // As far as the widest line's end at the right edge: 120 - 62 = 58 columns.
    for (int i = 0; i < 8; ++i) hb.key(kRight, 0, 0, true);
    hb.then([marks] {
        EXPECT_EQ(row(1), wide_line(14).substr(58));
        EXPECT_EQ(row(kHeight), "");  // "short" lies left of the shown columns
        EXPECT_EQ(marks(), "◄ ");
    });
    hb.key(kHome, 0, 0, true).then([] { EXPECT_EQ(row(1), wide_line(1).substr(58)); });
    hb.key(kEsc);
    TextShow(f.c_str(), nullptr);
    EXPECT_EQ(marks(), "  ");  // what was there before comes back
    EXPECT_EQ(host::screen_attr(kLeft + kWidth - 1, bottom), 0x07);
}

TEST_F(ViewerTest, LinesThatFitDoNotScrollSideways) {
    const std::string f = file("narrow.txt", numbered(30));
    hb.key(kRight, 0, 0, true).key(kLeftKey, 0, 0, true).then([] {
        EXPECT_EQ(page(), (Page{"line 1", "line 18"}));
        EXPECT_EQ(host::screen_text(kLeft + kWidth - 1, kTop + kHeight, 1), " ");
    });
    hb.key(kEsc);
    TextShow(f.c_str(), nullptr);
}

TEST_F(ViewerTest, AboutExampleShowsOnlyItsTwoLines) {
    const std::string f = file("about.hlp", "About\ntext one\ntext two\nAnd more\n");
    hb.then([] {
        EXPECT_EQ(row(1), "text one");
        EXPECT_EQ(row(2), "text two");
        EXPECT_EQ(row(3), "");
    });
    hb.key(kEsc);
    TextShow(f.c_str(), "About");
}

TEST_F(ViewerTest, ResultsLongerThanSixtyFourThousandBytesReadToTheEnd) {
    std::string text;
    for (int i = 1; i <= 2500; ++i)
        text += "iteration " + std::to_string(i) + std::string(30, ' ') + "\r\n";
    ASSERT_GT(text.size(), 64000u);
    const std::string f = file("TABULON.RES", text);
    hb.key(kEnd, 0, 0, true).then([] { EXPECT_EQ(row(kHeight), "iteration 2500"); });
    hb.key(kEsc);
    TextShow(f.c_str(), nullptr);
}

TEST_F(ViewerTest, MissingFileAndMissingLabelAreReported) {
    const std::string missing = (dir / "nothere.txt").string();
    PutText(kLeft, kTop, 0x2E, '#');
    hb.then([&] {
        EXPECT_TRUE(screen_shows(show(" ОШИБКА! "_cp866))) << "title";
        EXPECT_TRUE(screen_shows(show("Не откpывается файл"_cp866)));
        EXPECT_TRUE(screen_shows(missing));
    });
    hb.key(kEsc);
    TextShow(missing.c_str(), "About");
    EXPECT_EQ(row(1), "");  // the window is cleared
    EXPECT_FALSE(screen_shows(show("Не откpывается"_cp866)));

    const std::string f = file("help.hlp", "About\ntext\n");
    hb.then([] { EXPECT_TRUE(screen_shows(show("Не найден указатель Nothing"_cp866))); });
    hb.key(kEnter, '\r');
    TextShow(f.c_str(), "Nothing");
    EXPECT_EQ(row(1), "");
}

TEST_F(ViewerTest, CursorIsHiddenWhileShownAndRestoredAfter) {
    const std::string f = file("short.txt", numbered(3));
    ASSERT_EQ(cursor(static_cast<std::uint16_t>(-4)), 1);
    hb.then([] { EXPECT_EQ(cursor(static_cast<std::uint16_t>(-4)), 0); });
    hb.key(kEsc);
    TextShow(f.c_str(), nullptr);
    EXPECT_EQ(cursor(static_cast<std::uint16_t>(-4)), 1);
}

}  // namespace
