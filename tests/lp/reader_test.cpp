// The problem file reader: its line texts, messages and warnings.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "host/cp866.h"
#include "lp/problem_reader.h"
#include "lp_fixture.h"
#include "support/show.h"

using namespace lp;

namespace {

const std::string kHint =
    "(Прочитайте информацию о формате входного файла\n"
    "в разделе главного меню \"Узнать о программе\")\n";

class ReaderTest : public LpTest {
  protected:
    ReaderTest() {
        n = 0;
        m = 0;
    }
    // Loads `text`; the messages shown, as UTF-8.
    std::vector<std::string> Load(const std::string& text, std::int16_t expected = 1) {
        Messages::list().clear();
        EXPECT_EQ(LoadInputData(WriteFile("P.DAT", text).c_str()), expected) << text;
        std::vector<std::string> shown;
        for (const std::string& s : messages()) shown.push_back(show(s));
        return shown;
    }
    static std::vector<double> Vec(const double* v, int count) {
        return std::vector<double>(v, v + count);
    }
    static std::vector<double> Row(int i) { return std::vector<double>(A[i], A[i] + A.width); }
};

TEST_F(ReaderTest, TheExampleLoadsWithoutAMessage) {
    EXPECT_TRUE(Load("; two constraints, four variables\r\nN = 4\r\nM = 2\r\nF = -1 -2 0 0\r\n"
                     "LIMITS ; the rows follow\r\n1 1 1 0 = 4\r\n1 -1 0 1 = 1")
                    .empty());
    EXPECT_EQ(n, 4);
    EXPECT_EQ(m, 2);
    EXPECT_EQ(Vec(C, 4), (std::vector<double>{-1, -2, 0, 0}));
    EXPECT_EQ(Row(0), (std::vector<double>{1, 1, 1, 0}));
    EXPECT_EQ(Row(1), (std::vector<double>{1, -1, 0, 1}));
    EXPECT_EQ(Vec(B, 2), (std::vector<double>{4, 1}));
}

TEST_F(ReaderTest, LowerCaseDirectivesReadAsUpperCase) {
    EXPECT_TRUE(Load("n=4\nm=2\nf: -1 -2 0 0\nlimits\n1 1 1 0 = 4\n1 -1 0 1 = 1\n").empty());
    EXPECT_EQ(Vec(C, 4), (std::vector<double>{-1, -2, 0, 0}));
}

// A line in a file of three variables and one constraint: what C, row 1 and B become.
struct LineCase {
    const char* objective;
    const char* row;
    std::vector<double> c, a;
    double b;
    bool short_row_warning;
};

TEST_F(ReaderTest, NumbersOfTheObjectiveAndTheRows) {
    const LineCase cases[] = {
        {"F = 1 2 3 4 5", "1 1 1 = 1", {1, 2, 3}, {1, 1, 1}, 1, false},
        {"F = 1E+5 2 3", "1 1 1 = 1", {100000, 5, 2}, {1, 1, 1}, 1, false},
        {"F = 1 2 3", "1 2 = 7", {1, 2, 3}, {1, 2, 0}, 7, true},
        {"F = 1 2 3", "1 - 2 = 3", {1, 2, 3}, {1, 0, 2}, 3, false},
        {"F = 1 2 3", "1e-5 2 = 1", {1, 2, 3}, {0.00001, -5, 2}, 1, false},
        {"F = 1 2 3", "1E-5 2 = 1", {1, 2, 3}, {0.00001, 2, 0}, 1, true},
        {"F = 1 2 3", "= 5", {1, 2, 3}, {0, 0, 0}, 5, true},
        {"F = .5 -. 3.", "0x1F inf nan = 1", {0.5, 0, 3}, {0, 1, 0}, 1, true},
        {"F = 1 2 3", "1 2 3", {1, 2, 3}, {1, 2, 3}, 0, false},  // no "=": B stays 0.0
        {"F = 1 2 3", "1 2 3 = 4 ; 9 9 9", {1, 2, 3}, {1, 2, 3}, 4, false},
        {"F = 1 2 3", "-0 1 1 = -0", {1, 2, 3}, {-0.0, 1, 1}, -0.0, false},
    };
    for (const LineCase& c : cases) {
        std::vector<std::string> shown =
            Load(std::string("N=3\nM=1\n") + c.objective + "\nLIMITS\n" + c.row + "\n");
        SCOPED_TRACE(std::string(c.objective) + " / " + c.row);
        EXPECT_EQ(Vec(C, 3), c.c);
        EXPECT_EQ(Row(0), c.a);
        EXPECT_EQ(B[0], c.b);
        EXPECT_EQ(
            !shown.empty() && shown[0].find("в ограничении заданы не все") != std::string::npos,
            c.short_row_warning);
    }
    Load("N=3\nM=1\nF=1 2 3\nLIMITS\n-0 0 0 = 1\n");
    EXPECT_TRUE(std::signbit(A[0][0]));
}

TEST_F(ReaderTest, DirectiveLines) {
    Load("MIN F = 1 2\nM=1\nF = 3\nLIMITS\n1 = 1\n");  // MIN F holds N: it sets n to 1
    EXPECT_EQ(n, 1);
    EXPECT_EQ(C[0], 3);
    Load("N = -3\nM=1\nF=1 2 3\nLIMITS\n1 1 1 = 1\n");
    EXPECT_EQ(n, 3);
    Load("N=3 M=2\nM=1\nF=1 2 3\nLIMITS\n1 1 1 = 1\n");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(m, 1);
    // A second file without directives keeps the sizes of the first.
    EXPECT_TRUE(Load("F=4 5 6\nLIMITS\n1 0 1 = 2\n").empty());
    EXPECT_EQ(Vec(C, 3), (std::vector<double>{4, 5, 6}));
}

// Files that fail, with the one message each shows.
struct ErrorCase {
    const char* text;
    std::string message;
};

const std::string kBadSize =
    "\nОшибка во входном файле: \n неправильное значение n или m ...\n" + kHint + "\n";
const std::string kNegative1 =
    "\nОтрицательная правая часть ограничений\nв строке 1\n"
    "(правые части должны быть неотрицательными)\n" +
    kHint + "\n";
const std::string kNegative2 =
    "\nОтрицательная правая часть ограничений\nв строке 2\n"
    "(правые части должны быть неотрицательными)\n" +
    kHint + "\n";
std::string NotFinite(int line) {
    return "\nЧисло вне допустимого диапазона\nв строке " + std::to_string(line) +
           " входного файла\n" + kHint + "\n";
}

TEST_F(ReaderTest, ErrorsShowTheirMessageAndFailTheLoad) {
    const ErrorCase cases[] = {
        {"END\n", "\nДиректива n или m без продолжения !\n" + kHint + "\n"},
        {"N = 0\n",
         "\nОшибка во входном файле: \n неправильное значение n или m ...\n" + kHint + "\n"},
        {"N = 99999999999\n",
         "\nОшибка во входном файле: \n неправильное значение n или m ...\n" + kHint + "\n"},
        {"F = 1 2\n",
         "\nКоличество переменных n должно определяться\nдо определения целевой функции во "
         "входном файле!\n" +
             kHint + "\n"},
        {"N=2\nF 1 2\n",
         "\nОшибка в определении вектора Cкоэффициентов при x\nв целевой функции F...\n" + kHint +
             "\n"},
        {"N=2\nF = abc\n",
         "\nОшибка в определении вектора Cкоэффициентов при x\nв целевой функции F...\n" + kHint +
             "\n"},
        {"N=2\nLIMITS\n",
         "\nЗначения n и m должны определяться до определения\nограничений !\n" + kHint + "\n"},
        {"N=3\nM=2\nF=1 2 3\nLIMITS\n1 2 3 4 = 7\n",
         "\nКоличество переменных в ограничении на строке1\nбольше, чем n = 3\n" + kHint + "\n"},
        {"N=3\nM=2\nF=1 2 3\nLIMITS\n1 0 0 = 1\n1 2 3 =\n",
         "\nОшибка задания правой части ограничений\nв строке 2\n" + kHint + "\n"},
        {"N=3\nM=2\nF=1 2 3\nLIMITS\n1 0 0 = 1\n   \n",
         "\nОшибка в ограничениях LIMITS: строка 2\n" + kHint + "\n"},
        {"N=3\nM=3\nF=1 2 3\nLIMITS\n1 0 0 = 1\n0 1 0 = 1\n",
         "\nЗадано мало ограничений или большое число m !\n" + kHint + "\n"},
        {"N=3\nM=3\nF=1 2 3\nLIMITS\n1 0 0 = 1\n0 1 0 = 1",
         "\nЗадано мало ограничений или большое число m !\n" + kHint + "\n"},
        {"N=3\nM=1\nLIMITS\n1 0 0 = 1\n",
         "\nВо входном файле не задана целевая функция!\n" + kHint + "\n"},
        {"N=3\nM=1\n", "\nВо входном файле не задана целевая функция!\n" + kHint + "\n"},
        {"N=3\nM=1\nF=1 2 3\n", "\nВо входном файле не заданы ограничения!\n" + kHint + "\n"},
        {"", "\nВо входном файле не задана целевая функция!\n" + kHint + "\n"},
        // Sizes changed after the vectors were built.
        {"N=3\nM=1\nF=1 2 3\nLIMITS\n1 0 0 = 1\nN=4\n",
         "\nЗначения n или m изменены после определения\nцелевой функции или ограничений !\n" +
             kHint + "\n"},
        {"N=3\nM=1\nF=1 2 3\nLIMITS\n1 0 0 = 1\nM=2\n",
         "\nЗначения n или m изменены после определения\nцелевой функции или ограничений !\n" +
             kHint + "\n"},
        // A right-hand side below zero: the point the run would start from is not feasible.
        {"N=4\nM=2\nF=-1 -2 0 0\nLIMITS\n1 1 1 0 = 4\n1 -1 0 1 = -4\n", kNegative2},
        {"N=3\nM=1\nF=1 2 3\nLIMITS\n1 2 3 = E-4\n", kNegative1},
        // Numbers beyond a double, with the line of the file they stand on.
        {"N=3\nM=1\nF = -1E309 0 0\nLIMITS\n1 0 0 = 1\n", NotFinite(3)},
        {"N=3\nM=1\nF=1 2 3\nLIMITS\n-0 1 1 = 1e999\n", NotFinite(5)},
        {"N=3\nM=2\nF=1 2 3\nLIMITS\n1 0 0 = 1\n0 1E309 1 = 1\n", NotFinite(6)},
        // Sizes the file cannot hold: each coefficient takes at least two bytes.
        {"N = 20000000\nM=1\nF=1\nLIMITS\n1 = 1\n", kBadSize},
        {"N=1\nM = 2147483647\n", kBadSize},
        {"N=100\nM=100\nF=1\nLIMITS\n1 = 1\n", kBadSize},
    };
    for (const ErrorCase& c : cases) {
        n = 0;
        m = 0;
        std::vector<std::string> shown = Load(c.text, 0);
        ASSERT_FALSE(shown.empty()) << c.text;
        EXPECT_EQ(shown.back(), c.message) << c.text;
    }
}

TEST_F(ReaderTest, WarningsLetTheLoadGoOnAndTheShortRowOneComesOncePerLoad) {
    std::vector<std::string> shown = Load("N=3\nM=2\nF = 1 2\nLIMITS\n1 = 1\n0 1 = 1\n");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0],
              "\nВнимание: в целевой функции были заданы не все\n"
              "          коэффициенты для x !\n\n");
    EXPECT_EQ(shown[1],
              "\nВнимание: в ограничении заданы не все коэффициенты!\n"
              "          они принимаются нулевыми...\n\n");
    // The next load warns again.
    EXPECT_EQ(Load("N=3\nM=1\nF = 1 2 3\nLIMITS\n1 = 1\n").size(), 1u);
}

TEST_F(ReaderTest, CommentAndEmptyLinesInsideTheBlockCountAsRows) {
    EXPECT_TRUE(Load("N=2\nM=2\nF=1 2\nLIMITS\n; a comment\n1 1 = 3\n").empty());
    EXPECT_EQ(Row(0), (std::vector<double>{0, 0}));
    EXPECT_EQ(Row(1), (std::vector<double>{1, 1}));
    EXPECT_TRUE(Load("N=2\nM=2\nF=1 2\nLIMITS\n\n1 1 = 3\n7 7 = 7\n").empty());
    EXPECT_EQ(Row(1), (std::vector<double>{1, 1}));
}

TEST_F(ReaderTest, LongLinesAreReadWhole) {
    // 199 bytes of row, then "= 5": one row of two coefficients and its right-hand side.
    std::string row = "1 1" + std::string(196, ' ');
    ASSERT_EQ(row.size(), 199u);
    EXPECT_TRUE(Load("N=2\nM=1\nF=1 2\nLIMITS\n" + row + "= 5\n").empty());
    EXPECT_EQ(Row(0), (std::vector<double>{1, 1}));
    EXPECT_EQ(B[0], 5.0);
    // 60 variables in rows of about 300 characters.
    std::string text = "N=60\nM=2\nF =";
    for (int j = 0; j < 60; ++j) text += j < 58 ? " -1.0" : " 0";
    text += "\nLIMITS\n";
    for (int i = 0; i < 2; ++i) {
        std::string line;
        for (int j = 0; j < 60; ++j) line += j < 58 ? "1.000 " : (j - 58 == i ? "1 " : "0 ");
        line += "= 10\r\n";
        ASSERT_GT(line.size(), 300u);
        text += line;
    }
    EXPECT_TRUE(Load(text).empty());
    EXPECT_EQ(Vec(C, 60)[57], -1.0);
    EXPECT_EQ(Row(1)[57], 1.0);
    EXPECT_EQ(Row(1)[59], 1.0);
    EXPECT_EQ(B[1], 10.0);
}

TEST_F(ReaderTest, OnlyARegularFileIsReadAsAProblem) {
    std::filesystem::create_directories(dir / "FOLDER");
    std::string fifo = (dir / "PIPE.DAT").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (std::string name : {(dir / "FOLDER").string(), fifo, std::string("/dev/zero")}) {
        Messages::list().clear();
        EXPECT_EQ(LoadInputData(name.c_str()), 0) << name;
        ASSERT_EQ(messages().size(), 1u) << name;
        EXPECT_EQ(show(messages()[0]),
                  "\nОшибка открытия входного файла: " + name +
                      "\n(это не обычный файл, а устройство, канал или каталог)\n\n");
    }
}

TEST_F(ReaderTest, AFileNameWithAPercentSignIsShownUnchanged) {
    std::string shown = Load("", 0).back();
    Messages::list().clear();
    EXPECT_EQ(LoadInputData((dir / "no%s%d.dat").c_str()), 0);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(show(messages()[0]),
              "\nОшибка открытия входного файла: " + (dir / "no%s%d.dat").string() +
                  "\n(запустите программу без параметров для подсказки)\n\n");
}

}  // namespace
