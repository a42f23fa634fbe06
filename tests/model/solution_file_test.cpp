// The solution file: columns, then rows, with duals and statuses when known; a write that
// fails at any point is an error with the reason.
#include "model/solution_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

model::Model TwoByTwo() {
    model::Model m;
    m.num_row = 2;
    m.num_col = 2;
    m.col_names = {"X", "Y"};
    m.row_names = {"R1", "R2"};
    return m;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SolutionFile, ColumnsThenRowsWithDualsAndStatusesWhenKnown) {
    const std::string path = ::testing::TempDir() + "/solution.txt";
    model::Model m = TwoByTwo();
    model::SolutionLines s;
    s.col_value = {0.1, -3};
    s.row_activity = {2.5, 1e-20};
    std::string error;
    ASSERT_TRUE(model::writeSolutionFile(path, m, s, error)) << error;
    EXPECT_EQ(ReadAll(path),
              "X 0.10000000000000001\nY -3\nrows\nR1 2.5\nR2 9.9999999999999995e-21\n");
    s.col_dual = {0, 1.5};
    s.row_dual = {-2, 0};
    s.col_status = {"basic", "lower"};
    s.row_status = {"upper", "basic"};
    ASSERT_TRUE(model::writeSolutionFile(path, m, s, error)) << error;
    EXPECT_EQ(ReadAll(path),
              "X 0.10000000000000001 0 basic\nY -3 1.5 lower\nrows\nR1 2.5 -2 upper\n"
              "R2 9.9999999999999995e-21 0 basic\n");
}

TEST(SolutionFile, AFailedWriteIsAnErrorWithItsReason) {
    model::Model m = TwoByTwo();
    model::SolutionLines s;
    s.col_value = {1, 2};
    s.row_activity = {3, 4};
    std::string error;
    EXPECT_FALSE(model::writeSolutionFile("/dev/full", m, s, error));
    EXPECT_EQ(error, "cannot write /dev/full: No space left on device");
    const std::string nowhere = ::testing::TempDir() + "/no/such/folder/solution.txt";
    EXPECT_FALSE(model::writeSolutionFile(nowhere, m, s, error));
    EXPECT_EQ(error, "cannot create " + nowhere + ": No such file or directory");
}

// Without rows, the duals are known when every column has one.
TEST(SolutionFile, AModelWithoutRowsStillGetsItsReducedCosts) {
    const std::string path = ::testing::TempDir() + "/norows.txt";
    model::Model m;
    m.num_col = 1;
    m.col_names = {"X"};
    model::SolutionLines s;
    s.col_value = {-2};
    s.col_dual = {1};
    s.col_status = {"lower"};
    std::string error;
    ASSERT_TRUE(model::writeSolutionFile(path, m, s, error)) << error;
    EXPECT_EQ(ReadAll(path), "X -2 1 lower\nrows\n");
}

}  // namespace
