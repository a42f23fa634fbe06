#include "vlwm/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/console.h"
#include "host/headless.h"
#include "host/keyboard.h"
#include "support/show.h"
#include "vlwm/monitor.h"
#include "vlwm/reset.h"

using namespace vlwm;

namespace {

using host::KeyPress;

struct MenuTest : ::testing::Test {
    host::HeadlessBackend hb;
    MenuTest() {
        vlwm::reset();
        StartMonitor();
        // The interior of the main window on 80 × 25.
        console::window(6, 5, 73, 21);
        console::textattr(0x1F);
        console::gettextinfo(&T);
    }
    ~MenuTest() override {
        EXPECT_TRUE(hb.script_done());  // every key and check was reached
        FinishMonitor();
    }

    // Presses the keys one by one and notes the current item after each; then Esc.
    std::vector<int> trail(VLMENU& menu, const std::vector<KeyPress>& keys) {
        std::vector<int> seen;
        for (const auto& k : keys) hb.key(k).then([&] { seen.push_back(menu.Current()); });
        hb.key(kEsc);
        EXPECT_EQ(menu.Exec(), kMenuEsc);
        return seen;
    }
};

// The main menu: four 40-cell items at column 12, rows 12, 14, 15, 16 of the window.
struct MainMenu {
    VLMENU menu{4, 0};
    MainMenu() {
        menu.Color(0x30);
        menu.Item(12, 12, "Решать задачу линейного программирования"_cp866, nullptr);
        menu.Item(12, 14, "     Почитать краткую теорию метода     "_cp866, nullptr);
        menu.Item(12, 15, "          Узнать о программе            "_cp866, nullptr);
        menu.Item(12, 16, "          Выйти из программы            "_cp866, nullptr);
    }
};

// Four one-cell-high items in a grid: (5, 2) (20, 2) (5, 4) (20, 4).
struct Grid {
    VLMENU menu{4, 0};
    Grid() {
        menu.Color(0x4E);
        menu.Item(5, 2, 8, 1, "one");
        menu.Item(20, 2, 8, 1, "two");
        menu.Item(5, 4, 8, 1, "three");
        menu.Item(20, 4, 8, 1, "four");
    }
};

const KeyPress kDownKey{kDown, 0, 0, true}, kUpKey{kUp, 0, 0, true}, kLeftKey{kLeft, 0, 0, true},
    kRightKey{kRight, 0, 0, true};

TEST_F(MenuTest, MainMenuItemsAreDrawnAndTheFirstIsCurrent) {
    MainMenu mm;
    EXPECT_EQ(mm.menu.Current(), 0);
    EXPECT_EQ(host::screen_text(17, 16, 40), "Решать задачу линейного программирования");
    EXPECT_EQ(host::screen_attr(17, 16), 0x1F);
    EXPECT_EQ(rstrip(host::screen_text(17, 20, 40)), "          Выйти из программы");
}

TEST_F(MenuTest, MainMenuDownWrapsUpFromFirstAndSidewaysByIndex) {
    MainMenu mm;
    EXPECT_EQ(trail(mm.menu, {kDownKey, kDownKey, kDownKey, kDownKey}),
              (std::vector<int>{1, 2, 3, 0}));
    EXPECT_EQ(trail(mm.menu, {kUpKey, kUpKey}), (std::vector<int>{3, 2}));
    EXPECT_EQ(trail(mm.menu, {kRightKey, kRightKey, kLeftKey, kLeftKey, kLeftKey}),
              (std::vector<int>{3, 0, 3, 2, 1}));
    EXPECT_EQ(trail(mm.menu, {{kEnd, 0, 0, true}, {kHome, 0, 0, true}, {kTab, '\t'}}),
              (std::vector<int>{3, 0, 1}));
}

TEST_F(MenuTest, HighlightMovesAndStaysAfterExec) {
    MainMenu mm;
    hb.key(kDownKey).key(kDownKey).then([&] {
        // Item 2 highlighted, the items passed over put back.
        EXPECT_EQ(host::screen_attr(17, 19), 0x30);
        EXPECT_EQ(host::screen_attr(56, 19), 0x30);
        EXPECT_EQ(host::screen_attr(57, 19), 0x07);  // past the item: untouched
        EXPECT_EQ(host::screen_attr(17, 16), 0x1F);
        EXPECT_EQ(host::screen_attr(17, 18), 0x1F);
    });
    hb.key(kEnter, '\r');
    EXPECT_EQ(mm.menu.Exec(), kMenuEnter);
    EXPECT_EQ(mm.menu.Current(), 2);
    EXPECT_EQ(host::screen_attr(30, 19), 0x30);
    EXPECT_EQ(host::screen_text(17, 19, 40), "          Узнать о программе            ");

    // A second Exec starts there.
    hb.key(kDownKey).key(kEnter, '\r');
    EXPECT_EQ(mm.menu.Exec(), kMenuEnter);
    EXPECT_EQ(mm.menu.Current(), 3);
    EXPECT_EQ(host::screen_attr(30, 19), 0x1F);
    EXPECT_EQ(host::screen_attr(30, 20), 0x30);
}

TEST_F(MenuTest, DestructionPutsTheHighlightedCellsBack) {
    {
        MainMenu mm;
        hb.key(kEnter, '\r');
        mm.menu.Exec();
        EXPECT_EQ(host::screen_attr(17, 16), 0x30);
    }
    EXPECT_EQ(host::screen_attr(17, 16), 0x1F);
}

TEST_F(MenuTest, GridMovesToTheNearestAlignedItem) {
    Grid g;
    EXPECT_EQ(trail(g.menu, {kRightKey}), (std::vector<int>{1}));                // (5,2) → (20,2)
    EXPECT_EQ(trail(g.menu, {kLeftKey, kDownKey}), (std::vector<int>{0, 2}));    // → (5,4)
    EXPECT_EQ(trail(g.menu, {kRightKey, kRightKey}), (std::vector<int>{3, 0}));  // wraps by index
    EXPECT_EQ(trail(g.menu, {kUpKey}), (std::vector<int>{3}));  // none above: previous index
    EXPECT_EQ(trail(g.menu, {kUpKey}), (std::vector<int>{1}));  // (20,4) → (20,2)
}

TEST_F(MenuTest, LookForKeepsTheFirstOfEquallyNearItems) {
    VLMENU menu(4, 0);
    menu.Item(5, 5, 1, 1, nullptr);
    menu.Item(5, 3, 1, 1, nullptr);
    menu.Item(9, 3, 1, 1, nullptr);
    menu.Item(5, 3, 1, 1, nullptr);  // same cell as item 1
    EXPECT_EQ(menu.LookFor(kUp), 1);
    EXPECT_EQ(menu.LookFor(kDown), -1);
    EXPECT_EQ(menu.LookFor(kLeft), -1);
    EXPECT_EQ(menu.LookFor(kEnter), -1);
}

struct MaskCase {
    const char* name;
    std::uint32_t keys, c_keys, a_keys, s_keys;
    int start;  // grid item the menu starts on (reached with Right / Down first)
    KeyPress key;
    int result;
    int current;
};

TEST_F(MenuTest, MasksAndLeaveBits) {
    const MaskCase cases[] = {
        {"Left enabled", kMaskLeft, 0, 0, 0, 1, kLeftKey, kMenuKey, 1},
        {"leave left", kLeaveLeft, 0, 0, 0, 0, kLeftKey, kMenuLeaveLeft, 0},
        {"leave left with an item there", kLeaveLeft, 0, 0, 0, 1, kLeftKey, -1, 0},
        {"leave right", kLeaveRight, 0, 0, 0, 1, kRightKey, kMenuLeaveRight, 1},
        {"leave up", kLeaveUp, 0, 0, 0, 0, kUpKey, kMenuLeaveUp, 0},
        {"leave down", kLeaveDown, 0, 0, 0, 2, kDownKey, kMenuLeaveDown, 2},
        {"Tab on the last item", kLeaveDown, 0, 0, 0, 3, {kTab, '\t'}, kMenuLeaveDown, 3},
        {"Tab enabled", kMaskTab, 0, 0, 0, 0, {kTab, '\t'}, kMenuKey, 0},
        {"one function bit, F5", 0x00000001, 0, 0, 0, 0, {kF5}, kMenuKey, 0},
        {"one function bit, F12", 0x00000800, 0, 0, 0, 0, {kF12}, kMenuKey, 0},
        {"function keys off", 0, 0, 0, 0, 0, {kF5}, -1, 0},
        {"any other key, a letter", kMaskOther, 0, 0, 0, 0, {0x1E, 'a'}, kMenuKey, 0},
        {"any other key, F5", kMaskOther, 0, 0, 0, 0, {kF5}, kMenuKey, 0},
        {"Home enabled", kMaskHome, 0, 0, 0, 3, {kHome, 0, 0, true}, kMenuKey, 3},
        {"PgDn enabled", kMaskPgDn, 0, 0, 0, 0, {kPgDn, 0, 0, true}, kMenuKey, 0},
        {"Ins enabled", kMaskIns, 0, 0, 0, 0, {kIns, 0, 0, true}, kMenuKey, 0},
        {"grey plus", kMaskGreyPlus, 0, 0, 0, 0, {kGreyPlus, '+'}, kMenuKey, 0},
        {"grey minus", kMaskGreyMinus, 0, 0, 0, 0, {kGreyMinus, '-'}, kMenuKey, 0},
        {"Ctrl+Del", 0, kMaskDel, 0, 0, 0, {kDel, 0, host::kModCtrl, true}, kMenuKey, 0},
        {"plain Del, Ctrl mask only", 0, kMaskDel, 0, 0, 0, {kDel, 0, 0, true}, -1, 0},
        {"Alt+F3", 0, 0, kMaskFunction, 0, 0, {kF3, 0, host::kModAlt}, kMenuKey, 0},
        {"plain F3, Alt mask only", 0, 0, kMaskFunction, 0, 0, {kF3}, -1, 0},
        {"Shift+Tab", 0, 0, 0, kMaskTab, 0, {kTab, 0, host::kModShift}, kMenuKey, 0},
        {"plain Tab, Shift mask only", 0, 0, 0, kMaskTab, 0, {kTab, '\t'}, -1, 1},
        {"keypad Up with NumLock", kMaskOther, 0, 0, 0, 2, {kUp, '8'}, kMenuKey, 2},
        {"keypad Up with NumLock, Up enabled", kMaskUp, 0, 0, 0, 2, {kUp, '8'}, -1, 2},
        {"Esc whatever the masks", 0xFFFFFFFF, 0, 0, 0, 0, {kEsc, 27}, kMenuEsc, 0},
        {"Enter whatever the masks", 0xFFFFFFFF, 0, 0, 0, 0, {kEnter, '\r'}, kMenuEnter, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Grid g;
        for (int i = 0; i < c.start; ++i) hb.key(kRightKey);  // by index here: 0 → 1 → 2 → 3
        hb.key(kEsc);
        ASSERT_EQ(g.menu.Exec(), kMenuEsc);
        ASSERT_EQ(g.menu.Current(), c.start);

        g.menu.Keys(c.keys);
        g.menu.CtrlKeys(c.c_keys);
        g.menu.AltKeys(c.a_keys);
        g.menu.ShiftKeys(c.s_keys);
        // A key that neither returns nor moves leaves the menu waiting: Esc ends it then.
        const bool goes_on = c.result < 0;
        hb.key(c.key);
        if (goes_on) hb.key(kEsc);
        EXPECT_EQ(g.menu.Exec(), goes_on ? kMenuEsc : c.result);
        EXPECT_EQ(g.menu.Current(), c.current);
    }
}

TEST_F(MenuTest, CommentsFollowTheCurrentItemFromThePool) {
    std::string first = "first item", second = "2nd";
    VLMENU menu(2, 20);
    menu.Color(0x30);
    menu.Comments(0x5E, 3, 24);
    menu.Item(1, 1, 6, 3, "tall", first.c_str());  // text on the middle row
    menu.Item(10, 1, "wide", second.c_str());
    first = "changed";  // the pool holds copies
    EXPECT_EQ(host::screen_text(6, 6, 4), "tall");
    EXPECT_EQ(host::screen_text(15, 5, 4), "wide");
    hb.then([] {
        EXPECT_EQ(host::screen_text(3, 24, 11), "first item ");
        EXPECT_EQ(host::screen_attr(12, 24), 0x5E);
        EXPECT_EQ(host::screen_attr(13, 24), 0x07);  // the field is the longest comment
        EXPECT_EQ(host::screen_attr(6, 7), 0x30);    // all three rows highlighted
    });
    hb.key(kRightKey).then([] {
        EXPECT_EQ(host::screen_text(3, 24, 11), "2nd        ");
        EXPECT_EQ(host::screen_attr(6, 7), 0x07);  // put back as it was
    });
    hb.key(kEsc);
    EXPECT_EQ(menu.Exec(), kMenuEsc);
}

}  // namespace
