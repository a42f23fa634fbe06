// A terminal of 24 lines shows the 25-row page without its row 24, the desktop's bottom row:
// that row must hold only the desktop's texture or a shadow on every screen of the program.
#include "app_fixture.h"

namespace {

constexpr int kLeftOutRow = 24;  // 1-based, as the screen rows of the other tests

// Checks the row at every showing of the page while the desktop is up.
struct RowWatch : host::HeadlessBackend {
    std::vector<std::string> faults;
    void present(const host::Cell* page, int rows, const host::BiosState& bios) override {
        HeadlessBackend::present(page, rows, bios);
        if (host::screen_text(1, 1, 3) != "Zun") return;  // the desktop is not up
        for (int c = 0; c < host::kColumns; ++c) {
            host::Cell cell = page[(kLeftOutRow - 1) * host::kColumns + c];
            if (cell.ch == 0xB1 && (cell.attr == 0x02 || cell.attr == 0x08)) continue;
            faults.push_back("column " + std::to_string(c + 1) + ": [" +
                             rstrip(host::screen_text(kLeftOutRow)) + "]");
            return;
        }
    }
};

struct DesktopRowTest : AppTest {
    RowWatch watch;  // boots the machine again, on itself

    DesktopRowTest() {
        for (const char* name : {"NOBASIS.DAT", "PLAN.DAT"})
            copy(std::string(TABULON_EXAMPLES_DIR) + "/" + name, name);
    }
    void run_and_check(std::vector<std::string> args = {}) {
        run_program(std::move(args));
        EXPECT_TRUE(watch.script_done()) << "the program ended before the script did";
        EXPECT_GT(watch.presents(), 0);
        for (const auto& f : watch.faults) ADD_FAILURE() << "row 24 shows more than desktop: " << f;
    }
};

TEST_F(DesktopRowTest, MainMenuHelpAndViewers) {
    watch.key(kF1).key(kEsc, 0x1B);                                           // help
    watch.key(kDown, 0, 0, true).key(kEnter, 0x0D).key(kF1).key(kEsc, 0x1B);  // theory, help
    watch.key(kPgDn, 0, 0, true).key(kEnd, 0, 0, true).key(kEsc, 0x1B);
    watch.key(kDown, 0, 0, true).key(kEnter, 0x0D).key(kEsc, 0x1B);  // about
    watch.key(kEsc, 0x1B);
    run_and_check();
}

TEST_F(DesktopRowTest, FileDialogItsBoxesAndTheDriveMenu) {
    ::setenv("PATH", "/nonexistent", 1);
    // The drive menu and the disk-error box first: after F1 the monitor answers disk errors.
    watch.key(kEnter, 0x0D).key(kHome, 0, 0, true).key(kUp, 0, 0, true).key(kUp, 0, 0, true);
    watch.key(kEnter, 0x0D);
    watch.then([] { EXPECT_TRUE(on_screen(" Диск ")); });
    watch.key(kLeft, 0, 0, true).key(kLeft, 0, 0, true).key(kEnter, 0x0D);
    watch.then([] { EXPECT_TRUE(on_screen("не готов !!!")); });
    watch.key(kEnter, 0x0D);  // Abort
    watch.key(kEnter, 0x0D).key(kRight, 0, 0, true).key(kRight, 0, 0, true).key(kEnter, 0x0D);
    watch.key(kEsc, 0x1B).key(kEnter, 0x0D);  // back on C:, the dialog again
    watch.key(kF1).key(kEsc, 0x1B).key(kEnd, 0, 0, true);
    watch.key(kF3);
    watch.then([] { EXPECT_TRUE(on_screen("Извините, но программа (README.COM)")); });
    watch.key(kEnter, 0x0D).key(kEsc, 0x1B).key(kF1).key(kEsc, 0x1B).key(kEsc, 0x1B);
    run_and_check();
}

TEST_F(DesktopRowTest, SolveRunsTheirResultsAndTheirFailures) {
    struct Case {
        const char* file;
        std::vector<std::uint8_t> keys;  // scan codes, Esc last
    } cases[] = {
        {"PLAN.DAT", {kPgDn, kEnd, kEsc}},
        {"UNBOUND.DAT", {kEsc}},
        {"BADFMT.DAT", {kEnter}},
        {"NOBASIS.DAT", {kEnter}},
    };
    for (const auto& c : cases) {
        for (std::uint8_t k : c.keys)
            watch.key(k, k == kEsc ? 0x1B : k == kEnter ? 0x0D : 0, 0, k != kEsc && k != kEnter);
        run_and_check({c.file});
    }
}

}  // namespace
