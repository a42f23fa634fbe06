// GlobalError in the interactive program: the text in the message box, read off the headless
// screen.
#include "app/lp_sinks.h"

#include <gtest/gtest.h>

#include <string>

#include "host/cp866.h"
#include "host/headless.h"
#include "lp/gerror.h"
#include "vlwm/monitor.h"
#include "vlwm/reset.h"
#include "vlwm/screen.h"

using namespace lp;
using namespace vlwm;

namespace {

struct GlobalErrorBox : ::testing::Test {
    host::HeadlessBackend hb;
    GlobalErrorBox() {
        vlwm::reset();
        StartMonitor();
        previous_ = SetGlobalErrorSink(ShowErrorInBox);
    }
    ~GlobalErrorBox() override {
        SetGlobalErrorSink(previous_);
        FinishMonitor();
    }
    GlobalErrorSink previous_;

    // The screen while the box waits, as UTF-8 rows joined by "\n".
    static std::string Screen() {
        std::string all;
        for (int row = 1; row <= 25; ++row) all += host::screen_text(row) + "\n";
        return all;
    }
};

TEST_F(GlobalErrorBox, TwoMessagesShowTwoBoxesTheSecondWithoutTheFirst) {
    std::string first, second;
    hb.then([&] { first = Screen(); }).key(kEnter, '\r');
    hb.then([&] { second = Screen(); }).key(kEnter, '\r');
    GError << "\nНет памяти!!!"_cp866;
    GlobalError();
    GError << "\nфайл 100%s%d.dat"_cp866;
    GlobalError();
    EXPECT_NE(first.find("Нет памяти!!!"), std::string::npos) << first;
    EXPECT_NE(second.find("файл 100%s%d.dat"), std::string::npos) << second;
    EXPECT_EQ(second.find("Нет памяти"), std::string::npos) << second;
    // The screen comes back after each box.
    EXPECT_EQ(Screen().find("Нет памяти"), std::string::npos);
}

}  // namespace
