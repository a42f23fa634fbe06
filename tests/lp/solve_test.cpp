// The solve run end to end: problem file in, results file out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "host/cp866.h"
#include "lp/problem_reader.h"
#include "lp/results_file.h"
#include "lp/simplex.h"
#include "lp_fixture.h"
#include "support/show.h"

using namespace lp;

namespace {

const char* const kExample =
    "; two constraints, four variables\r\n"
    "N = 4\r\n"
    "M = 2\r\n"
    "F = -1 -2 0 0\r\n"
    "LIMITS ; the rows follow\r\n"
    "1 1 1 0 = 4\r\n"
    "1 -1 0 1 = 1\r\n";

class SolveTest : public LpTest {
  protected:
    std::string results_path;
    SolveTest() {
        results_path = (dir / "TABULON.RES").string();
        OutFile = results_path.c_str();
    }
    ~SolveTest() override { OutFile = "TABULON.RES"; }

    // Loads `problem` and solves it; the results file as UTF-8 with "\n" line breaks.
    std::string Solve(const std::string& problem, std::int16_t expected_result = 1) {
        EXPECT_EQ(LoadInputData(WriteFile("P.DAT", problem).c_str()), 1);
        EXPECT_EQ(MSimplex(), expected_result);
        std::string text = ReadFile(results_path), lf;
        for (std::size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) lf += text[i];
        return show(lf);
    }
    // The lines after the line of asterisks.
    static std::string Iterations(const std::string& results) {
        return results.substr(results.find(std::string(56, '*')) + 57);
    }
};

TEST_F(SolveTest, TheExampleGivesExactlyItsTwentyEightLines) {
    ASSERT_EQ(LoadInputData(WriteFile("EXAMPLE.DAT", kExample).c_str()), 1);
    ASSERT_EQ(MSimplex(), 1);
    const std::string expected =
        "Входные данные:\r\n"
        "Количество переменных  n = 4\r\n"
        "Количество ограничений m = 2\r\n"
        "Вектор коэффициентов целевой функции C:\r\n"
        "-1.000 -2.000  0.000  0.000 \r\n"
        "\r\n"
        "Матрица коэффициентов в ограничениях A:\r\n"
        " 1.000  1.000  1.000  0.000 \r\n"
        " 1.000 -1.000  0.000  1.000 \r\n"
        "\r\n"
        "Вектор правой части ограничений B:\r\n"
        " 4.000  1.000 \r\n"
        "\r\n"
        "********************************************************\r\n"
        "Итерация N0\r\n"
        "Значения базисных переменных:\r\n"
        "X3 = 4\r\n"
        "X4 = 1\r\n"
        "Значение целевой функции:  0.000 \r\n"
        "\r\n"
        "Итерация N1\r\n"
        "Значения базисных переменных:\r\n"
        "X2 = 4\r\n"
        "X4 = 5\r\n"
        "Значение целевой функции: -8.000 \r\n"
        "\r\n"
        "\r\n"
        "Данное решение является оптимальным!\r\n";
    EXPECT_EQ(show(ReadFile(results_path)), expected);
    EXPECT_EQ(LastVerdict, SimplexVerdict::Optimal);
    EXPECT_TRUE(messages().empty());
}

TEST_F(SolveTest, UnboundedAfterOnePivot) {
    std::string r = Solve("N=3\nM=1\nF = -1 0 0\nLIMITS\n2 -1 1 = 1\n");
    EXPECT_EQ(Iterations(r),
              "Итерация N0\nЗначения базисных переменных:\nX3 = 1\n"
              "Значение целевой функции:  0.000 \n\n"
              "Итерация N1\nЗначения базисных переменных:\nX1 = 0.5\n"
              "Значение целевой функции: -0.500 \n\n\nОптимум неограничен...!\n");
    EXPECT_EQ(LastVerdict, SimplexVerdict::Unbounded);
}

TEST_F(SolveTest, OptimalAtOnceHasOneBlock) {
    std::string r = Solve("N=3\nM=1\nF = 1 2 0\nLIMITS\n2 2 1 = 3\n");
    EXPECT_EQ(Iterations(r),
              "Итерация N0\nЗначения базисных переменных:\nX3 = 3\n"
              "Значение целевой функции:  0.000 \n\n\nДанное решение является оптимальным!\n");
}

TEST_F(SolveTest, ThresholdOfTheReducedCost) {
    // x1 has the reduced cost given in F; the basis is x2.
    struct Case {
        const char* cost;
        bool enters;
    } cases[] = {{"-1E-14", false}, {"-1E-12", true}, {"-0.0000000000001", false}};
    for (const Case& c : cases) {
        std::string r = Solve(std::string("N=2\nM=1\nF = ") + c.cost + " 0\nLIMITS\n2 1 = 2\n");
        EXPECT_EQ(r.find("Итерация N1") != std::string::npos, c.enters) << c.cost;
    }
}

TEST_F(SolveTest, TiesTakeTheLowerColumnAndTheLowerRow) {
    // Columns 1 and 2 both price at -1; rows 1 and 2 both give the ratio 1.
    std::string r = Solve("N=4\nM=2\nF = -1 -1 0 0\nLIMITS\n1 1 1 0 = 1\n1 1 0 1 = 1\n");
    EXPECT_NE(r.find("Итерация N1\nЗначения базисных переменных:\nX1 = 1\nX4 = 0\n"),
              std::string::npos)
        << r;
}

TEST_F(SolveTest, ADegenerateStepKeepsTheObjectiveAndGoesOn) {
    std::string r = Solve("N=4\nM=2\nF = -1 -1 0 0\nLIMITS\n1 0 1 0 = 0\n1 2 0 1 = 2\n");
    EXPECT_NE(r.find("Итерация N1\nЗначения базисных переменных:\nX1 = 0\nX4 = 2\n"
                     "Значение целевой функции:  0.000 \n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("Значение целевой функции: -1.000 \n\n\nДанное решение"), std::string::npos);
}

TEST_F(SolveTest, NoUnitBasisIsReportedAndLeavesOnlyTheEcho) {
    std::string r = Solve("N=2\nM=2\nF = 1 1\nLIMITS\n1 1 = 1\n0 2 = 1\n", 0);
    EXPECT_EQ(r.substr(r.size() - 57), std::string(56, '*') + "\n");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(show(messages()[0]),
              "\nЗадача  линейного  программирования должна быть\n"
              "задана в  каноническом  виде.  Это значит,  что\n"
              "в ограничениях уже должен присутствовать базис!\n"
              "А программа его что-то не находит...\n"
              "(Прочитайте информацию о формате входного файла\n"
              "в разделе главного меню \"Узнать о программе\")\n\n");
    EXPECT_EQ(NXBasis, nullptr);
    EXPECT_EQ(X, nullptr);
    // A later run creates and fills the file normally.
    std::string again = Solve(kExample);
    EXPECT_NE(again.find("Данное решение является оптимальным!"), std::string::npos);
}

TEST_F(SolveTest, AResultsFileThatCannotBeCreatedIsReported) {
    std::string blocked = (dir / "NODIR" / "TABULON.RES").string();
    OutFile = blocked.c_str();
    ASSERT_EQ(LoadInputData(WriteFile("EXAMPLE.DAT", kExample).c_str()), 1);
    EXPECT_EQ(MSimplex(), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(show(messages()[0]), "\nНевозможно создать выходной файл: " + blocked + "\n");
}

TEST_F(SolveTest, AWriteFailureIsNotACompleteResultsFile) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    OutFile = "/dev/full";
    ASSERT_EQ(LoadInputData(WriteFile("EXAMPLE.DAT", kExample).c_str()), 1);
    EXPECT_EQ(MSimplex(), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(show(messages()[0]), "\nОшибка записи выходного файла: /dev/full\n");
}

}  // namespace
