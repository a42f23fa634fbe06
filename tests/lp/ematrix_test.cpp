#include "lp/ematrix.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lp;

namespace {

TEST(EMatrix, FirstAddFillsTheFirstNodeTheSecondAppends) {
    EMatrix E(3);
    const double e1[] = {0, 2, 0};
    const double e2[] = {1, 0, 0};
    EXPECT_EQ(E.Add(e1, 1), &E);
    EXPECT_EQ(E.Next, nullptr);
    EMatrix* second = E.Add(e2, 0);
    EXPECT_EQ(E.Next, second);
    EXPECT_EQ(&E[1], second);
    EXPECT_EQ(E[0].Column, 1);
    EXPECT_EQ(E[1].Column, 0);
}

TEST(EMatrix, ChainsOfDifferentOrdersLiveSideBySide) {
    EMatrix small(2);
    EMatrix large(6);
    const double e[] = {3, 4, 5, 6, 7, 8};
    small.Add(e, 0);
    small.Add(e, 1);  // a second node of the small chain keeps its order
    large.Add(e, 2);
    for (EMatrix* node : {&small, &small[1]}) {
        EXPECT_EQ(node->N, 2);
        ASSERT_EQ(node->fl, 0);
        EXPECT_EQ(node->Get(0), 3);
        EXPECT_EQ(node->Get(1), 4);
    }
    EXPECT_EQ(large.N, 6);
    EXPECT_EQ(large.Get(5), 8);
}

TEST(EMatrix, StorageFormIsTheSmallerOne) {
    struct Case {
        std::int32_t N;
        std::vector<double> e;
        std::int32_t fl;  // 0 dense, k sparse
    };
    const Case cases[] = {
        {5, {0, 0, 3, 0, 0}, 1},                  // 10 bytes against 40
        {5, {1, 2, 0, 3, 4}, 0},                  // 40 against 40 is not fewer
        {5, {0, 0, 0, 0, 0}, 0},                  // no entry: dense
        {10, {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}, 7},  // 70 against 80
        {10, {1, 1, 1, 1, 1, 1, 1, 1, 0, 0}, 0},  // 80 against 80
        {5, {-0.0, 0, 0, 0, 2}, 1},               // a negative zero is not stored
    };
    for (const Case& c : cases) {
        EMatrix E(c.N);
        E.Add(c.e.data(), 2);
        EXPECT_EQ(E.fl, c.fl) << "N " << c.N;
        for (std::int32_t i = 0; i < c.N; ++i) EXPECT_EQ(E.Get(i), c.e[i]) << i;
    }
}

TEST(EMatrix, SparseGetIsZeroWithoutARecordAndBeyondTheLast) {
    EMatrix E(8);
    const double e[] = {0, 5, 0, 0, -7, 0, 0, 0};
    E.Add(e, 4);
    ASSERT_EQ(E.fl, 2);
    EXPECT_EQ(E.Edata.Eef[0].n, 1);
    EXPECT_EQ(E.Edata.Eef[1].n, 4);
    EXPECT_EQ(E.Get(0), 0.0);
    EXPECT_EQ(E.Get(1), 5.0);
    EXPECT_EQ(E.Get(3), 0.0);
    EXPECT_EQ(E.Get(4), -7.0);
    EXPECT_EQ(E.Get(7), 0.0);
}

TEST(EMatrix, AVeryLongChainIsReleasedWithoutDeepRecursion) {
    EMatrix E(2);
    const double e[] = {1, 0};
    EMatrix* tail = &E;
    for (int i = 0; i < 300000; ++i) tail = tail->Add(e, i % 2);
    EXPECT_EQ(E[299999].Column, 1);
    E.destroy();
    EXPECT_EQ(E.Next, nullptr);
    EXPECT_EQ(E.Edata.E, nullptr);
}

}  // namespace
