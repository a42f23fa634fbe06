// The differential test: random general-form models (every row and bound type, objective
// constants, both senses, infeasible and unbounded ones) with the verdicts and optima on
// which two peers agree, stored in fixtures/. Each is read and solved as tabulon-solve does
// it, by the primal and by the dual simplex; status and objective must match (1e-8 relative), and
// where the peers' basis is unique the point and the duals too.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "model/mps_reader.h"
#include "model/solve_model.h"

namespace {

const std::string kFolder = TABULON_MODEL_FIXTURES;

struct Answer {
    std::string file, sense, status;
    double objective = 0.0;
    bool duals = false;
};

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string f;
    while (std::getline(in, f, '\t')) fields.push_back(f);
    return fields;
}

std::vector<Answer> Answers() {
    std::vector<Answer> answers;
    std::ifstream in(kFolder + "/answers.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = Fields(line);
        if (f.size() < 5) continue;
        answers.push_back({f[0], f[1], f[2], f[3] == "-" ? 0.0 : std::stod(f[3]), f[4] == "yes"});
    }
    return answers;
}

// file -> (kind + name -> value, dual)
using DualTable = std::map<std::string, std::map<std::string, std::pair<double, double>>>;

DualTable Duals() {
    DualTable table;
    std::ifstream in(kFolder + "/duals.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = Fields(line);
        if (f.size() < 5) continue;
        table[f[0]][f[1] + " " + f[2]] = {std::stod(f[3]), std::stod(f[4])};
    }
    return table;
}

const char* Expected(model::SolveStatus s) {
    return s == model::SolveStatus::kOptimal      ? "optimal"
           : s == model::SolveStatus::kInfeasible ? "infeasible"
           : s == model::SolveStatus::kUnbounded  ? "unbounded"
                                                  : model::statusName(s);
}

bool Near(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

class Differential : public ::testing::TestWithParam<model::SimplexEngine> {};

TEST_P(Differential, VerdictsAndOptimaMatchThePeers) {
    const std::vector<Answer> answers = Answers();
    const DualTable duals = Duals();
    ASSERT_GE(answers.size(), 60u) << "fixtures missing in " << kFolder;
    int compared_duals = 0;
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.file);
        model::Model m;
        model::MpsDetails details;
        std::string error;
        ASSERT_TRUE(model::readMpsFile(kFolder + "/" + a.file, m, error, details)) << error;
        EXPECT_EQ(a.sense == "max", m.sense == model::Sense::kMaximize);
        model::SolveOptions options;
        options.simplex.iteration_limit = 1000000;  // a run gone astray fails, not hangs
        options.engine = GetParam();
        model::ModelSolution s = model::solveModel(m, options);
        ASSERT_STREQ(Expected(s.result.status), a.status.c_str()) << s.result.message;
        if (a.status != "optimal") continue;
        EXPECT_TRUE(Near(s.result.objective, a.objective, 1e-8))
            << s.result.objective << " against " << a.objective;
        EXPECT_LT(s.residuals.primal(), 1e-9);
        EXPECT_LT(s.residuals.dual(), 1e-9);
        if (!a.duals) continue;
        auto table = duals.find(a.file);
        ASSERT_NE(table, duals.end());
        for (int j = 0; j < m.num_col; ++j) {
            auto peer = table->second.find("col " + m.col_names[j]);
            ASSERT_NE(peer, table->second.end()) << m.col_names[j];
            EXPECT_TRUE(Near(s.result.col_value[j], peer->second.first, 1e-7))
                << m.col_names[j] << " value " << s.result.col_value[j];
            EXPECT_TRUE(Near(s.result.col_dual[j], peer->second.second, 1e-7))
                << m.col_names[j] << " reduced cost " << s.result.col_dual[j];
        }
        for (int i = 0; i < m.num_row; ++i) {
            auto peer = table->second.find("row " + m.row_names[i]);
            ASSERT_NE(peer, table->second.end()) << m.row_names[i];
            EXPECT_TRUE(Near(s.result.row_activity[i], peer->second.first, 1e-7))
                << m.row_names[i] << " activity " << s.result.row_activity[i];
            EXPECT_TRUE(Near(s.result.row_dual[i], peer->second.second, 1e-7))
                << m.row_names[i] << " dual " << s.result.row_dual[i];
        }
        ++compared_duals;
    }
    EXPECT_GT(compared_duals, 20);
}

INSTANTIATE_TEST_SUITE_P(Engines, Differential,
                         ::testing::Values(model::SimplexEngine::kPrimal,
                                           model::SimplexEngine::kDual),
                         [](const ::testing::TestParamInfo<model::SimplexEngine>& engine) {
                             return engine.param == model::SimplexEngine::kDual ? "Dual" : "Primal";
                         });

}  // namespace
