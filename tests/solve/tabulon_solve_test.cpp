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
         "\nКоличество переменных в ограничении на строке2\nбольше, чем n = 3\n"},
        {Example("NOBASIS.DAT"), "\nЗадача  линейного  программирования должна быть\n"},
        {"missing.dat", "\nОшибка открытия входного файла: missing.dat\n"},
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
              "\nВнимание: в ограничении заданы не все коэффициенты!\n"
              "          они принимаются нулевыми...\n\n");
}

TEST_F(TabulonSolve, HelpPrintsTheUsage) {
    Outcome r = Solve("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 42), "usage: tabulon-solve PROBLEM [--output FIL");
}

}  // namespace
