#include "dialog/menu.h"

#include "dialog_fixture.h"

namespace {

using namespace dialog;
using MenuTest = DialogTest;

// Six items in two rows of three, numbered row by row.
MenuRec* grid() {
    MenuRec* m = CreateMenu(6, 6 * 8);
    const char* names[] = {"one", "two", "three", "four", "five", "six"};
    for (int i = 0; i < 6; ++i) CopyItem(m, 10 + 10 * (i % 3), 5 + 2 * (i / 3), names[i], nullptr);
    MenuLink(m);
    return m;
}

TEST_F(MenuTest, LinksFollowTheLayoutAndWrapWhereNothingLiesBeyond) {
    MenuRec* m = grid();
    const MenuItem* it = m->items;
    EXPECT_EQ(it[2].right, 3);  // nothing further right: the next index
    EXPECT_EQ(it[5].right, 0);  // the last item wraps to the first
    EXPECT_EQ(it[0].up, 5);     // nothing above: the previous index, wrapping
    EXPECT_EQ(it[0].down, 3);
    EXPECT_EQ(it[4].up, 1);
    EXPECT_EQ(it[3].left, 2);
    EXPECT_EQ(it[0].left, 5);
    EXPECT_EQ(it[1].left, 0);
    CloseMenu(m);
}

TEST_F(MenuTest, OnATieTheLowerIndexWins) {
    MenuRec* m = CreateMenu(3, 12);
    CopyItem(m, 20, 3, "c", nullptr);
    CopyItem(m, 10, 2, "a", nullptr);  // to the left of item 0, but on other rows
    CopyItem(m, 10, 4, "b", nullptr);
    MenuLink(m);
    EXPECT_EQ(m->items[0].left, 2);  // no item on its row: the previous index
    CloseMenu(m);
    m = CreateMenu(3, 12);
    CopyItem(m, 20, 3, "c", nullptr);
    CopyItem(m, 20, 1, "a", nullptr);
    CopyItem(m, 20, 5, "b", nullptr);
    MenuLink(m);
    EXPECT_EQ(m->items[0].up, 1);  // two rows up and two rows down: the nearest of each side
    EXPECT_EQ(m->items[0].down, 2);
    CloseMenu(m);
    m = CreateMenu(3, 12);
    CopyItem(m, 30, 3, "c", nullptr);
    CopyItem(m, 20, 3, "a", nullptr);
    CopyItem(m, 20, 3, "b", nullptr);  // same place as item 1: item 1 wins
    MenuLink(m);
    EXPECT_EQ(m->items[0].left, 1);
    CloseMenu(m);
}

TEST_F(MenuTest, CursorKeysMoveTheHighlightAndEnterChooses) {
    MenuRec* m = grid();
    MenuColor(m, 0x4E, 0);
    console::textattr(0x1F);
    press(keys::kRight).press(keys::kRight).press(keys::kRight).hb.then([&] {
        EXPECT_EQ(host::screen_attr(10, 7), 0x4E);  // item 3 highlighted
        EXPECT_EQ(host::screen_attr(13, 7), 0x4E);  // "four" is 4 cells wide
        EXPECT_EQ(host::screen_attr(14, 7), 0x07);  // beyond the item: untouched
        EXPECT_EQ(host::screen_attr(30, 5), 0x1F);
    });
    press(keys::kUp).press(keys::kEnd).press(keys::kHome).press(keys::kDown);
    enter();
    EXPECT_EQ(MenuExec(m), kMenuExecEnter);
    EXPECT_EQ(m->current, 3);
    EXPECT_EQ(text(10, 5, 25), "one       two       three");
    CloseMenu(m);
}

TEST_F(MenuTest, OnlyEnabledFunctionKeysAreReportedAndEscKeepsTheCurrentItem) {
    MenuRec* m = grid();
    MenuFormat(m, 1);
    MenuKeys(m, 1, 3, 11, 0);
    EXPECT_EQ(m->flags, kOwnBlock | 0x0005);  // the fixed width is gone
    press(keys::kF2).press(keys::kF3);
    EXPECT_EQ(MenuExec(m), -3);
    press(keys::kF1);
    EXPECT_EQ(MenuExec(m), -1);
    press(keys::kRight).press(keys::kRight);
    esc();
    EXPECT_EQ(MenuExec(m), kMenuExecEsc);
    EXPECT_EQ(m->current, 2);
    CloseMenu(m);
}

TEST_F(MenuTest, HotLettersJumpAndCommentsFollowTheCurrentItem) {
    MenuRec* m = CreateMenu(3, 64);
    CopyItem(m, 1, 1, "Open", "open a file");
    CopyItem(m, 1, 2, "Save", "save it");
    CopyItem(m, 1, 3, "Quit", nullptr);
    m->hotkeys = 1;
    MenuComment(m, 1, 10, 0x70);
    MenuLink(m);
    press(0x1F, 'S').hb.then([&] { EXPECT_EQ(text(1, 10, 12), "save it     "); });
    press(0x10, 'Q').hb.then([&] { EXPECT_EQ(text(1, 10, 12), "            "); });
    press(0x10, 'q');  // hot letters match exactly
    enter();
    EXPECT_EQ(MenuExec(m), kMenuExecEnter);
    EXPECT_EQ(m->current, 2);
    CloseMenu(m);
}

TEST_F(MenuTest, AFullMenuIgnoresFurtherItems) {
    MenuRec* m = CreateMenu(2, 40);
    CopyItem(m, 1, 1, "first", "note");
    CopyItem1(m, 1, 2, 9, "second", nullptr);
    EXPECT_EQ(Menu_Count, 2);
    CopyItem(m, 1, 3, "third", nullptr);
    Item(m, 1, 4, nullptr, nullptr);
    EXPECT_EQ(Menu_Count, 2);
    EXPECT_STREQ(m->items[0].comment, "note");
    EXPECT_EQ(m->items[1].text, m->items[0].comment + 5);  // packed after the comment
    CloseMenu(m);
    EXPECT_EQ(Menu_Count, 0);
    CloseMenu(nullptr);
}

TEST_F(MenuTest, ItemsArePlacedRelativeToTheTextWindow) {
    console::window(11, 6, 40, 12);
    MenuRec own{};
    OpenMenu(&own, 2);
    char a[] = "a";
    Item(&own, 2, 3, a, nullptr);
    EXPECT_EQ(own.items[0].x, 12);
    EXPECT_EQ(own.items[0].y, 8);
    CloseMenu(&own);
    EXPECT_EQ(own.items, nullptr);
}

TEST_F(MenuTest, ColourCyclingMovesOrKeepsTheColours) {
    const std::uint8_t colours[] = {1, 2, 3, 0};
    CycleRec* cg = CreateCG(1, 1, colours);
    ASSERT_NE(cg, nullptr);
    EXPECT_EQ(cg->ncolors, 3);
    cg->x = 5, cg->y = 5, cg->width = 4;
    ColGo(cg);
    EXPECT_EQ((std::vector<int>{host::screen_attr(5, 5), host::screen_attr(6, 5),
                                host::screen_attr(7, 5), host::screen_attr(8, 5)}),
              (std::vector<int>{0x02, 0x03, 0x01, 0x02}));
    cg->dir = 0;
    cg->part = 0;
    ColGo(cg);
    ColGo(cg);
    EXPECT_EQ(host::screen_attr(5, 5), 0x22);
    EXPECT_EQ(host::screen_attr(6, 5), 0x33);
    delete cg;
    const std::uint8_t none[] = {0};
    EXPECT_EQ(CreateCG(1, 1, none), nullptr);
}

}  // namespace
