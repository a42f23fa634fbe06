// The netlib problems read by the MPS reader and solved as tabulon-solve solves them
// (scaling, bounded primal simplex, unscaled report): each optimum matches optima.tsv to 1e-8
// relative, and the largest primal and dual residuals and complementarity violation of the
// final point, in the unscaled model, are below 1e-9 relative. The quick list runs in CTest;
// the problems that take seconds each run when TABULON_NETLIB_SLOW is set. The canonical-form
// route (--engine pfi) keeps its own quick list, to 1e-6.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "model/mps_reader.h"
#include "model/solve_model.h"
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

std::string PathOf(const std::string& folder, const char* name) {
    return folder + "/" + name + ".mps.gz";
}

void ExpectTheKnownOptimum(const char* name) {
    const std::string folder = NetlibFolder();
    const std::string path = PathOf(folder, name);
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "no " << path;
    auto optima = Optima(folder);
    ASSERT_TRUE(optima.count(name)) << "optima.tsv has no " << name;
    model::Model model;
    model::MpsDetails details;
    std::string error;
    ASSERT_TRUE(model::readMpsFile(path, model, error, details)) << error;
    model::SolveOptions options;
    options.simplex.time_limit = 600;  // a run gone astray fails, not hangs
    model::ModelSolution s = model::solveModel(model, options);
    ASSERT_EQ(s.result.status, model::SolveStatus::kOptimal) << s.result.message;
    double objective = s.result.objective - model.offset;  // as the table gives it
    double expected = optima[name];
    EXPECT_LE(std::fabs(objective - expected), 1e-8 * std::max(1.0, std::fabs(expected)))
        << "objective " << objective << ", expected " << expected;
    EXPECT_LT(s.residuals.primal(), 1e-9);
    EXPECT_LT(s.residuals.dual(), 1e-9);
    EXPECT_LT(s.residuals.complementarity, 1e-9);
}

class Netlib : public ::testing::TestWithParam<const char*> {};

TEST_P(Netlib, OptimumAndResidualsOfTheFinalPoint) {
    ExpectTheKnownOptimum(GetParam());
}

// Every problem that solves in well under two seconds here.
INSTANTIATE_TEST_SUITE_P(
    Quick, Netlib,
    ::testing::Values("25fv47", "80bau3b", "adlittle", "afiro", "agg", "agg2", "agg3", "bandm",
                      "beaconfd", "blend", "bnl1", "bnl2", "boeing1", "boeing2", "bore3d", "brandy",
                      "capri", "cycle", "czprob", "degen2", "degen3", "e226", "etamacro",
                      "fffff800", "finnis", "fit1d", "fit1p", "forplan", "ganges", "gfrd-pnc",
                      "greenbea", "greenbeb", "grow15", "grow22", "grow7", "israel", "kb2", "lotfi",
                      "maros", "maros-r7", "modszk1", "nesm", "perold", "pilot4", "pilotnov",
                      "recipe", "sc105", "sc205", "sc50a", "sc50b", "scagr25", "scagr7", "scfxm1",
                      "scfxm2", "scfxm3", "scorpion", "scrs8", "scsd1", "scsd6", "scsd8", "sctap1",
                      "sctap2", "sctap3", "seba", "share1b", "share2b", "shell", "ship04l",
                      "ship04s", "ship08l", "ship08s", "ship12l", "ship12s", "sierra", "stair",
                      "standata", "standgub", "standmps", "stocfor1", "stocfor2", "tuff", "vtpbase",
                      "wood1p", "woodw"));

// The problems that take seconds each (dfl001 about half a minute), with TABULON_NETLIB_SLOW
// set.
class NetlibSlow : public ::testing::TestWithParam<const char*> {};

TEST_P(NetlibSlow, OptimumAndResidualsOfTheFinalPoint) {
    if (!std::getenv("TABULON_NETLIB_SLOW")) GTEST_SKIP() << "TABULON_NETLIB_SLOW not set";
    ExpectTheKnownOptimum(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Slow, NetlibSlow,
                         ::testing::Values("d2q06c", "d6cube", "fit2d", "fit2p", "pilot", "pilot87",
                                           "dfl001"));

// The canonical-form route on the problems it solves in well under a second each.
class NetlibPfi : public ::testing::TestWithParam<const char*> {};

TEST_P(NetlibPfi, ObjectiveMatchesTheKnownOptimum) {
    const std::string folder = NetlibFolder();
    const std::string path = PathOf(folder, GetParam());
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

INSTANTIATE_TEST_SUITE_P(
    Quick, NetlibPfi,
    ::testing::Values("adlittle", "afiro", "agg", "agg2", "agg3", "bandm", "beaconfd", "blend",
                      "boeing1", "boeing2", "bore3d", "brandy", "capri", "e226", "etamacro",
                      "fffff800", "finnis", "forplan", "gfrd-pnc", "grow15", "grow22", "grow7",
                      "israel", "kb2", "lotfi", "recipe", "sc105", "sc205", "sc50a", "sc50b",
                      "scagr25", "scagr7", "scfxm1", "scfxm2", "scorpion", "scrs8", "sctap1",
                      "seba", "share1b", "share2b", "shell", "ship04l", "ship04s", "ship08l",
                      "ship08s", "ship12s", "sierra", "stair", "standata", "standgub", "standmps",
                      "stocfor1", "vtpbase", "scsd6"));

}  // namespace
