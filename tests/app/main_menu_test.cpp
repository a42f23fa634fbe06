#include "app_fixture.h"

namespace {

using MainMenuTest = AppTest;

// Screen rows of the four items and their first column (window-relative column 12).
constexpr int kItemRows[] = {16, 18, 19, 20};
constexpr int kItemColumn = 17;

int current_item() {
    int found = -1;
    for (int i = 0; i < 4; ++i)
        if (host::screen_attr(kItemColumn, kItemRows[i]) == 0x30) found = i;
    return found;
}

TEST_F(MainMenuTest, DesktopTitleWindowAndMenu) {
    hb.then([] {
        EXPECT_EQ(
            host::screen_text(1),
            "Zun                       ПРОГРАММА TABULON                            Версия 1 ");
        EXPECT_EQ(host::screen_attr(1, 1), 0xA0);
        EXPECT_EQ(host::screen_text(1, 2, 4), "▒▒▒▒");  // the desktop's texture
        EXPECT_EQ(host::screen_attr(1, 2), 0x02);
        // The main window: columns 5-74, rows 4-22, bright white on blue.
        EXPECT_EQ(host::screen_text(5, 4, 1), "╔");
        EXPECT_EQ(host::screen_text(74, 22, 1), "╝");
        struct Line {
            int row, col;
            const char* text;
            std::uint8_t attr;
        } lines[] = {
            {5, 19, "РЕШЕНИЕ ЗАДАЧ, ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ", 0x1E},
            {6, 13, "БОЛЬШОЙ РАЗМЕРНОСТИ МОДИФИЦИРОВАННЫМ СИМПЛЕКС-МЕТОДОМ", 0x1E},
            {7, 14, "С МУЛЬТИПЛИКАТИВНЫМ ПРЕДСТАВЛЕНИЕМ ОБРАТНОЙ МАТРИЦЫ", 0x1E},
            {9, 11, "  Программа  работает  с  линейными  задачами минимизации,", 0x1E},
            {10, 11, "поставленными в канонической форме, то есть в ограничениях", 0x1E},
            {11, 11, "стоят   только   равенства  (введены  все  искусственные и", 0x1E},
            {12, 11, "свободные перемнные).", 0x1E},
            {14, 27, "Выберите, что вы желаете:", 0x1D},
            {16, 17, "Решать задачу линейного программирования", 0x30},
            {18, 17, "     Почитать краткую теорию метода", 0x1F},
            {19, 17, "          Узнать о программе", 0x1F},
            {20, 17, "          Выйти из программы", 0x1F},
        };
        for (const auto& l : lines) {
            std::string text = l.text;
            int width = static_cast<int>(cp866::from_utf8(text).size());
            EXPECT_EQ(host::screen_text(l.col, l.row, width), text) << l.row;
            EXPECT_EQ(host::screen_attr(l.col, l.row), l.attr) << l.row;
        }
        EXPECT_EQ(rstrip(host::screen_text(6, 13, 68)), "");  // row 9 of the window stays empty
        // The hint line: arrows, Enter and Esc spread over the bottom row.
        EXPECT_EQ(trim(host::screen_text(25)).rfind("↑,↓ - \"ходить\" по меню", 0), 0u);
        EXPECT_NE(host::screen_text(25).find("Esc - выход"), std::string::npos);
    });
    hb.key(kEsc, 0x1B);
    run();
    // The screen before the program is back.
    EXPECT_EQ(rstrip(host::screen_text(1)), "");
    EXPECT_EQ(host::screen_attr(40, 12), 0x07);
}

TEST_F(MainMenuTest, TheoryAndAboutComeBackToTheSameItem) {
    struct Viewer {
        int item;
        const char* title;
        const char* text;
    } viewers[] = {{1, " Краткое описание метода ", "ЗАДАЧА"}, {2, " О Программе ", "О ПРОГРАММЕ"}};
    for (const auto& v : viewers) {
        hb.key(kDown, 0, 0, true).key(kEnter, 0x0D);
        hb.then([v] {
            EXPECT_TRUE(on_screen(v.title)) << v.title;
            EXPECT_TRUE(on_screen(v.text)) << v.title;
        });
        hb.key(kEsc, 0x1B);
        hb.then([v] { EXPECT_EQ(current_item(), v.item); });
    }
    hb.key(kEsc, 0x1B);
    run();
}

TEST_F(MainMenuTest, TheFourthItemEndsTheProgram) {
    hb.key(kUp, 0, 0, true);  // from the first item up to the last
    hb.then([] { EXPECT_EQ(current_item(), 3); });
    hb.key(kEnter, 0x0D);
    run();
}

TEST_F(MainMenuTest, F1ShowsTheMainMenuSection) {
    hb.key(kF1);
    hb.then([] {
        EXPECT_TRUE(on_screen(" Помощь "));
        EXPECT_TRUE(on_screen("Пункты главного меню"));
    });
    hb.key(kEsc, 0x1B);
    hb.then([] {
        EXPECT_FALSE(on_screen(" Помощь "));
        EXPECT_EQ(current_item(), 0);
    });
    hb.key(kEsc, 0x1B);
    run();
}

}  // namespace
