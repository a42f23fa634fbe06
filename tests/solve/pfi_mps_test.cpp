// The canonical-form route (--engine pfi) on models read from MPS text: random models of
// every row and bound type reach the optimum found by enumerating the vertices of the
// original model, in both formats, and fuzzed files never crash or hang it.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "canonical_form.h"
#include "model/mps_reader.h"
#include "support/random_models.h"
#include "support/text_mutation.h"
#include "support/vertex_enumeration.h"
#include "two_phase.h"

namespace {

double ModelObjective(const model::Model& m, const pfi::CanonicalForm& cf,
                      const pfi::TwoPhaseResult& r) {
    return model::objectiveValue(m, cf.ModelValues(r.y));
}

TEST(PfiRoute, RandomModelsInBothFormatsReachTheOptimumOfTheOriginal) {
    std::mt19937_64 rng(8);
    int counts[3] = {0, 0, 0};
    for (int k = 0; k < 400; ++k) {
        model::Model original = test_models::RandomModel(rng);
        test_models::Truth truth = test_models::Enumerate(original);
        for (bool fixed : {false, true}) {
            model::Model written = original;
            if (!fixed) test_models::FreeFormatNames(written);
            std::string text = test_models::WriteMps(written, fixed);
            model::Model m;
            std::string error;
            ASSERT_TRUE(model::readMpsText(text, m, error)) << error << "\n" << text;
            pfi::CanonicalForm cf = pfi::MakeCanonical(m);
            pfi::TwoPhaseResult r;
            if (cf.infeasible.empty()) r = pfi::SolveTwoPhase(cf);
            SCOPED_TRACE(text);
            if (!truth.feasible) {
                EXPECT_TRUE(!cf.infeasible.empty() || r.status == pfi::LpStatus::Infeasible);
            } else if (truth.unbounded) {
                EXPECT_EQ(r.status, pfi::LpStatus::Unbounded);
            } else {
                ASSERT_EQ(r.status, pfi::LpStatus::Optimal);
                EXPECT_NEAR(ModelObjective(m, cf, r), truth.objective,
                            1e-6 * (1 + std::fabs(truth.objective)));
                // The values satisfy the model.
                std::vector<double> x = cf.ModelValues(r.y);
                std::vector<double> activity = model::rowActivities(m, x);
                for (int j = 0; j < m.num_col; ++j) {
                    EXPECT_GE(x[j], m.col_lower[j] - 1e-7);
                    EXPECT_LE(x[j], m.col_upper[j] + 1e-7);
                }
                for (int i = 0; i < m.num_row; ++i) {
                    EXPECT_GE(activity[i], m.row_lower[i] - 1e-7);
                    EXPECT_LE(activity[i], m.row_upper[i] + 1e-7);
                }
            }
        }
        ++counts[!truth.feasible ? 2 : truth.unbounded ? 1 : 0];
    }
    EXPECT_GT(counts[0], 100);
    EXPECT_GT(counts[1], 20);
    EXPECT_GT(counts[2], 20);
}

TEST(PfiRoute, ModelWithEveryRowAndBoundTypeReachesItsOptimum) {
    const char* const text =
        "NAME          EVERY\nROWS\n N  COST\n L  LIM1\n G  LIM2\n E  MYEQN\nCOLUMNS\n"
        "    X1        COST         1.0   LIM1         1.0\n"
        "    X1        LIM2         1.0\n"
        "    X2        COST         2.0   LIM1         1.0\n"
        "    X2        MYEQN       -1.0\n"
        "    X3        COST        -1.0   MYEQN        1.0\n"
        "    X4        COST         1.0   LIM2         1.0\n"
        "    X5        COST         1.0   LIM1         1.0\n"
        "RHS\n    RHS       COST       -10.0\n"
        "    RHS       LIM1         4.0   LIM2         1.0\n"
        "    RHS       MYEQN        7.0\n"
        "RANGES\n    RNG       LIM1         2.5   MYEQN       -1.0\n"
        "BOUNDS\n UP BND       X1           4.0\n LO BND       X2          -1.0\n"
        " UP BND       X2           1.0\n MI BND       X3\n UP BND       X3           8.0\n"
        " FR BND       X4\n BV BND       X5\nENDATA\n";
    model::Model m;
    std::string error;
    ASSERT_TRUE(model::readMpsText(text, m, error)) << error;
    test_models::Truth truth = test_models::Enumerate(m);
    pfi::CanonicalForm cf = pfi::MakeCanonical(m);
    pfi::TwoPhaseResult r = pfi::SolveTwoPhase(cf);
    ASSERT_TRUE(truth.feasible && !truth.unbounded);
    ASSERT_EQ(r.status, pfi::LpStatus::Optimal);
    EXPECT_NEAR(ModelObjective(m, cf, r), truth.objective, 1e-9);
}

TEST(PfiRoute, FuzzedModelsNeverCrashOrHang) {
    std::mt19937_64 rng(3);
    const std::string base = test_models::WriteMps(test_models::RandomModel(rng), true);
    const char alphabet[] = " \t\n*-+.eE0123456789ABCNRXLGUPFIMOTSV'";
    int solved = 0;
    for (int k = 0; k < 3000; ++k) {
        const std::string text = test_text::Mutated(base, alphabet, rng);
        model::Model m;
        std::string error;
        if (!model::readMpsText(text, m, error)) continue;
        pfi::CanonicalForm cf = pfi::MakeCanonical(m);
        if (cf.infeasible.empty() && cf.A.rows <= 40) {
            pfi::SolveTwoPhase(cf);
            ++solved;
        }
    }
    EXPECT_GT(solved, 100);
}

}  // namespace
