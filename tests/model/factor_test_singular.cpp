// Singular bases are mended with logicals, and the mended basis solves correctly.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "factor_test_bases.h"
#include "model/factor.h"

namespace {

using factor_test::Problem;
using factor_test::Shape;

struct SingularCase {
    std::string name;
    int deficiency;
    // Spoils the basis of a random problem.
    void (*spoil)(Problem& p);
};

// Sets basic position k to a new column with the given entries.
void PutColumn(Problem& p, int k, const std::vector<std::pair<int, double>>& entries) {
    p.basic_index[k] = p.addColumn(entries);
}

// The entries of a column of [A I].
std::vector<std::pair<int, double>> Entries(const Problem& p, int j) {
    std::vector<std::pair<int, double>> entries;
    const std::vector<double> col = p.denseColumn(j);
    for (int i = 0; i < p.m; ++i) {
        if (col[i] != 0.0) entries.push_back({i, col[i]});
    }
    return entries;
}

const SingularCase kCases[] = {
    {"DuplicateColumn", 1, [](Problem& p) { PutColumn(p, 5, Entries(p, p.basic_index[17])); }},
    {"ZeroColumn", 1, [](Problem& p) { PutColumn(p, 9, {}); }},
    {"TwoZeroColumns", 2,
     [](Problem& p) {
         PutColumn(p, 9, {});
         PutColumn(p, 30, {});
     }},
    {"DuplicateLogical", 1,
     [](Problem& p) {
         int logical = 0;
         while (p.basic_index[logical] < p.n) ++logical;
         p.basic_index[logical == 0 ? 1 : 0] = p.basic_index[logical];
     }},
    // Column 20 is a combination of columns 1, 2 and 3 up to rounding.
    {"DependentColumn", 1,
     [](Problem& p) {
         std::vector<double> sum(p.m, 0.0);
         for (int k : {1, 2, 3}) {
             const std::vector<double> col = p.denseColumn(p.basic_index[k]);
             for (int i = 0; i < p.m; ++i) sum[i] += (k + 0.5) * col[i];
         }
         std::vector<std::pair<int, double>> entries;
         for (int i = 0; i < p.m; ++i) {
             if (sum[i] != 0.0) entries.push_back({i, sum[i] * (1.0 + 1e-15)});
         }
         PutColumn(p, 20, entries);
     }},
    // Row 7 is twice row 8 over every basic column: the rows are dependent.
    {"DependentRows", 1,
     [](Problem& p) {
         for (int k = 0; k < p.m; ++k) {
             std::vector<std::pair<int, double>> entries = Entries(p, p.basic_index[k]);
             double row8 = 0.0;
             for (const auto& [i, v] : entries) {
                 if (i == 8) row8 = v;
             }
             std::erase_if(entries, [](const auto& e) { return e.first == 7; });
             if (row8 != 0.0) entries.push_back({7, 2.0 * row8});
             PutColumn(p, k, entries);
         }
     }},
};

void PrintTo(const SingularCase& c, std::ostream* out) {
    *out << c.name;
}

class FactorSingular : public ::testing::TestWithParam<SingularCase> {};

// On a small basis the dependence shows in the dense end of the build, on a large sparse
// bump already in its Markowitz part; a bump with many entries per column ends in a dense
// block that the ordinary solves take as one.
TEST_P(FactorSingular, MendedWithLogicalsAndSolvesCorrectly) {
    for (const Shape& shape : {Shape{40, 0.3, 16, 3, 0, 31}, Shape{300, 0.3, 200, 3, 0, 31},
                               Shape{80, 0.5, 50, 20, 0, 31}}) {
        SCOPED_TRACE(shape.m);
        Problem p = factor_test::RandomProblem(shape);
        GetParam().spoil(p);
        const std::vector<int> before = p.basic_index;
        model::Factor factor;
        p.setupFactor(factor);
        const int deficiency = factor.build(p.basic_index);
        ASSERT_EQ(deficiency, GetParam().deficiency);
        ASSERT_EQ(static_cast<int>(factor.mends().size()), deficiency);
        std::vector<int> changed;
        for (int k = 0; k < p.m; ++k) {
            if (p.basic_index[k] != before[k]) changed.push_back(k);
        }
        ASSERT_EQ(static_cast<int>(changed.size()), deficiency);
        for (const model::FactorMend& mend : factor.mends()) {
            EXPECT_EQ(mend.old_column, before[mend.position]);
            EXPECT_EQ(mend.new_column, p.basic_index[mend.position]);
            EXPECT_GE(mend.new_column, p.n) << "a logical goes in";
        }
        // The mended basis is nonsingular and the factor solves with it.
        const std::vector<double> dense = factor_test::DenseBasis(p);
        std::mt19937 rng(5);
        for (bool transpose : {false, true}) {
            model::HVector v = factor_test::RandomVector(p.m, p.m, rng);
            EXPECT_LT(factor_test::SolveError(factor, dense, p.m, v, transpose, 1.0), 1e-9)
                << "transpose " << transpose;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FactorSingular, ::testing::ValuesIn(kCases),
                         [](const auto& case_info) { return case_info.param.name; });

}  // namespace
