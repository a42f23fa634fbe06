#include "lp/gerror.h"

#include <gtest/gtest.h>

#include <string>

#include "host/cp866.h"
#include "lp_fixture.h"
#include "support/show.h"

using namespace lp;

namespace {

using GErrorTest = LpTest;

TEST_F(GErrorTest, TwoMessagesInARowEachShowOnlyTheirOwnText) {
    GError << "\nНет памяти!!!"_cp866;
    GlobalError();
    GError << "\nвторое "_cp866 << 42 << ' ' << 2.5;
    GlobalError();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(show(messages()[0]), "\nНет памяти!!!\n");
    EXPECT_EQ(show(messages()[1]), "\nвторое 42 2.5\n");
}

TEST_F(GErrorTest, PercentSignsAreShownUnchanged) {
    GError << "\nfile 100%s%d%%.dat";
    GlobalError();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], "\nfile 100%s%d%%.dat\n");
}

TEST_F(GErrorTest, TextBeyondTheAreaIsCutAndTheStreamStaysUsable) {
    GError << std::string(1500, 'x');
    EXPECT_TRUE(GError.good());
    GlobalError();
    GError << "next";
    GlobalError();
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[0], std::string(1023, 'x'));
    EXPECT_EQ(messages()[1], "next\n");
}

TEST_F(GErrorTest, AMessageThatFillsTheAreaExactlyLosesOnlyTheFinalLineBreak) {
    GError << std::string(1022, 'y');
    GlobalError();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0], std::string(1022, 'y') + "\n");
}

TEST(GErrorSink, StderrSinkWritesUtf8) {
    testing::internal::CaptureStderr();
    GlobalErrorToStderr("\nОшибка\n"_cp866);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "\nОшибка\n");
}

TEST(SolveRunAbandoned, IsAnExceptionThatRunsDestructors) {
    struct Witness {
        bool* flag;
        ~Witness() { *flag = true; }
    };
    bool destroyed = false;
    try {
        Witness w{&destroyed};
        AbandonSolveRun();
    } catch (const SolveRunAbandoned&) {
    }
    EXPECT_TRUE(destroyed);
}

}  // namespace
