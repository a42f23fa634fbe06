// The pivot row rho' [A I] on a small matrix, by the row-wise product (sparse rho) and the
// column-wise one (dense rho): each nonbasic entry equals the plain sum, listed once, and
// basic columns are left out, on the basis it was given and after basis changes.
#include "model/pivot_row.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kRows = 20;
constexpr int kCols = 6;

struct Case {
    const char* name;
    std::vector<int> rho_rows;  // rows where rho is nonzero
};

class PivotRowTest : public ::testing::TestWithParam<Case> {};

TEST_P(PivotRowTest, NonbasicEntriesAreTheProductAndBasicOnesAreLeftOut) {
    // a_ij nonzero on a pattern that gives every row and column a few entries
    std::vector<int> start{0}, index;
    std::vector<double> value;
    std::vector<std::vector<double>> dense(kRows, std::vector<double>(kCols, 0.0));
    for (int j = 0; j < kCols; ++j) {
        for (int i = 0; i < kRows; ++i) {
            if ((i + 2 * j) % 3 != 0) continue;
            const double a = 1.0 + i - 0.5 * j;
            index.push_back(i);
            value.push_back(a);
            dense[i][j] = a;
        }
        start.push_back(static_cast<int>(index.size()));
    }
    model::PivotRow pivot_row;
    pivot_row.setup(kRows, kCols, start, index, value);
    // structurals 1 and 4 and the logical of row 2 are basic, those of rows 0 and 3 not
    std::vector<int> position(kCols + kRows, -1);
    position[1] = 0;
    position[4] = 1;
    position[kCols + 2] = 2;
    pivot_row.setBasis(position);
    model::HVector rho;
    rho.setup(kRows);
    for (int i : GetParam().rho_rows) {
        rho.array[i] = 0.25 * (i + 1);
        rho.index[rho.count++] = i;
    }
    model::HVector row;
    row.setup(kCols + kRows);

    const auto check = [&](const char* basis) {
        SCOPED_TRACE(basis);
        pivot_row.compute(rho, position, row);
        std::vector<int> listed(kCols + kRows, 0);
        for (int k = 0; k < row.count; ++k) ++listed[row.index[k]];
        for (int j = 0; j < kCols + kRows; ++j) {
            double expected = 0.0;
            if (j < kCols) {
                for (int i = 0; i < kRows; ++i) expected += rho.array[i] * dense[i][j];
            } else {
                expected = rho.array[j - kCols];
            }
            if (position[j] >= 0) {
                EXPECT_EQ(listed[j], 0) << "basic column " << j;
                EXPECT_EQ(row.array[j], 0.0) << "basic column " << j;
                continue;
            }
            EXPECT_NEAR(row.array[j], expected, 1e-12) << "column " << j;
            EXPECT_LE(listed[j], 1) << "column " << j;
            if (expected != 0.0) {
                EXPECT_EQ(listed[j], 1) << "column " << j;
            }
        }
    };
    check("as set");
    // structural 0 enters for 4, then the logical of row 3 for structural 1, then 4 for it
    const int changes[][2] = {{0, 4}, {kCols + 3, 1}, {4, kCols + 3}};
    for (const auto& change : changes) {
        position[change[0]] = position[change[1]];
        position[change[1]] = -1;
        pivot_row.update(change[0], change[1]);
    }
    EXPECT_EQ(pivot_row.nonbasicEntries(), [&] {
        long long entries = 0;
        for (int j = 0; j < kCols; ++j)
            if (position[j] < 0) entries += start[j + 1] - start[j];
        return entries;
    }());
    check("after three basis changes");
}

INSTANTIATE_TEST_SUITE_P(Products, PivotRowTest,
                         ::testing::Values(Case{"RowWiseOnTheRowOfABasicLogical", {2}},
                                           Case{"RowWiseOnTheRowOfANonbasicLogical", {3}},
                                           Case{"ColumnWise",
                                                {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 12, 13, 14, 15, 16,
                                                 17, 18, 19}}),
                         [](const ::testing::TestParamInfo<Case>& c) { return c.param.name; });

}  // namespace
