// After shutdown the null backend stands in: the machine's waits end at once, no tick comes,
// nothing is shown, and a new boot starts afresh.
#include <gtest/gtest.h>

#include "host/console.h"
#include "host/headless.h"
#include "host/interrupts.h"
#include "host/machine.h"

namespace {

TEST(NullBackend, AfterShutdownDelaysAndPollsDoNothing) {
    long ticks_at_shutdown = 0;
    {
        host::HeadlessBackend hb;
        console::delay(200);
        ticks_at_shutdown = console::clock_ticks();
        EXPECT_GT(ticks_at_shutdown, 0);
        EXPECT_TRUE(host::booted());
    }
    EXPECT_FALSE(host::booted());
    ASSERT_NE(host::backend(), nullptr);
    console::delay(5000);  // ends at once, without ticks
    host::poll();
    host::idle();
    EXPECT_EQ(console::clock_ticks(), ticks_at_shutdown);
    EXPECT_FALSE(console::kbhit());

    host::HeadlessBackend again;
    EXPECT_TRUE(host::booted());
    console::delay(200);
    EXPECT_GT(console::clock_ticks(), 0);
}

}  // namespace
