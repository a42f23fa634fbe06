#include "vlwm/monitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/console.h"
#include "host/hard_error.h"
#include "host/headless.h"
#include "host/interrupts.h"
#include "vlwm/reset.h"
#include "vlwm/screen.h"

using namespace vlwm;

namespace {

struct MonitorTest : ::testing::Test {
    host::HeadlessBackend hb;
    MonitorTest() { StartMonitor(); }
    ~MonitorTest() override {
        FinishMonitor();
        vlwm::reset();
    }
};

TEST_F(MonitorTest, StartTwiceFinishOnceRemoves) {
    StartMonitor();
    EXPECT_TRUE(MonitorInstalled());
    FinishMonitor();
    EXPECT_FALSE(MonitorInstalled());
    EXPECT_EQ(host::getvect(host::kTimerVector), host::bios_timer_handler);
    EXPECT_EQ(host::getvect(host::kKeyboardVector), host::bios_keyboard_handler);
}

TEST_F(MonitorTest, ScreenHeightComesFromTheBios) {
    host::HeadlessBackend tall(50);
    StartMonitor();
    EXPECT_EQ(T.screenheight, 50);
}

TEST_F(MonitorTest, AltPressAndReleaseAndALetter) {
    hb.scan_bytes({0x38, 0xB8});
    hb.key(0x1E, 'a');
    EXPECT_EQ(Kbd.Wait(0), 0x38);
    EXPECT_EQ(Kbd.shift & 4, 4);
    EXPECT_EQ(Kbd.Wait(0), 0xB8);
    EXPECT_EQ(Kbd.shift & 4, 0);
    EXPECT_EQ(Kbd.Wait(0), 0x1E);
    EXPECT_EQ(Kbd.ascii, 'a');
    EXPECT_THROW(Kbd.Wait(0), host::ScriptExhausted);  // the release of A is not returned
}

TEST_F(MonitorTest, GreyArrowsDropTheArtificialShift) {
    // NumLock on: an enhanced keyboard wraps a grey arrow in E0 2A .. E0 AA.
    hb.scan_bytes({0xE0, 0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xE0, 0xAA});
    EXPECT_EQ(Kbd.Wait(0), 0x2A);  // the make code is still a key event
    EXPECT_EQ(Kbd.shift & 1, 0);
    EXPECT_EQ(Kbd.Wait(0), 0x48);
    EXPECT_EQ(Kbd.shift & 1, 0);
}

TEST_F(MonitorTest, LockKeysToggleOnRelease) {
    hb.scan_bytes({0x3A, 0xBA, 0x45, 0xC5}).key(0x1E, 'a');
    Kbd.Wait(0);
    Kbd.Wait(0);
    EXPECT_EQ(Kbd.Wait(0), 0x1E);
    EXPECT_EQ(Kbd.shift & (8 | 16), 8 | 16);
}

std::vector<std::string> calls;

void f1_newer() {
    calls.push_back("newer");
    // While this function runs, F1 reaches the older binding.
    calls.push_back("newer read " + std::to_string(Kbd.Wait(0)));
}
void f1_older() {
    calls.push_back("older");
}

TEST_F(MonitorTest, HotKeysNewestFirstAndNotReentered) {
    calls.clear();
    HotKey older(0, kF1, f1_older);
    HotKey newer(0, kF1, f1_newer);
    EXPECT_EQ(ActiveHotKeys, &newer);
    hb.key(kF1).key(kF1).key(kF1, 0, host::kModShift).key(0x1E, 'a');
    // F1 runs the newer; inside it the second F1 runs the older and Shift+F1 reaches its reader
    // (Shift pressed first).
    EXPECT_EQ(Kbd.Wait(0), 0x3B);
    EXPECT_EQ(Kbd.shift & 1, 1);
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "newer");
    EXPECT_EQ(calls[1], "older");
    EXPECT_EQ(calls[2], "newer read 42");  // the Shift press (2Ah) ended the inner read
    EXPECT_EQ(Kbd.Wait(0), 0x1E);
}

void f1_plain() {
    calls.push_back("f1");
}

TEST_F(MonitorTest, ShiftF1DoesNotRunAnF1HotKey) {
    calls.clear();
    HotKey f1(0, kF1, f1_plain);
    hb.key(kF1, 0, host::kModShift);
    EXPECT_EQ(Kbd.Wait(0), 0x2A);
    EXPECT_EQ(Kbd.Wait(0), 0x3B);
    EXPECT_EQ(Kbd.shift & 7, 1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(MonitorTest, HotKeyChainUnlinks) {
    HotKey* a = new HotKey(0, kF2, f1_plain);
    HotKey* b = new HotKey(0, kF3, f1_plain);
    HotKey* c = new HotKey(0, kF4, f1_plain, 7, 'x');
    int first_param;
    std::memcpy(&first_param, c->param, sizeof first_param);
    EXPECT_EQ(first_param, 7);
    delete b;  // middle: neighbours joined
    EXPECT_EQ(c->next, a);
    EXPECT_EQ(a->prev, c);
    delete c;
    EXPECT_EQ(ActiveHotKeys, a);
    EXPECT_EQ(a->prev, nullptr);
    delete a;
    EXPECT_EQ(ActiveHotKeys, nullptr);
}

const std::uint8_t kColors[] = {12, 14, 15, 0};

TEST_F(MonitorTest, PathOfThirteenCellsAndItsColours) {
    std::uint8_t points[] = {10, 5, 20, 5, 20, 7};
    CG e{points, 6, kColors, 3, 0, 0, 0, 0, 7};
    std::vector<std::pair<int, int>> cells;
    e.ForEachCell([&](int x, int y) { cells.emplace_back(x, y); });
    ASSERT_EQ(cells.size(), 13u);
    EXPECT_EQ(cells[9], std::make_pair(19, 5));
    EXPECT_EQ(cells[10], std::make_pair(20, 5));
    EXPECT_EQ(cells[12], std::make_pair(20, 7));
    Att(10, 5, 1, 1, 0x30);
    e.Step();
    for (std::size_t j = 0; j < cells.size(); ++j)
        EXPECT_EQ(Att(cells[j].first, cells[j].second) & 0x0F, kColors[j % 3]) << j;
    EXPECT_EQ(Att(10, 5) & 0xF0, 0x30);  // background kept
    EXPECT_EQ(Att(20, 7) & 0x0F, 12);
    e.Step();
    EXPECT_EQ(Att(10, 5) & 0x0F, 14);
}

TEST_F(MonitorTest, ElementStepsOnTicksOneFourSeven) {
    ColorGo group(1);
    group.Insert(2, kColors, 10, 5, 20, -7, 0);
    std::vector<int> stepped;
    std::uint8_t last = group.cg[0].curcolor;
    for (int tick = 1; tick <= 8; ++tick) {
        hb.advance(host::kTickMs);
        host::deliver_due_ticks();
        if (group.cg[0].curcolor != last) stepped.push_back(tick);
        last = group.cg[0].curcolor;
    }
    EXPECT_EQ(stepped, (std::vector<int>{1, 4, 7}));
}

TEST_F(MonitorTest, ColourGroupsFormAStack) {
    const std::uint8_t colours[] = {1, 2, 0};
    PutText(10, 5, 0x3C, 'a');  // start cell's foreground: 12
    {
        ColorGo a(2);
        EXPECT_EQ(a.Insert(0, colours, 10, 5, 12, 0), 0);
        EXPECT_EQ(a.Insert(0, colours, 1, 1, 2, 0), 1);
        EXPECT_EQ(a.Insert(0, colours, 1, 2, 2, 0), -1);
        a.cg[0].Step();
        EXPECT_EQ(Att(10, 5), 0x31);
        a.Off(0);  // every cell back to the start cell's colour
        EXPECT_EQ(Att(10, 5), 0x3C);
        EXPECT_EQ(Att(12, 5) & 0x0F, 12);
        a.Off(-1);
        a.Delete(-1);
        a.Delete(0);
        EXPECT_EQ(a.Insert(0, colours, 3, 3, 4, 0), 0);
        {
            ColorGo b(1);
            EXPECT_EQ(ActiveColorGo, &b);
        }
        EXPECT_EQ(ActiveColorGo, &a);
    }
    EXPECT_EQ(ActiveColorGo, nullptr);
}

TEST_F(MonitorTest, ClockShowsTimeWithBlinkingColon) {
    host::bios().ticks = static_cast<std::uint32_t>((13 * 3600 + 7 * 60) * 18.2065 + 1);
    DisplayTime(75, 1, 0x1E);
    EXPECT_EQ(host::screen_text(75, 1, 5), "13 07");
    EXPECT_EQ(host::screen_attr(77, 1), 0x1E);
    std::string seen;
    for (int tick = 1; tick <= 44; ++tick) {
        hb.advance(host::kTickMs);
        host::deliver_due_ticks();
        seen += host::screen_text(77, 1, 1);
    }
    // Redrawn every 11 ticks: the separator changes on ticks 11, 22, 33, 44.
    EXPECT_EQ(seen.substr(10, 1), ":");
    EXPECT_EQ(seen.substr(21, 1), " ");
    EXPECT_EQ(seen.substr(32, 1), ":");
    EXPECT_EQ(seen.substr(9, 1), " ");
}

bool blanker_saw_bios_timer = false;
int blanker_calls = 0;
void blanker() {
    ++blanker_calls;
    blanker_saw_bios_timer = host::getvect(host::kTimerVector) == host::bios_timer_handler;
}

TEST_F(MonitorTest, BlankerRunsWithTheTimerHandlerRemoved) {
    blanker_calls = 0;
    ScreenOffSet(60, blanker, nullptr, nullptr, nullptr);
    EXPECT_EQ(ScrOff.delay, 60 * 18);
    hb.pause(60 * 1000.0 + 500).key(0x1E, 'a');
    EXPECT_EQ(Kbd.Wait(0), 0x1E);
    EXPECT_GE(blanker_calls, 1);
    EXPECT_TRUE(blanker_saw_bios_timer);
    EXPECT_NE(host::getvect(host::kTimerVector), host::bios_timer_handler);
    EXPECT_EQ(ScrOff.count, ScrOff.delay);  // a key restarts the idle time
}

int user_ticks = 0;
void user_hook() {
    ++user_ticks;
}

TEST_F(MonitorTest, UserHookAndStopTimer) {
    user_ticks = 0;
    UserTimer = user_hook;
    console::delay(1000);
    EXPECT_EQ(user_ticks, 18);
    StopTimer();
    console::delay(1000);
    EXPECT_EQ(user_ticks, 18);
    GoTimer();
    console::delay(110);
    EXPECT_EQ(user_ticks, 20);
}

TEST_F(MonitorTest, HardErrorAnswersIgnore) {
    EXPECT_EQ(host::raise_critical_error(2, 0, 0, 0), 0);
}

}  // namespace
