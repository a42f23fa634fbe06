#include "host/keyboard.h"

#include <gtest/gtest.h>

#include "host/console.h"
#include "host/headless.h"
#include "host/interrupts.h"

namespace {

std::vector<int> bytes_of(const host::KeyPress& k) {
    std::vector<int> out;
    for (auto& e : host::scan_events_for(k)) out.push_back(e.byte);
    return out;
}

TEST(ScanEvents, ModifiersAreSynthesizedAroundTheKey) {
    struct Case {
        host::KeyPress key;
        std::vector<int> bytes;
    } cases[] = {
        {{0x1E, 'a', 0, false}, {0x1E, 0x9E}},
        {{0x3B, 0, host::kModShift, false}, {0x2A, 0x3B, 0xBB, 0xAA}},
        {{0x2D, 'x', host::kModAlt, false}, {0x38, 0x2D, 0xAD, 0xB8}},
        {{0x48, 0, 0, true}, {0xE0, 0x48, 0xE0, 0xC8}},
        {{0x1E, 1, host::kModCtrl | host::kModShift, false}, {0x2A, 0x1D, 0x1E, 0x9E, 0x9D, 0xAA}},
    };
    for (auto& c : cases) EXPECT_EQ(bytes_of(c.key), c.bytes) << int(c.key.scan);
}

TEST(ScanEvents, BiosKeyRidesOnTheMakeByte) {
    auto ev = host::scan_events_for({0x3B, 0, host::kModShift, false});
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_TRUE(ev[1].has_key);
    EXPECT_EQ(ev[1].bios_key, 0x5400);  // Shift+F1
    auto alt = host::scan_events_for({0x2D, 'x', host::kModAlt, false});
    EXPECT_EQ(alt[1].bios_key, 0x2D00);  // Alt gives no character
}

TEST(ConsoleKeyboard, FiftyKeysAtOnceAreNeitherLostNorDoubled) {
    host::HeadlessBackend hb;
    std::string typed;
    for (int i = 0; i < 50; ++i) typed += static_cast<char>('a' + i % 26);
    hb.type(typed);
    std::string got;
    for (int i = 0; i < 50; ++i) got += static_cast<char>(console::getch());
    EXPECT_EQ(got, typed);
    EXPECT_FALSE(console::kbhit());
}

TEST(ConsoleKeyboard, ExtendedKeyComesAsZeroThenScanCode) {
    host::HeadlessBackend hb;
    hb.key(0x3B).key(0x48, 0, 0, true);
    EXPECT_EQ(console::getch(), 0);
    EXPECT_EQ(console::getch(), 0x3B);
    EXPECT_EQ(console::getch(), 0);
    EXPECT_EQ(console::getch(), 0x48);
}

TEST(ConsoleKeyboard, WaitingWithoutScriptFailsInsteadOfHanging) {
    host::HeadlessBackend hb;
    EXPECT_THROW(console::getch(), host::ScriptExhausted);
}

int ticks_seen = 0;
void counting_timer() {
    ++ticks_seen;
    host::bios_timer_handler();
}

TEST(Ticks, EighteenPointTwoPerSecondAndHeldWhileDisabled) {
    host::HeadlessBackend hb;
    ticks_seen = 0;
    host::setvect(host::kTimerVector, counting_timer);
    console::delay(1000);
    EXPECT_EQ(ticks_seen, 18);
    host::disable();
    hb.advance(200);
    host::deliver_due_ticks();
    EXPECT_EQ(ticks_seen, 18);
    host::enable();
    EXPECT_EQ(ticks_seen, 21);
    EXPECT_EQ(host::bios().ticks, 21u);
}

}  // namespace
