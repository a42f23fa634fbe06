// tabulon-solve on models: the report of each status with its exit code, the solution file
// with row activities, duals and statuses, limits, Ctrl+C, and failures that must not pass
// for success (a truncated gzip file, a solution file or standard output that cannot be
// written).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "solve_run.h"

namespace {

using solve_run::Outcome;
using solve_run::ReadAll;

class MpsRun : public solve_run::ScratchFolderTest {
  protected:
    MpsRun() : ScratchFolderTest("mps-run-") {}
};

// min -x - y + 10 with x + y <= 4, y <= 2 (a row), x <= 3 (a bound), y free:
// x = 3 at its bound, y = 1 basic; CAP at its upper side with dual -1 (one of the optima,
// the one the primal reaches without presolve).
const char* const kModel =
    "NAME SMALL\nROWS\n N COST\n L CAP\n L YCAP\nCOLUMNS\n X COST -1 CAP 1\n"
    " Y COST -1 CAP 1\n Y YCAP 1\nRHS\n RHS CAP 4 YCAP 2\n RHS COST -10\nBOUNDS\n UP B X 3\n"
    " FR B Y\nENDATA\n";

TEST_F(MpsRun, TheReportAndTheSolutionFileOfAnOptimum) {
    std::ofstream(dir / "small.mps") << kModel;
    Outcome r = Solve("small.mps --primal --no-presolve --solution sol.txt");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("Time: ")),
              "Model: SMALL (2 rows, 2 columns, 3 nonzeros)\n"
              "Status: optimal\n"
              "Objective: 6\n"
              "Objective constant: 10\n"
              "Primal residual: 0\n"
              "Dual residual: 0\n"
              "Complementarity: 0\n"
              "Iterations: phase 1 0, phase 2 2\n");
    EXPECT_EQ(ReadAll(dir / "sol.txt"),
              "X 3 0 upper\nY 1 0 basic\nrows\nCAP 4 -1 upper\nYCAP 1 0 basic\n");
    EXPECT_EQ(r.err, "");
}

// With presolve YCAP is a bound of y, x and y (alike in CAP, same cost) one column that CAP
// bounds: nothing is left. The report says what was removed and what each stage took, and
// the solution file still has every row and column.
TEST_F(MpsRun, ThePresolvedReport) {
    std::ofstream(dir / "small.mps") << kModel;
    Outcome r = Solve("small.mps --solution sol.txt");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find("Iterations: ")),
              "Model: SMALL (2 rows, 2 columns, 3 nonzeros)\n"
              "Status: optimal\n"
              "Objective: 6\n"
              "Objective constant: 10\n"
              "Primal residual: 0\n"
              "Dual residual: 0\n"
              "Complementarity: 0\n");
    EXPECT_NE(r.out.find("\nPresolve: 2 rows, 2 columns, 3 nonzeros removed\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find(" s (presolve "), std::string::npos) << r.out;
    const std::string solution = ReadAll(dir / "sol.txt");
    EXPECT_NE(solution.find("\nCAP 4 -1 upper\n"), std::string::npos) << solution;
    EXPECT_NE(solution.find("\nYCAP "), std::string::npos) << solution;
    EXPECT_EQ(r.err, "");
}

TEST_F(MpsRun, EachStatusHasItsExitCode) {
    std::ofstream(dir / "small.mps") << kModel;
    std::ofstream(dir / "unb.mps") << "NAME U\nROWS\n N C\n G R\nCOLUMNS\n X C -1 R 1\n"
                                      "RHS\n RHS R 1\nENDATA\n";
    std::ofstream(dir / "inf.mps") << "NAME I\nROWS\n N C\n G R\nCOLUMNS\n X C 1 R 1\n"
                                      "RHS\n RHS R 5\nBOUNDS\n UP B X 2\nENDATA\n";
    struct Case {
        std::string args;
        int status;
        std::string line;
    } cases[] = {
        {"small.mps", 0, "Status: optimal\n"},
        {"unb.mps", 2, "Status: unbounded\n"},
        {"inf.mps", 3, "Status: infeasible\n"},
        {"small.mps --no-presolve --iteration-limit 1 --solution sol.txt", 5,
         "Status: iteration limit\nObjective at the point reached (not optimal): "},
        {"small.mps --time-limit 0", 4, "Status: time limit\n"},
        // the limit is met in presolve, which says it did not finish
        {"small.mps --time-limit 0", 4, "Presolve: stopped before its end; "},
        {"small.mps --engine pfi", 0, "Status: optimal\n"},
        {"inf.mps --engine pfi", 3, "Status: infeasible\n"},
        {"small.mps --engine pfi --iteration-limit 1", 5, "Status: iteration limit\n"},
    };
    for (const Case& c : cases) {
        Outcome r = Solve(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << c.args << "\n" << r.out;
    }
    // Without a point there is no solution file, and the run says so.
    Outcome none = Solve("inf.mps --solution none.txt");
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(none.err,
              "tabulon-solve: none.txt not written: the run ended infeasible, without a point\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "none.txt"));
    // The point a limit stopped at is written, one line per column and per row.
    std::string solution = ReadAll(dir / "sol.txt");
    EXPECT_EQ(solution.substr(0, 2), "X ");
    EXPECT_NE(solution.find("\nrows\nCAP "), std::string::npos) << solution;
}

TEST_F(MpsRun, FailuresAreNeverReportedAsSuccess) {
    std::ofstream(dir / "small.mps") << kModel;
    // The first 450 bytes of a compressed model.
    std::string text = "NAME          LONG\nROWS\n N  COST\n";
    for (int i = 0; i < 300; ++i) text += " L  R" + std::to_string(i) + "\n";
    text += "COLUMNS\n";
    for (int i = 0; i < 300; ++i)
        text += "    X" + std::to_string(i) + "  COST  1  R" + std::to_string(i) + "  1\n";
    text += "ENDATA\n";
    std::ofstream(dir / "long.mps") << text;
    ASSERT_EQ(std::system(("gzip -9 '" + (dir / "long.mps").string() + "'").c_str()), 0);
    std::filesystem::resize_file(dir / "long.mps.gz", 450);
    struct Case {
        std::string args, out, err;
    } cases[] = {
        {"long.mps.gz", "out.txt",
         "tabulon-solve: long.mps.gz: cannot read long.mps.gz: the compressed data is truncated "
         "or damaged\n"},
        {"small.mps --solution /dev/full", "out.txt",
         "tabulon-solve: cannot write /dev/full: No space left on device\n"},
        {"small.mps", "/dev/full", "tabulon-solve: cannot write the report to standard output\n"},
    };
    for (const Case& c : cases) {
        Outcome r = Solve(c.args, {.stdout_to = c.out});
        EXPECT_EQ(r.status, 1) << c.args << "\n" << r.out;
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}

// A random sparse model large enough that its run is still going when Ctrl+C comes.
std::string LargeModel(int m, int n) {
    std::mt19937_64 rng(11);
    std::uniform_int_distribution<int> row(0, m - 1);
    std::uniform_real_distribution<double> value(1.0, 9.0);
    std::string s = "NAME BIG\nROWS\n N C\n";
    for (int i = 0; i < m; ++i) s += " L R" + std::to_string(i) + "\n";
    s += "COLUMNS\n";
    for (int j = 0; j < n; ++j) {
        s += " X" + std::to_string(j) + " C -" + std::to_string(value(rng)) + "\n";
        for (int k = 0; k < 6; ++k)
            s += " X" + std::to_string(j) + " R" + std::to_string(row(rng)) + " " +
                 std::to_string(value(rng)) + "\n";
    }
    s += "RHS\n";
    for (int i = 0; i < m; ++i) s += " RHS R" + std::to_string(i) + " 100\n";
    return s + "ENDATA\n";
}

TEST_F(MpsRun, CtrlCEndsTheRunWithItsStatusAndExitCode) {
    std::ofstream(dir / "big.mps") << LargeModel(3000, 6000);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::filesystem::current_path(dir);
        std::freopen("out.txt", "w", stdout);
        std::freopen("err.txt", "w", stderr);
        // without presolve, so that the signal surely finds the simplex method running
        ::execl(TABULON_SOLVE, TABULON_SOLVE, "big.mps", "--time-limit", "60", "--no-presolve",
                static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    // Once the sizes are printed, the model has been read and Ctrl+C is caught.
    for (int k = 0; k < 300 && ReadAll(dir / "out.txt").find("Model: ") == std::string::npos; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(child, SIGINT);
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
    EXPECT_EQ(WEXITSTATUS(raw), 6);
    std::string out = ReadAll(dir / "out.txt");
    EXPECT_NE(out.find("Status: interrupted\nObjective at the point reached (not optimal): "),
              std::string::npos)
        << out;
}

}  // namespace
