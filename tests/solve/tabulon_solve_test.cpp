// tabulon-solve run as a program on the example problems: results file, standard output,
// standard error and exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "solve_run.h"

namespace {

using solve_run::Outcome;
using solve_run::ReadAll;

class TabulonSolve : public solve_run::ScratchFolderTest {
  protected:
    TabulonSolve() : ScratchFolderTest("tabulon-solve-") {}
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

// Each pricing rule of the primal reaches the same optimum and is named in the settings; a
// bad rule, or a rule for the canonical-form route, is a bad command line.
TEST_F(TabulonSolve, PricingRulesOfThePrimal) {
    std::ofstream(dir / "small.mps") << kModel;
    const std::pair<const char*, const char*> rules[] = {{"steepest", "pricing steepest edge, "},
                                                         {"devex", "pricing devex, "},
                                                         {"dantzig", "pricing dantzig, "}};
    for (const auto& [rule, logged] : rules) {
        for (const char* engine : {"--primal", "--dual"}) {
            Outcome r =
                Solve(std::string("small.mps -v --no-presolve ") + engine + " --pricing " + rule);
            EXPECT_EQ(r.status, 0) << rule << engine << "\n" << r.err;
            EXPECT_NE(r.out.find("Objective: -14\n"), std::string::npos) << rule << "\n" << r.out;
            EXPECT_NE(r.err.find(logged), std::string::npos) << rule << "\n" << r.err;
        }
    }
    const std::pair<std::string, std::string> bad[] = {
        {"small.mps --pricing partial",
         "tabulon-solve: --pricing needs steepest, devex or dantzig"},
        {"small.mps --pricing", "tabulon-solve: --pricing needs a pricing rule"},
        {"small.mps --engine pfi --pricing devex", "tabulon-solve: --pricing applies to --primal"},
        {Example("EXAMPLE.DAT") + " --pricing devex", "tabulon-solve: --pricing applies to models"},
    };
    for (const auto& [args, line] : bad) {
        Outcome r = Solve(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_EQ(r.err.substr(0, line.size()), line) << args << "\n" << r.err;
    }
}

TEST_F(TabulonSolve, HelpPrintsTheUsage) {
    Outcome r = Solve("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 42), "usage: tabulon-solve PROBLEM [--output FIL");
}

TEST_F(TabulonSolve, VersionAndTheHelpsPromises) {
    Outcome v = Solve("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, "tabulon-solve 1.0\n");
    Outcome h = Solve("-h");
    for (const char* part :
         {"--quiet", "--verbose[=LEVEL]", "--time-limit SECONDS", "--iteration-limit N",
          "--pricing RULE", "Languages:", "4 time limit", "5 iteration limit", "6 interrupted",
          "\"-\" reads it", "--no-presolve", "d = c - A'y", "Maximising reverses every sign"})
        EXPECT_NE(h.out.find(part), std::string::npos) << part;
}

// A bad command line: one line saying why, then where to look; nothing is run or written.
TEST_F(TabulonSolve, BadCommandLinesSayWhyInOneLine) {
    std::ofstream(dir / "small.mps") << kModel;
    struct Case {
        std::string args, line;
    } cases[] = {
        {Example("EXAMPLE.DAT") + " --solution s.txt",
         "tabulon-solve: --solution applies to models (MPS, LP), not to the problem file "},
        {Example("EXAMPLE.DAT") + " --time-limit 5", "tabulon-solve: --time-limit applies to"},
        {Example("EXAMPLE.DAT") + " --no-scale", "tabulon-solve: --no-scale applies to"},
        {"small.mps --output o.res",
         "tabulon-solve: --output applies to problem files; the model small.mps takes"},
        {"--mps small.mps -o o.res", "tabulon-solve: --output applies to problem files"},
        {"-x small.mps", "tabulon-solve: unknown option -x"},
        {"small.mps --solution", "tabulon-solve: --solution needs a file name"},
        {"small.mps --solution=", "tabulon-solve: --solution needs a file name"},
        {"small.mps --iteration-limit -3", "tabulon-solve: --iteration-limit needs a count"},
        {"small.mps --verbose=7", "tabulon-solve: --verbose takes a level from 0 to 2"},
        {"--mps small.mps other.mps", "tabulon-solve: only one problem file"},
    };
    for (const Case& c : cases) {
        Outcome r = Solve(c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out, "") << c.args;
        EXPECT_EQ(r.err.substr(0, c.line.size()), c.line) << c.args << "\n" << r.err;
        const std::size_t first_end = r.err.find('\n');
        EXPECT_EQ(r.err.substr(first_end + 1), "Try 'tabulon-solve --help' for more.\n") << c.args;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "s.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "o.res"));
    EXPECT_FALSE(std::filesystem::exists(dir / "TABULON.RES"));
}

TEST_F(TabulonSolve, MinusReadsTheStandardInput) {
    const std::string example = std::string(TABULON_EXAMPLES) + "/EXAMPLE.DAT";
    Outcome from_file = Solve(Example("EXAMPLE.DAT") + " -o file.res");
    Outcome piped = Solve("- -o piped.res", {.input = example});
    EXPECT_EQ(piped.status, 0) << piped.err;
    EXPECT_EQ(piped.out, from_file.out);
    EXPECT_EQ(ReadAll(dir / "piped.res"), ReadAll(dir / "file.res"));
    // Messages name it as compilers do.
    Outcome bad = Solve("-", {.input = std::string(TABULON_EXAMPLES) + "/BADFMT.DAT"});
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err.substr(0, 9), "<stdin>:8") << bad.err;
    // A model needs --mps -.
    std::ofstream(dir / "small.mps") << kModel;
    Outcome model = Solve("--mps - -q", {.input = (dir / "small.mps").string()});
    EXPECT_EQ(model.status, 0) << model.err;
    EXPECT_NE(model.out.find("Objective: -14\n"), std::string::npos) << model.out;
    std::ofstream(dir / "bad.mps") << "NAME B\nROWS\n N C\nCOLUMNS\n X C abc\nENDATA\n";
    Outcome bad_model = Solve("--mps -", {.input = (dir / "bad.mps").string()});
    EXPECT_EQ(bad_model.err, "tabulon-solve: <stdin>: line 5: 'abc' is not a number\n");
}

TEST_F(TabulonSolve, VerboseLogsQuietDoesNot) {
    std::ofstream(dir / "small.mps") << kModel;
    Outcome problem = Solve(Example("PLAN.DAT") + " --verbose");
    EXPECT_EQ(problem.status, 0);
    EXPECT_EQ(problem.err,
              "Файл результатов: TABULON.RES\nИтерация N0\nИтерация N1\nИтерация N2\n");
    Outcome model = Solve("small.mps -v --engine pfi");
    EXPECT_EQ(model.err.rfind("tabulon-solve: model small.mps: engine pfi, scaled,", 0), 0u)
        << model.err;
    EXPECT_NE(model.err.find("  iteration 0  objective"), std::string::npos) << model.err;
    for (const char* quiet : {"-q", "--verbose=0"}) {
        Outcome q = Solve(std::string("small.mps ") + quiet);
        EXPECT_EQ(q.status, 0);
        EXPECT_EQ(q.err, "") << quiet;
        EXPECT_EQ(q.out.substr(0, 12), "Model: SMALL") << quiet;
    }
}

}  // namespace
