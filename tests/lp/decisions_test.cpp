// The guards the iteration adds to the plain method, each on a problem where the plain rule
// goes wrong.
#include <gtest/gtest.h>

#include <sstream>

#include "host/cp866.h"
#include "literal_simplex.h"
#include "lp/problem_reader.h"
#include "lp/results_file.h"
#include "lp/simplex.h"
#include "lp_fixture.h"
#include "support/show.h"

using namespace lp;

namespace {

class DecisionsTest : public LpTest {
  protected:
    std::string results_path;
    DecisionsTest() {
        results_path = (dir / "TABULON.RES").string();
        OutFile = results_path.c_str();
    }
    ~DecisionsTest() override { OutFile = "TABULON.RES"; }

    std::string Solve(const std::string& problem) {
        EXPECT_EQ(LoadInputData(WriteFile("P.DAT", problem).c_str()), 1);
        EXPECT_EQ(MSimplex(), 1);
        std::string text = ReadFile(results_path), lf;
        for (char c : text)
            if (c != '\r') lf += c;
        return show(lf);
    }
    static int Blocks(const std::string& results) {
        int count = 0;
        for (std::size_t p = results.find("Итерация N"); p != std::string::npos;
             p = results.find("Итерация N", p + 1))
            ++count;
        return count;
    }
    static std::string LastObjective(const std::string& results) {
        std::size_t p = results.rfind("Значение целевой функции: ");
        return results.substr(p, results.find('\n', p) - p);
    }
};

TEST_F(DecisionsTest, UnitColumnsOutOfRowOrderStartFromTheRightBasis) {
    // The example with its slack columns swapped: the 1 of column 3 stands in row 2.
    std::string r = Solve("N=4\nM=2\nF = -1 -2 0 0\nLIMITS\n1 1 0 1 = 4\n1 -1 1 0 = 1\n");
    EXPECT_NE(r.find("Итерация N0\nЗначения базисных переменных:\nX4 = 4\nX3 = 1\n"),
              std::string::npos)
        << r;
    EXPECT_EQ(LastObjective(r), "Значение целевой функции: -8.000 ");
    EXPECT_EQ(LastVerdict, SimplexVerdict::Optimal);
}

TEST_F(DecisionsTest, ALaterUnitColumnForAFilledRowIsSkipped) {
    std::string r = Solve("N=3\nM=1\nF = 0 -1 5\nLIMITS\n1 1 1 = 2\n");
    EXPECT_NE(r.find("Итерация N0\nЗначения базисных переменных:\nX1 = 2\n"), std::string::npos);
}

TEST_F(DecisionsTest, ARoundingResidueIsNeverThePivot) {
    // x2 = 10 x1 in exact arithmetic, so once x1 is basic the transformed column of x2 holds
    // a rounding residue of 1.1e-16 where the exact value is 0. The exact "> 0" test takes it
    // as the pivot: a fourth block, eta entries near 1e16. Refused, three blocks reach -5.
    std::string r =
        Solve("N=5\nM=2\nF = -0.5 -2 0 0 0\nLIMITS\n0.3 3 0.2 1 0 = 3\n0.1 1 0 0 1 = 1\n");
    EXPECT_EQ(Blocks(r), 3) << r;
    EXPECT_EQ(LastObjective(r), "Значение целевой функции: -5.000 ");
    EXPECT_EQ(r.find("e+1"), std::string::npos);
}

TEST_F(DecisionsTest, ABasicColumnWithAResidueReducedCostDoesNotReEnter) {
    // Once x1 is basic its reduced cost computes as -1e5 - (-1e5 * (1/3)) * 3 = -1.5e-11.
    std::string r = Solve("N=2\nM=1\nF = -100000 0\nLIMITS\n3 1 = 1\n");
    EXPECT_EQ(Blocks(r), 2) << r;
    EXPECT_EQ(LastVerdict, SimplexVerdict::Optimal);
}

TEST_F(DecisionsTest, NoRowInTheRatioTestIsUnbounded) {
    std::string r = Solve("N=2\nM=1\nF = -1 0\nLIMITS\n2 1 = 1E102\n");
    EXPECT_EQ(LastVerdict, SimplexVerdict::Unbounded);
    EXPECT_NE(r.find("\n\nОптимум неограничен...!\n"), std::string::npos);
}

struct CyclingCase {
    const char* name;
    const char* problem;
    const char* optimum;
};

// Beale's example and the Marshall-Suurballe example, slack columns first.
const CyclingCase kCycling[] = {
    {"Beale",
     "N=7\nM=3\nF = 0 0 0 -0.75 20 -0.5 6\nLIMITS\n"
     "1 0 0 0.25 -8 -1 9 = 0\n0 1 0 0.5 -12 -0.5 3 = 0\n0 0 1 0 0 1 0 = 1\n",
     "Значение целевой функции: -1.250 "},
    {"Marshall-Suurballe",
     "N=7\nM=3\nF = 0 0 0 -2 -3 1 12\nLIMITS\n"
     "1 0 0 -2 -9 1 9 = 0\n0 1 0 0.3333333333333333 1 -0.3333333333333333 -2 = 0\n"
     "0 0 1 2 3 -1 -12 = 2\n",
     nullptr},
};

TEST_F(DecisionsTest, ProblemsOnWhichThePlainRuleCyclesReachTheirOptimum) {
    for (const CyclingCase& c : kCycling) {
        ASSERT_EQ(LoadInputData(WriteFile("P.DAT", c.problem).c_str()), 1) << c.name;
        std::ostringstream plain;
        EXPECT_EQ(LiteralSolve(plain, false, 500), LiteralVerdict::Stopped) << c.name;
        std::string r = Solve(c.problem);
        EXPECT_EQ(LastVerdict, SimplexVerdict::Optimal) << c.name;
        if (c.optimum) {
            EXPECT_EQ(LastObjective(r), c.optimum) << c.name;
        }
        EXPECT_LT(Blocks(r), 40) << c.name;
    }
}

// Huge coefficients make rounding undo the guarantees the smallest-index rule rests on. In
// the first problem that rule itself goes round two bases; in the second the objective goes
// down and up again, so a strict decrease comes in every round.
struct RoundingCycle {
    const char* name;
    const char* problem;
    const char* stop;  // the line of the message that says where the run stopped
};

const RoundingCycle kRoundingCycles[] = {
    {"smallest-index rule cycles",
     "N=7\nM=2\nF = -1 0 0 0 -1 0 0\nLIMITS\n"
     "1 0 0 -88888888888888888 -88888888888888888 1 0 = 0\n1 0 0 -1 0 0 1 = 0\n",
     "Решение прервано на итерации 6."},
    {"objective goes down and up",
     "N=8\nM=3\nF = -88888888888888888888888888888888888 0 0 0 0 0 0 0\nLIMITS\n"
     "1 0 0 -1 88888888 1 0 0 = 0\n0 0 0 0 0 0 1 0 = 1\n1E30 0 0 0 -1 0 0 1 = 5\n",
     "Решение прервано на итерации 6."},
};

TEST_F(DecisionsTest, ARunThatRoundingKeepsCyclingStops) {
    for (const RoundingCycle& c : kRoundingCycles) {
        ASSERT_EQ(LoadInputData(WriteFile("P.DAT", c.problem).c_str()), 1) << c.name;
        std::ostringstream out;
        EXPECT_EQ(RunSimplex(out, 100000), SimplexVerdict::Cycling) << c.name;
        EXPECT_LT(Blocks(show(out.str())), 20) << c.name;

        Messages::list().clear();
        EXPECT_EQ(MSimplex(), 0) << c.name;
        ASSERT_EQ(messages().size(), 1u) << c.name;
        std::string message = show(messages()[0]);
        EXPECT_NE(message.find("Симплекс-метод зациклился"), std::string::npos) << message;
        EXPECT_NE(message.find(c.stop), std::string::npos) << message;
        // What the run wrote stays; no verdict follows the last block.
        std::string r = show(ReadFile(results_path));
        EXPECT_NE(r.find("Итерация N6"), std::string::npos) << c.name;
        EXPECT_EQ(r.find("Данное решение"), std::string::npos) << c.name;
        EXPECT_EQ(r.find("Оптимум неограничен"), std::string::npos) << c.name;
    }
}

}  // namespace
