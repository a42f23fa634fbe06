// The model's own helpers: the consistency check, the objective and the row activities.
#include "model/model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

// min x0 - 2 x1 + 3 subject to 1 <= x0 + x1 <= 4, -inf <= 2 x0 <= 6, 0 <= x0 <= 3, x1 free.
model::Model Small() {
    model::Model m;
    m.num_row = 2;
    m.num_col = 2;
    m.offset = 3.0;
    m.col_cost = {1.0, -2.0};
    m.col_lower = {0.0, -model::kInf};
    m.col_upper = {3.0, model::kInf};
    m.row_lower = {1.0, -model::kInf};
    m.row_upper = {4.0, 6.0};
    m.a_start = {0, 2, 3};
    m.a_index = {0, 1, 0};
    m.a_value = {1.0, 2.0, 1.0};
    return m;
}

TEST(Model, ObjectiveAndActivities) {
    model::Model m = Small();
    EXPECT_EQ(model::validate(m), "");
    EXPECT_EQ(model::objectiveValue(m, {2.0, 1.5}), 2.0 - 3.0 + 3.0);
    EXPECT_EQ(model::rowActivities(m, {2.0, 1.5}), (std::vector<double>{3.5, 4.0}));
    EXPECT_EQ(m.numNonzeros(), 3);
    m.sense = model::Sense::kMaximize;
    EXPECT_EQ(m.senseSign(), -1.0);
}

TEST(Model, ValidateNamesTheFirstInconsistency) {
    struct Case {
        std::function<void(model::Model&)> spoil;
        const char* message;
    } cases[] = {
        {[](model::Model& m) { m.col_cost.pop_back(); }, "column arrays"},
        {[](model::Model& m) { m.row_upper.push_back(1); }, "row arrays"},
        {[](model::Model& m) {
             m.a_start = {0, 3, 2};
         },
         "a_start decreases"},
        {[](model::Model& m) { m.a_index[2] = 2; }, "row index out of range"},
        {[](model::Model& m) { m.a_value[0] = NAN; }, "non-finite matrix entry"},
        {[](model::Model& m) { m.col_upper[0] = NAN; }, "NaN bound"},
        {[](model::Model& m) { m.col_lower[0] = model::kInf; }, "bound on the wrong side"},
        {[](model::Model& m) { m.row_upper[1] = -model::kInf; }, "row side on the wrong side"},
        {[](model::Model& m) { m.offset = model::kInf; }, "non-finite objective constant"},
    };
    for (const Case& c : cases) {
        model::Model m = Small();
        c.spoil(m);
        EXPECT_NE(model::validate(m).find(c.message), std::string::npos)
            << c.message << ": got '" << model::validate(m) << "'";
    }
}

}  // namespace
