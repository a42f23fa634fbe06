// tabulon-solve run as a program on the example problems: results file, standard output,
// standard error and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Outcome {
    int status;
    std::string out, err;
};

std::string ReadAll(const std::filesystem::path& p) {
    std::string text;
    if (FILE* f = std::fopen(p.c_str(), "rb")) {
        char buf[4096];
        std::size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
        std::fclose(f);
    }
    return text;
}

class TabulonSolve : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    TabulonSolve() {
        dir = std::filesystem::temp_directory_path() /
              ("tabulon-solve-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~TabulonSolve() override { std::filesystem::remove_all(dir); }

    // Runs the program in the scratch folder with standard input closed.
    Outcome Solve(const std::string& args) {
        std::string command = "cd '" + dir.string() + "' && '" TABULON_SOLVE "' " + args +
                              " >out.txt 2>err.txt </dev/null";
        int raw = std::system(command.c_str());
        return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir / "out.txt"),
                       ReadAll(dir / "err.txt")};
    }
    static std::string Example(const char* name) {
        return std::string("'") + TABULON_EXAMPLES + "/" + name + "'";
    }
};

TEST_F(TabulonSolve, OptimalExampleWritesTheResultsFileAndItsLastBlock) {
    Outcome r = Solve(Example("EXAMPLE.DAT"));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Данное решение является оптимальным!\n"
              "Итерация N1\nЗначения базисных переменных:\nX2 = 4\nX4 = 5\n"
              "Значение целевой функции: -8.000 \n\n");
    EXPECT_EQ(r.err, "");
    std::string results = ReadAll(dir / "TABULON.RES");
    EXPECT_EQ(results.substr(results.size() - 42),
              std::string("\r\n\r\n") +
                  "\x84\xA0\xAD\xAD\xAE\xA5 \xE0\xA5\xE8\xA5\xAD\xA8\xA5 "
                  "\xEF\xA2\xAB\xEF\xA5\xE2\xE1\xEF "
                  "\xAE\xAF\xE2\xA8\xAC\xA0\xAB\xEC\xAD\xEB\xAC!\r\n");
}

TEST_F(TabulonSolve, UnboundedExitsWithTwoAndOutputNamesTheFile) {
    Outcome r = Solve(Example("UNBOUND.DAT") + " --output OTHER.RES");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), "Оптимум неограничен...!");
    EXPECT_TRUE(std::filesystem::exists(dir / "OTHER.RES"));
    EXPECT_FALSE(std::filesystem::exists(dir / "TABULON.RES"));
}

TEST_F(TabulonSolve, FailuresGoToStandardErrorWithStatusOne) {
    struct Case {
        std::string args;
        std::string err_start;
    } cases[] = {
        {Example("BADFMT.DAT"),
         std::string(TABULON_EXAMPLES) +
             "/BADFMT.DAT:8: Количество переменных в ограничении на строке2\nбольше, чем n = 3\n"},
        {Example("NOBASIS.DAT"), "\nЗадача  линейного  программирования должна быть\n"},
        {"missing.dat", "missing.dat: Ошибка открытия входного файла: missing.dat\n"},
        {"", "usage: tabulon-solve"},
        {"a b", "tabulon-solve: only one problem file"},
        {"--frobnicate x", "tabulon-solve: unknown option --frobnicate"},
    };
    for (const Case& c : cases) {
        Outcome r = Solve(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.err.substr(0, c.err_start.size()), c.err_start) << c.args;
    }
}

TEST_F(TabulonSolve, WarningsGoToStandardErrorAndTheRunGoesOn) {
    std::ofstream(dir / "SHORT.DAT") << "N=2\nM=1\nF = -1 0\nLIMITS\n1 = 1\n";
    Outcome r = Solve("SHORT.DAT");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "SHORT.DAT:5: Внимание: в ограничении заданы не все коэффициенты!\n"
              "          они принимаются нулевыми...\n\n");
}

// A small model: minimise -x - y with x + y <= 4, x <= 3 (bound), y free but y <= 2 by a row.
const char* const kModel =
    "NAME SMALL\nROWS\n N COST\n L CAP\n L YCAP\nCOLUMNS\n X COST -1 CAP 1\n"
    " Y COST -1 CAP 1\n Y YCAP 1\nRHS\n RHS CAP 4 YCAP 2\n RHS COST 10\nBOUNDS\n UP B X 3\n"
    " FR B Y\nENDATA\n";

TEST_F(TabulonSolve, MpsModelsReportStatusObjectiveAndSolution) {
    std::ofstream(dir / "small.mps") << kModel;
    Outcome r = Solve("small.mps --solution sol.txt");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Status: optimal\n"), std::string::npos) << r.out;
    // -4 from the columns, -10 from the objective row's right-hand side.
    EXPECT_NE(r.out.find("Objective: -14\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Iterations: phase 1 "), std::string::npos);
    std::string solution = ReadAll(dir / "sol.txt");
    EXPECT_EQ(solution.substr(0, 2), "X ");
    EXPECT_NE(solution.find("\nY "), std::string::npos);
    EXPECT_EQ(r.err, "");
}

TEST_F(TabulonSolve, MpsExitStatusesAndErrors) {
    std::ofstream(dir / "unb.mps") << "NAME U\nROWS\n N C\n G R\nCOLUMNS\n X C -1 R 1\n"
                                      "RHS\n RHS R 1\nENDATA\n";
    std::ofstream(dir / "inf.mps") << "NAME I\nROWS\n N C\n G R\nCOLUMNS\n X C 1 R 1\n"
                                      "RHS\n RHS R 5\nBOUNDS\n UP B X 2\nENDATA\n";
    std::ofstream(dir / "bad.mps") << "NAME B\nROWS\n N C\nCOLUMNS\n X C abc\nENDATA\n";
    struct Case {
        std::string args;
        int status;
        std::string out, err;
    } cases[] = {
        {"unb.mps --results all.res", 2, "Status: unbounded\n", ""},
        {"--mps inf.mps", 3, "Status: infeasible", ""},
        {"bad.mps", 1, "", "tabulon-solve: bad.mps: line 5: 'abc' is not a number\n"},
        {"--mps missing.mps", 1, "", "tabulon-solve: missing.mps: cannot open missing.mps\n"},
        {"--mps inf.mps --refactor x", 1, "", "tabulon-solve: --refactor needs a count"},
    };
    for (const Case& c : cases) {
        Outcome r = Solve(c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out << r.err;
        EXPECT_NE(r.out.find(c.out), std::string::npos) << c.args << "\n" << r.out;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.args;
    }
    // The results file of the unbounded run holds its iteration blocks and verdict.
    std::string results = ReadAll(dir / "all.res");
    EXPECT_NE(results.find("\r\n\r\n\x8E\xAF\xE2\xA8\xAC\xE3\xAC"), std::string::npos);
}

TEST_F(TabulonSolve, HelpPrintsTheUsage) {
    Outcome r = Solve("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 42), "usage: tabulon-solve PROBLEM [--output FIL");
}

}  // namespace
