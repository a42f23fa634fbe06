// The engine's forward transformation against the plain one (every position of every eta
// node through Get), bit for bit, on columns full of zeros of both signs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "lp/simplex_engine.h"
#include "lp/sparse_columns.h"

using namespace lp;

namespace {

std::vector<double> PlainForward(const EMatrix& first, std::int64_t nodes, std::vector<double> aa) {
    const EMatrix* node = &first;
    for (std::int64_t i = 0; i < nodes; ++i, node = node->Next) {
        const std::int32_t r = node->Column;
        const double ar = aa[r];
        for (std::int32_t j = 0; j < std::int32_t(aa.size()); ++j)
            if (j != r) aa[j] = node->Get(j) * ar + aa[j];
        aa[r] = node->Get(r) * ar;
    }
    return aa;
}

TEST(EngineTransform, SameBitsAsThePlainForwardTransformation) {
    std::mt19937_64 rng(11);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int compared = 0, with_negative_zero = 0;
    for (int problem = 0; problem < 300; ++problem) {
        const int m = pick(2, 8), structural = pick(2, 10);
        Matrix dense(m, structural + m, static_cast<const double*>(nullptr));
        for (int i = 0; i < m; ++i) {
            for (int j = 0; j < structural; ++j) {
                int k = pick(0, 9);
                dense[i][j] = k < 4 ? 0.0 : k < 7 ? -0.0 : double(pick(-3, 3)) * 0.5;
            }
            dense[i][structural + i] = 1.0;
        }
        SparseColumns columns;
        columns.Build(dense, m, structural + m);
        std::vector<std::int32_t> basis(m);
        std::vector<double> x(m, 1.0);
        for (int i = 0; i < m; ++i) basis[i] = structural + i;
        std::vector<double> costs(structural + m, 0.0);
        for (int j = 0; j < structural; ++j) costs[j] = -pick(1, 5);
        SimplexEngine engine(columns, basis.data(), x.data());
        engine.SetCosts(costs.data());
        engine.Run({}, pick(1, 6));
        for (int j = 0; j < structural + m; ++j) {
            std::vector<double> start(m);
            columns.Scatter(j, start.data());
            std::vector<double> plain =
                PlainForward(engine.eta_file(), engine.total_pivots(), start);
            const std::vector<double>& fast = engine.TransformColumn(j);
            ASSERT_EQ(std::memcmp(plain.data(), fast.data(), m * sizeof(double)), 0)
                << "problem " << problem << " column " << j;
            ++compared;
            for (double v : plain)
                if (v == 0.0 && std::signbit(v)) {
                    ++with_negative_zero;
                    break;
                }
        }
    }
    EXPECT_GT(compared, 2000);
    EXPECT_GT(with_negative_zero, 300);  // the case the negative-zero list exists for
}

}  // namespace
