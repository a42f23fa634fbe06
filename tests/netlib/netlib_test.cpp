// The netlib problems solved through the MPS reader, the canonical form and the two phases,
// each objective compared with optima.tsv to 1e-6 relative. The list holds the problems that
// solve in seconds; the others are measured by hand (see the notes) and kept out of CI time.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "model/mps_reader.h"
#include "pfi_solver.h"


namespace {

std::string NetlibFolder() {
    const char* env = std::getenv("TABULON_NETLIB");
    return env ? env : TABULON_NETLIB_DEFAULT;
}

// name -> optimum without the objective constant, as the netlib table gives it.
std::map<std::string, double> Optima(const std::string& folder) {
    std::map<std::string, double> optima;
    std::ifstream in(folder + "/optima.tsv");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, rows, cols, nonzeros, constant, optimum;
        std::getline(fields, name, '\t');
        std::getline(fields, rows, '\t');
        std::getline(fields, cols, '\t');
        std::getline(fields, nonzeros, '\t');
        std::getline(fields, constant, '\t');
        std::getline(fields, optimum, '\t');
        optima[name] = std::strtod(optimum.c_str(), nullptr);
    }
    return optima;
}

class Netlib : public ::testing::TestWithParam<const char*> {};

TEST_P(Netlib, ObjectiveMatchesTheKnownOptimum) {
    const std::string folder = NetlibFolder();
    const std::string path = folder + "/" + GetParam() + ".mps.gz";
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
    auto optima = Optima(folder);
    ASSERT_TRUE(optima.count(GetParam())) << "optima.tsv has no " << GetParam();
    model::Model model;
    model::MpsDetails details;
    std::string error;
    ASSERT_TRUE(model::readMpsFile(path, model, error, details)) << error;
    pfi::PfiSolution s = pfi::SolveByCanonicalForm(model, true, -1);
    ASSERT_EQ(s.run.status, pfi::LpStatus::Optimal);
    double objective = s.objective - model.offset;  // as the table gives it
    double expected = optima[GetParam()];
    EXPECT_LE(std::fabs(objective - expected), 1e-6 * std::max(1.0, std::fabs(expected)))
        << "objective " << objective << ", expected " << expected;
    EXPECT_LT(pfi::RelativeResidual(s.cf, s.y), 1e-9);
}

// The problems that solve in well under a second each (about 2 s for all of them); the
// others take from seconds to minutes and are measured by hand (see the notes).
INSTANTIATE_TEST_SUITE_P(
    Quick, Netlib,
    ::testing::Values("adlittle", "afiro", "agg", "agg2", "agg3", "bandm", "beaconfd", "blend",
                      "boeing1", "boeing2", "bore3d", "brandy", "capri", "e226", "etamacro",
                      "fffff800", "finnis", "forplan", "gfrd-pnc", "grow15", "grow22", "grow7",
                      "israel", "kb2", "lotfi", "recipe", "sc105", "sc205", "sc50a", "sc50b",
                      "scagr25", "scagr7", "scfxm1", "scfxm2", "scorpion", "scrs8", "sctap1",
                      "seba", "share1b", "share2b", "shell", "ship04l", "ship04s", "ship08l",
                      "ship08s", "ship12s", "sierra", "stair", "standata", "standgub", "standmps",
                      "stocfor1", "vtpbase", "scsd6"));

}  // namespace
