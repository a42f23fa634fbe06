// tabulon-solve on LP files: chosen by the name or by --lp, solved on the model path as the
// same model in MPS, and its reader's messages with the file and the line.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "solve_run.h"

namespace {

using solve_run::Outcome;
using solve_run::ReadAll;

// min -x - y - 10 with x + y <= 4, y <= 2 (a row), x <= 3, y free: -14 at x = 2 or 3.
const char* const kLp =
    "\\ SMALL\n"
    "Minimize\n"
    " COST: - X - Y - 10\n"
    "Subject To\n"
    " CAP: X + Y <= 4\n"
    " YCAP: Y <= 2\n"
    "Bounds\n"
    " X <= 3\n"
    " Y free\n"
    "End\n";

const char* const kMps =
    "NAME SMALL\nROWS\n N COST\n L CAP\n L YCAP\nCOLUMNS\n X COST -1 CAP 1\n"
    " Y COST -1 CAP 1\n Y YCAP 1\nRHS\n RHS CAP 4 YCAP 2\n RHS COST 10\nBOUNDS\n UP B X 3\n"
    " FR B Y\nENDATA\n";

class TabulonSolveLp : public solve_run::ScratchFolderTest {
  protected:
    TabulonSolveLp() : ScratchFolderTest("tabulon-solve-lp-") {}
};

// The report without its time, which differs from run to run.
std::string Untimed(const std::string& report) {
    return report.substr(0, report.find("Time: "));
}

TEST_F(TabulonSolveLp, AnLpFileSolvesAsItsMpsTwin) {
    Write("small.lp", kLp);
    Write("small.mps", kMps);
    Write("small.txt", kLp);
    gzFile gz = gzopen((dir / "small.lp.gz").c_str(), "wb");
    gzputs(gz, kLp);
    gzclose(gz);
    const Outcome mps = Solve("small.mps --solution mps.sol");
    ASSERT_EQ(mps.status, 0) << mps.out << mps.err;
    const std::string expected = "Model: small" + Untimed(mps.out).substr(12);
    EXPECT_EQ(Untimed(mps.out).substr(0, 12), "Model: SMALL");
    EXPECT_NE(mps.out.find("Objective: -14\n"), std::string::npos) << mps.out;
    struct Case {
        std::string args, input;
    } cases[] = {
        {"small.lp --solution lp.sol", "/dev/null"},
        {"small.lp.gz --solution lp.sol", "/dev/null"},
        {"--lp small.txt --solution lp.sol", "/dev/null"},
        {"--lp - --solution lp.sol", (dir / "small.lp").string()},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir / "lp.sol");
        const Outcome lp = Solve(c.args, {.input = c.input});
        EXPECT_EQ(lp.status, 0) << c.args << "\n" << lp.out << lp.err;
        EXPECT_EQ(lp.err, "") << c.args;
        // The model takes the name of its file (standard input has none).
        std::string report = Untimed(lp.out);
        if (c.args.rfind("--lp -", 0) == 0) {
            EXPECT_EQ(report.substr(0, 15), "Model: <stdin> ") << report;
            report = "Model: small" + report.substr(14);
        } else if (c.args.rfind("--lp small.txt", 0) == 0) {
            report = "Model: small" + report.substr(16);
        }
        EXPECT_EQ(report, expected) << c.args;
        EXPECT_EQ(ReadAll(dir / "lp.sol"), ReadAll(dir / "mps.sol")) << c.args;
    }
}

TEST_F(TabulonSolveLp, ReaderMessagesNameTheFileAndTheLine) {
    Write("bad.lp", "Minimize\n x\nSubject To\n c1: x + y\n 4\nEnd\n");
    Write("int.lp", "Maximize\n x\nSubject To\n x <= 4\nGenerals\n x\nEnd\n");
    Write("cross.lp", "Minimize\n x\nBounds\n x <= -1\nEnd\n");
    Write("plain.mps", kMps);
    // Integrality by a marker in MPS, by bound type BV (which also gives [0, 1]).
    Write("int.mps",
          "NAME INT\nROWS\n N COST\n L CAP\nCOLUMNS\n M1 'MARKER' 'INTORG'\n"
          " X COST -1 CAP 1\n M2 'MARKER' 'INTEND'\n Y COST -1 CAP 1\nRHS\n RHS CAP 4.5\n"
          "BOUNDS\n UP B X 2.5\n BV B Y\nENDATA\n");
    struct Case {
        std::string args;
        int status;
        std::string out, err;
    } cases[] = {
        {"bad.lp", 1, "",
         "tabulon-solve: bad.lp: line 5: expected a constraint operator after 'x + y', found "
         "'4'\n"},
        // One rule for integer columns in both formats: refused, or relaxed when asked.
        {"int.lp", 1, "",
         "tabulon-solve: int.lp: line 6: integer columns are not supported: 'x' is declared "
         "in 'Generals' (--relax solves the LP relaxation)\n"},
        {"int.mps", 1, "",
         "tabulon-solve: int.mps: line 7: integer columns are not supported: 'X' is in an "
         "integer block (--relax solves the LP relaxation)\n"},
        {"--relax int.lp", 0, "Objective: 4\n",
         "tabulon-solve: int.lp: warning: integer columns are solved as continuous (the LP "
         "relaxation)\n"},
        {"--relax int.mps", 0, "Objective: -3.5\n",
         "tabulon-solve: int.mps: warning: integer columns are solved as continuous (the LP "
         "relaxation)\n"},
        // An MPS file given as an LP file is read as one.
        {"--lp plain.mps", 1, "",
         "tabulon-solve: plain.mps: line 1: expected Minimize or Maximize to begin the model, "
         "found 'NAME'\n"},
        {"--lp missing.lp", 1, "", "tabulon-solve: missing.lp: cannot open missing.lp\n"},
        {"--lp bad.lp --mps plain.mps", 1, "",
         "tabulon-solve: only one problem file\nTry 'tabulon-solve --help' for more.\n"},
        // A warning, and the run goes on to say the model has no feasible point.
        {"cross.lp", 3, "Status: infeasible",
         "tabulon-solve: cross.lp: warning: column 'x' has its lower side above its upper "
         "side: the model has no feasible point\n"},
    };
    for (const Case& c : cases) {
        const Outcome r = Solve(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << "\n" << r.out;
        if (c.out.empty()) {
            EXPECT_EQ(r.out, "") << c.args;
        }
        EXPECT_EQ(r.err, c.err) << c.args;
    }
}

}  // namespace
