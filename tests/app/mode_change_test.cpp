// A terminal that shrinks below the 50 rows the program started with, where 25 still fit:
// the screens start again in 25 rows from the next key wait, on the road they were on.
#include "host/mode_change.h"

#include "app_fixture.h"
#include "host/dos_path.h"

namespace {

struct ModeChangeTest : AppTest {
    host::HeadlessBackend tall{50};  // boots the machine again, with 50 rows
    std::string start_dir;

    ModeChangeTest() {
        copy(std::string(TABULON_EXAMPLES_DIR) + "/NOBASIS.DAT", "NOBASIS.DAT");
        start_dir = host::dos::current_directory();
    }
    void shrink() {
        tall.then([] { host::request_mode_change(25); }).pause(100);  // a key wait or two
    }
    // The main menu as it is drawn on 25 rows: the main window on rows 4-22.
    void expect_main_menu_in_25_rows() {
        tall.then([] {
            EXPECT_EQ(host::screen_rows(), 25);
            EXPECT_EQ(T.screenheight, 25);
            EXPECT_EQ(host::screen_text(5, 4, 1), "╔");
            EXPECT_EQ(host::screen_text(74, 22, 1), "╝");
            EXPECT_TRUE(on_screen("Выберите, что вы желаете:"));
            EXPECT_NE(host::screen_text(25).find("Esc - выход"), std::string::npos);
        });
    }
    void run_tall(std::vector<std::string> args = {}) {
        EXPECT_EQ(run_program(std::move(args)), 0);
        EXPECT_TRUE(tall.script_done()) << "the program ended before the script did";
    }
};

TEST_F(ModeChangeTest, EveryScreenOfTheMenuRoadStartsAgainAtTheMainMenu) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> keys;  // from the main menu to the screen
        const char* shown;
    } cases[] = {
        {"main menu", {}, "Выберите, что вы желаете:"},
        {"about", {kDown, kDown, kEnter}, " О Программе "},
        {"help", {kF1}, " Помощь "},
        {"file dialog", {kEnter}, "Выберите файл"},
        {"file dialog's help", {kEnter, kF1}, "Выбор файла с данными задачи"},
    };
    for (const auto& c : cases) {
        tall.then([] { EXPECT_EQ(host::screen_rows(), 50); });
        for (std::uint8_t k : c.keys) tall.key(k, k == kEnter ? 0x0D : 0, 0, k == kDown);
        tall.then([c] { EXPECT_TRUE(on_screen(c.shown)) << c.what; });
        shrink();
        expect_main_menu_in_25_rows();
        // The dialog opens again, from the directory it started in.
        tall.key(kEnter, 0x0D).then([this, c] {
            EXPECT_TRUE(on_screen("Выберите файл")) << c.what;
            EXPECT_EQ(host::dos::current_directory(), start_dir) << c.what;
        });
        tall.key(kEsc, 0x1B).key(kEsc, 0x1B);
        run_tall();
        tall.clear_frames();
        host::boot(tall, 50);
    }
}

TEST_F(ModeChangeTest, ANamedProblemIsSolvedAndShownAgain) {
    tall.then([] { EXPECT_TRUE(on_screen(" Результаты вычислений ")); });
    shrink();
    tall.then([] {
        EXPECT_EQ(host::screen_rows(), 25);
        EXPECT_TRUE(on_screen(" Результаты вычислений "));
        EXPECT_TRUE(on_screen("Входные данные:"));
    });
    tall.key(kEsc, 0x1B);
    run_tall({"EXAMPLE.DAT"});
}

TEST_F(ModeChangeTest, ASolveRunEndsBeforeTheScreensStartAgain) {
    // The no-basis box comes from inside the solve run: the change waits until it is closed.
    tall.key(kEnter, 0x0D).key(kHome, 0, 0, true);
    for (int i = 0; i < 3; ++i) tall.key(kDown, 0, 0, true);  // from "..": badfmt, example, nobasis
    tall.key(kEnter, 0x0D);
    tall.then([] { EXPECT_TRUE(on_screen("Задача  линейного  программирования должна быть")); });
    shrink();
    tall.then([] {
        EXPECT_EQ(host::screen_rows(), 50);  // still the box, in 50 rows
        EXPECT_TRUE(on_screen("Задача  линейного  программирования должна быть"));
    });
    tall.key(kEnter, 0x0D);
    expect_main_menu_in_25_rows();
    tall.key(kEsc, 0x1B);
    run_tall();
}

}  // namespace
