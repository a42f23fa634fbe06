#include "vlwm/help.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "host/console.h"
#include "host/headless.h"
#include "support/show.h"
#include "vlwm/menu.h"
#include "vlwm/monitor.h"
#include "vlwm/reset.h"
#include "vlwm/screen.h"
#include "vlwm/window.h"

using namespace vlwm;

namespace {

namespace fs = std::filesystem;

const std::uint8_t kHelpColor[3] = {0x30, 0x3E, 0};

struct HelpTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("tabulon_help_" + std::to_string(::getpid()));
    std::string help_path = (dir / "TABULON.HLP").string();
    HelpTest() {
        fs::create_directories(dir);
        // Each section is closed by a line that begins with its label's first letter.
        std::ofstream(help_path, std::ios::binary)
            << std::string("Главное меню\r\n menu help text\r\nГ\r\n"_cp866)
            << "SelFile\r\n dialog help\r\nS\r\nNothing\r\n nothing here\r\nN\r\n";
        SetHelp(help_path.c_str(), "Главное меню"_cp866, kHelpColor);
    }
    ~HelpTest() override { fs::remove_all(dir); }
};

// A screen of the program: the monitor, the F1 hot key, a menu in a window.
struct Program {
    host::HeadlessBackend hb;
    HotKey hk{0, kF1, HelpHotKey};
    explicit Program(int rows) : hb(rows) {
        vlwm::reset();
        StartMonitor();
    }
    ~Program() {
        EXPECT_TRUE(hb.script_done());
        FinishMonitor();
    }
    // F1 where a key is read: `check` runs once the help waits for a key, Esc leaves it, and
    // the reader then gets the next key.
    void press_f1(const std::function<void()>& check) {
        hb.key(kF1).then(check).key(kEsc).key(0x1E, 'a');
        EXPECT_EQ(Kbd.Wait(0), 0x1E);
    }
};

TEST_F(HelpTest, SetHelpCutsTheSectionAndKeepsAHostPath) {
    const std::string section(45, 's');
    const std::string path = "/" + std::string(150, 'd') + "/TABULON.HLP";
    SetHelp(path.c_str(), section.c_str(), kHelpColor);
    EXPECT_EQ(std::string(HelpSection()), std::string(40, 's'));
    EXPECT_EQ(std::string(HelpFile()), path);
    EXPECT_EQ(HelpInteriorColor(), 0x30);
    EXPECT_EQ(HelpBorderColor(), 0x3E);
    SetHelp(std::string(41, 'n').c_str());
    EXPECT_EQ(std::string(HelpSection()), std::string(40, 'n'));
    EXPECT_EQ(std::string(HelpFile()), path);  // the one-argument form keeps the file
    SetHelp("Nothing");
    EXPECT_EQ(std::string(HelpSection()), "Nothing");
}

TEST_F(HelpTest, F1OverAMenuShowsTheCurrentSectionAndF1InsideIsIgnored) {
    Program p(25);
    VLWIN w(0x1F);
    w.Locate(40, 14, 70, 19, 5);
    w.Open(0, 0);
    VLMENU menu(2, 0);
    menu.Color(0x30);
    menu.Item(12, 12, "first item", nullptr);
    menu.Item(12, 14, "second item", nullptr);
    const std::string before = host::screen_text(13);

    auto help_shown = [] {
        // 62 × 18 centred on column 40, row 13: columns 9–70, rows 4–21.
        EXPECT_EQ(host::screen_text(9, 4, 1), "╔");
        EXPECT_EQ(host::screen_text(70, 21, 1), "╝");
        EXPECT_EQ(host::screen_attr(9, 4), 0x3E);
        EXPECT_EQ(host::screen_text(36, 4, 8), " Помощь ");
        EXPECT_EQ(host::screen_text(24, 21, 32), " Esc, ↓↑, PgUp, PgDn, Home, End ");
        EXPECT_EQ(host::screen_attr(36, 4), 0x3E);
        // The viewer inside a margin of one column.
        EXPECT_EQ(host::screen_text(10, 5, 16), "  menu help text");
        EXPECT_EQ(host::screen_attr(10, 5), 0x30);
        EXPECT_EQ(rstrip(host::screen_text(10, 6, 60)), "");
        EXPECT_EQ(host::screen_attr(71, 22), 0x08);  // the shadow
    };
    p.hb.key(kDown, 0, 0, true).key(kF1).then(help_shown);
    p.hb.key(kF1).then(help_shown);  // reaches the viewer, which ignores it
    p.hb.key(kEsc).then([&] {
        EXPECT_EQ(host::screen_text(13), before);
        EXPECT_EQ(host::screen_attr(17, 19), 0x30);  // the menu's highlight is back
    });
    p.hb.key(kEnter, '\r');
    EXPECT_EQ(menu.Exec(), kMenuEnter);
    EXPECT_EQ(menu.Current(), 1);
}

TEST_F(HelpTest, WindowGrowsFromTheTopLeftCorner) {
    Program p(25);
    p.hb.clear_frames();
    p.press_f1([] {});
    const auto& frames = p.hb.frames();
    ASSERT_GE(frames.size(), 3u);
    // Frames 30 ms apart; one shows the first 3 × 3 frame at the window's top-left corner.
    bool small_frame = false;
    for (const auto& f : frames) {
        EXPECT_EQ(f.delay_ms, 30);
        small_frame |= f.text(4).substr(0, 8 + 3 * 3) == std::string(8, ' ') + "╔═╗" &&
                       f.attr(12, 4) == 0x07 && f.attr(9, 7) == 0x07;
    }
    EXPECT_TRUE(small_frame);
}

TEST_F(HelpTest, OnFiftyRowsTheWindowIsSixtyTwoByThirtySix) {
    Program p(50);
    SetHelp("Nothing");
    p.press_f1([] {
        // Centred on column 40, row 26: columns 9–70, rows 8–43.
        EXPECT_EQ(host::screen_text(9, 8, 1), "╔");
        EXPECT_EQ(host::screen_text(70, 8, 1), "╗");
        EXPECT_EQ(host::screen_text(9, 43, 1), "╚");
        EXPECT_EQ(host::screen_text(70, 43, 1), "╝");
        EXPECT_EQ(host::screen_text(11, 9, 13), " nothing here");
    });
}

int ticks_seen = 0;
void count_tick() {
    ++ticks_seen;
}

TEST_F(HelpTest, TimerStandsStillWhileHelpIsShown) {
    Program p(25);
    ticks_seen = 0;
    UserTimer = count_tick;
    p.hb.key(kF1).then([] { ticks_seen = 0; }).pause(2000).then([] { EXPECT_EQ(ticks_seen, 0); });
    p.hb.key(kEsc).key(0x1E, 'a');
    EXPECT_EQ(Kbd.Wait(0), 0x1E);
    console::delay(1000);
    EXPECT_GT(ticks_seen, 0);
    UserTimer = nullptr;
}

TEST_F(HelpTest, MissingSectionIsReportedInsideTheHelpWindow) {
    Program p(25);
    SetHelp("Absent");
    p.press_f1([] {
        bool shown = false;
        for (int r = 1; r <= 25; ++r)
            shown |= host::screen_text(r).find(show("Не найден указатель Absent"_cp866)) !=
                     std::string::npos;
        EXPECT_TRUE(shown);
    });
    EXPECT_EQ(host::screen_attr(9, 4), 0x07);  // the help window is closed again
}

}  // namespace
