// Models solved as tabulon-solve solves them (scale, primal simplex, unscale, residuals):
// random models of every row and bound type, read from MPS in both formats, reach the
// verdict and optimum found by enumerating the vertices of the original model.
#include "model/solve_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "model/mps_reader.h"
#include "support/random_models.h"
#include "support/vertex_enumeration.h"

namespace {

model::SolveOptions Bounded() {
    model::SolveOptions options;
    options.simplex.iteration_limit = 100000;  // a run gone astray fails, not hangs
    return options;
}

TEST(SolveModel, RandomModelsInBothFormatsReachTheOptimumOfTheOriginal) {
    std::mt19937_64 rng(8);
    int counts[3] = {0, 0, 0};
    for (int k = 0; k < 400; ++k) {
        model::Model original = test_models::RandomModel(rng);
        test_models::Truth truth = test_models::Enumerate(original);
        for (bool fixed : {false, true}) {
            model::Model written = original;
            if (!fixed) test_models::FreeFormatNames(written);
            const std::string text = test_models::WriteMps(written, fixed);
            model::Model m;
            std::string error;
            ASSERT_TRUE(model::readMpsText(text, m, error)) << error << "\n" << text;
            SCOPED_TRACE(text);
            model::ModelSolution s = model::solveModel(m, Bounded());
            if (!truth.feasible) {
                EXPECT_EQ(s.result.status, model::SolveStatus::kInfeasible);
            } else if (truth.unbounded) {
                EXPECT_EQ(s.result.status, model::SolveStatus::kUnbounded);
            } else {
                ASSERT_EQ(s.result.status, model::SolveStatus::kOptimal);
                EXPECT_NEAR(s.result.objective, truth.objective,
                            1e-9 * (1 + std::fabs(truth.objective)));
                EXPECT_LT(s.residuals.primal(), 1e-9);
                EXPECT_LT(s.residuals.dual(), 1e-9);
            }
        }
        ++counts[!truth.feasible ? 2 : truth.unbounded ? 1 : 0];
    }
    EXPECT_GT(counts[0], 100);
    EXPECT_GT(counts[1], 20);
    EXPECT_GT(counts[2], 20);
}

TEST(SolveModel, CrossedBoundsAreInfeasibleBeforeAnyIteration) {
    model::Model m;
    std::string error;
    ASSERT_TRUE(
        model::readMpsText("NAME\nROWS\n N C\n L R\nCOLUMNS\n X C 1 R 1\nRHS\n RHS R 4\n"
                           "BOUNDS\n LO B X 3\n UP B X 2\nENDATA\n",
                           m, error))
        << error;
    model::ModelSolution s = model::solveModel(m, Bounded());
    EXPECT_EQ(s.result.status, model::SolveStatus::kInfeasible);
    EXPECT_EQ(s.result.iterations, 0);
    EXPECT_EQ(s.result.message, "column X has its lower bound above its upper bound");
}

}  // namespace
