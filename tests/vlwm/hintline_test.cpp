#include "vlwm/hintline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/console.h"
#include "host/headless.h"
#include "support/show.h"
#include "vlwm/reset.h"

using namespace vlwm;

namespace {

struct HintLineTest : ::testing::Test {
    host::HeadlessBackend hb;
    HintLineTest() {
        vlwm::reset();
        BL_Color[0] = 0xF4;  // as the program entry sets them
        BL_Color[1] = 0xF0;
        console::textattr(0x1E);
        console::gettextinfo(&T);
    }
    ~HintLineTest() override { vlwm::reset(); }

    // Lengths of the runs of spaces on the bottom row that start where a gap would.
    static std::vector<int> space_runs(const std::string& row) {
        std::vector<int> runs;
        int run = 0;
        for (char c : row) {
            if (c == ' ') {
                ++run;
            } else {
                if (run) runs.push_back(run);
                run = 0;
            }
        }
        if (run) runs.push_back(run);
        return runs;
    }
};

TEST_F(HintLineTest, MainMenuHintSpreadsOverTheWholeRow) {
    BL bl("%s",
          "\1_ \x18,\x19\2 - \"ходить\" по меню \1 Enter\2 - выбрать пункт меню \1_ Esc\2 - "
          "выход_"_cp866);
    const std::string gap6(6, ' '), gap5(5, ' ');
    EXPECT_EQ(host::screen_text(25), gap6 +
                                         " ↑,↓ - \"ходить\" по меню  Enter - выбрать пункт меню " +
                                         gap5 + " Esc - выход" + gap5);
    // Gaps take the colour at their "_"; the texts their markers' colours.
    EXPECT_EQ(host::screen_attr(1, 25), 0xF4);
    EXPECT_EQ(host::screen_attr(8, 25), 0xF4);   // the arrows
    EXPECT_EQ(host::screen_attr(11, 25), 0xF0);  // " - "
    EXPECT_EQ(host::screen_attr(80, 25), 0xF0);  // the last gap follows marker 2
    for (int col = 63; col <= 67; ++col) EXPECT_EQ(host::screen_attr(col, 25), 0xF4) << col;
}

TEST_F(HintLineTest, GapsShareTheSpareCells) {
    struct Case {
        std::string text;
        std::vector<int> gaps;
    } cases[] = {
        {std::string(15, 'a') + "_" + std::string(15, 'b'), {50}},
        {std::string(23, 'a') + "_" + std::string(23, 'b') + "_" + std::string(23, 'c'), {6, 5}},
        {"_x_", {40, 39}},                // e = 79: q = 39, r = 1
        {"_a_b_c_", {20, 19, 19, 19}},    // e = 77: q = 19, r = 1
        {"a_b_c_d_e", {20, 18, 18, 19}},  // e = 75, q = 18, r = 3: 18+3−1 and 18+1
        {"_", {80}},
    };
    for (const auto& c : cases) {
        BL bl("%s", c.text.c_str());
        std::vector<int> runs = space_runs(host::screen_text(25));
        EXPECT_EQ(runs, c.gaps) << c.text;
        EXPECT_EQ(host::screen_text(25).size(), 80u);
    }
}

TEST_F(HintLineTest, FullTextIsCutAndGapsShowAsSingleSpaces) {
    std::string text = "ab_" + std::string(76, 'c') + "_" + "TAIL";  // 84 cells
    BL bl("%s", text.c_str());
    EXPECT_EQ(host::screen_text(25), "ab " + std::string(76, 'c') + " ");
}

TEST_F(HintLineTest, TextWithoutGapsIsPaddedInItsLastColour) {
    {
        BL bl("\1F1\3 - help");
        EXPECT_EQ(rstrip(host::screen_text(25)), "F1 - help");
        EXPECT_EQ(host::screen_attr(1, 25), 0xF4);
        EXPECT_EQ(host::screen_attr(3, 25), 0x70);
        EXPECT_EQ(host::screen_attr(80, 25), 0x70);
    }
    BL empty("\2");  // no cell at all: the current text attribute
    EXPECT_EQ(rstrip(host::screen_text(25)), "");
    EXPECT_EQ(host::screen_attr(40, 25), 0x1E);
}

TEST_F(HintLineTest, MarkersTakeNoCellsAndTheLastOneWins) {
    BL bl("A\1\4B\2%d", 7);
    EXPECT_EQ(rstrip(host::screen_text(25)), "AB7");
    EXPECT_EQ(host::screen_attr(1, 25), 0x1E);  // before any marker: the text attribute
    EXPECT_EQ(host::screen_attr(2, 25), 0x72);
    EXPECT_EQ(host::screen_attr(3, 25), 0xF0);
}

TEST_F(HintLineTest, NestedLinesRestoreInReverseOrder) {
    PutString("before", 1, 25, 80, 0x4E);
    {
        BL first("\1_first_");
        {
            BL second("\2second");
            EXPECT_EQ(rstrip(host::screen_text(25)), "second");
        }
        EXPECT_EQ(host::screen_text(25).find("first"), 38u);  // e = 75: 37 + 1
        first.destroy();
        EXPECT_EQ(rstrip(host::screen_text(25)), "before");
        PutString("later", 1, 25, 80, 0x4E);
    }  // destroyed once only: the row drawn after destroy() stays
    EXPECT_EQ(rstrip(host::screen_text(25)), "later");
    EXPECT_EQ(host::screen_attr(80, 25), 0x4E);
}

TEST_F(HintLineTest, BottomRowFollowsTheScreenHeight) {
    host::HeadlessBackend tall(50);
    console::gettextinfo(&T);
    BL bl("tall");
    EXPECT_EQ(rstrip(host::screen_text(50)), "tall");
}

TEST_F(HintLineTest, PutStringPadsOrCutsTheField) {
    PutString("abc", 5, 3, 10, 0x1F);
    EXPECT_EQ(host::screen_text(5, 3, 11), "abc        ");
    EXPECT_EQ(host::screen_attr(14, 3), 0x1F);
    EXPECT_EQ(host::screen_attr(15, 3), 0x07);
    PutString("abcdefghijkl", 5, 4, 10, 0x1F);
    EXPECT_EQ(host::screen_text(5, 4, 11), "abcdefghij ");
    PutString("zzz", 5, 4, 0, 0x4F);
    PutString("zzz", 5, 4, -3, 0x4F);
    EXPECT_EQ(host::screen_text(5, 4, 3), "abc");
    PutString(nullptr, 5, 4, 2, 0x4F);
    EXPECT_EQ(host::screen_text(5, 4, 3), "  c");
}

TEST_F(HintLineTest, PutStringRowsAreEightyCellsWide) {
    T.screenwidth = 40;  // the stride stays 80 whatever the record says
    PutString("x", 1, 2, 1, 0x07);
    console::gettextinfo(&T);
    EXPECT_EQ(host::screen_text(1, 2, 1), "x");
    PutString("end", 79, 25, 10, 0x07);  // cells past the page are dropped
    EXPECT_EQ(host::screen_text(79, 25, 2), "en");
}

}  // namespace
