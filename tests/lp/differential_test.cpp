// The program's iteration against the literal one, byte for byte on the results file, over
// random small problems: degenerate right-hand sides, tied costs and ratios, unbounded
// columns, unit columns out of row order or repeated, rows without a unit column, fractions
// that leave rounding residues, negative zeros.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "host/cp866.h"
#include "literal_simplex.h"
#include "lp/dos_text_file.h"
#include "lp/results_file.h"
#include "lp_fixture.h"

using namespace lp;

namespace {

struct Generator {
    std::mt19937_64 rng;
    explicit Generator(std::uint64_t seed) : rng(seed) {}
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool Chance(int percent) { return Int(1, 100) <= percent; }

    double Coefficient() {
        static const double fractions[] = {0.1, 0.2, 0.3, 1.0 / 3, 2.0 / 3, 0.7, 1.5, 2.5};
        if (Chance(45)) return Chance(3) ? -0.0 : 0.0;
        if (Chance(25)) return (Chance(50) ? -1 : 1) * fractions[Int(0, 7)];
        return Int(-3, 4);
    }

    // A canonical problem written straight into the problem data.
    void Problem() {
        m = Int(1, 7);
        n = m + Int(0, 9);
        A.SetSize(m, n);
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j) A[i][j] = Coefficient();
        // Unit columns at random places, in any row order; sometimes a row goes without.
        std::vector<int> columns(n);
        for (int j = 0; j < n; ++j) columns[j] = j;
        std::shuffle(columns.begin(), columns.end(), rng);
        bool drop_a_row = Chance(4);
        for (int i = 0; i < m; ++i) {
            if (drop_a_row && i == m - 1) break;
            int j = columns[i];
            for (int l = 0; l < m; ++l) A[l][j] = l == i ? 1.0 : 0.0;
        }
        if (Chance(10) && n > m) {  // a second unit column for some row
            int i = Int(0, m - 1), j = columns[m];
            for (int l = 0; l < m; ++l) A[l][j] = l == i ? 1.0 : 0.0;
        }
        UnLoadData();
        B = new double[m];
        C = new double[n];
        B_length = m;
        C_length = n;
        for (int i = 0; i < m; ++i)
            B[i] = Chance(35) ? (Chance(10) ? -0.0 : 0.0) : Int(1, 6) * (Chance(20) ? 0.1 : 1.0);
        for (int j = 0; j < n; ++j) C[j] = Chance(20) ? 0.0 : Int(-4, 3) * (Chance(15) ? 0.3 : 1.0);
    }
};

using DifferentialTest = LpTest;

// The literal iteration allocates a matrix per priced column, which the sanitizers make very
// slow: their pass runs a smaller share of the same sequence of problems.
#ifdef __SANITIZE_ADDRESS__
constexpr int kProblems = 300;
#else
constexpr int kProblems = 2000;
#endif

TEST_F(DifferentialTest, ProgramAndLiteralIterationWriteTheSameResultsFile) {
    std::string program_path = (dir / "PROGRAM.RES").string();
    std::string literal_path = (dir / "LITERAL.RES").string();
    OutFile = program_path.c_str();
    Generator gen(20261222);
    int verdicts[4] = {0, 0, 0, 0};
    long long iterations = 0;
    for (int problem = 0; problem < kProblems; ++problem) {
        gen.Problem();
        std::int16_t result = MSimplex();
        DosTextFile literal;
        literal.open(literal_path.c_str());
        LiteralVerdict verdict = LiteralSolve(literal);
        literal.close();
        ++verdicts[int(verdict)];
        std::string a = ReadFile(program_path), b = ReadFile(literal_path);
        ASSERT_EQ(a, b) << "problem " << problem;
        ASSERT_EQ(result, verdict == LiteralVerdict::NoBasis ? 0 : 1) << "problem " << problem;
        for (std::size_t p = a.find("\r\nИтерация N"_cp866); p != std::string::npos;
             p = a.find("\r\nИтерация N"_cp866, p + 1))
            ++iterations;
    }
    OutFile = "TABULON.RES";
    // The mix is worth its name: each verdict occurs often.
    EXPECT_GT(verdicts[int(LiteralVerdict::Optimal)], kProblems * 15 / 100);
    EXPECT_GT(verdicts[int(LiteralVerdict::Unbounded)], kProblems * 15 / 100);
    EXPECT_GT(verdicts[int(LiteralVerdict::NoBasis)], kProblems / 100);
    EXPECT_GT(iterations, kProblems * 3 / 2);
}

}  // namespace
