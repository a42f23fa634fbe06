// tabulon-solve on hostile input and failing outputs: every run ends, says what went wrong
// with a non-zero status, and keeps what was there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "solve_run.h"

namespace {

using solve_run::Outcome;
using solve_run::ReadAll;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

const char* const kExample = "N = 4\nM = 2\nF = -1 -2 0 0\nLIMITS\n1 1 1 0 = 4\n1 -1 0 1 = 1\n";

class BadInput : public solve_run::ScratchFolderTest {
  protected:
    BadInput() : ScratchFolderTest("tabulon-bad-") {}
};

TEST_F(BadInput, ProblemsThatAreNoRegularFilesAreRefused) {
    ASSERT_EQ(::mkfifo((dir / "PIPE.DAT").c_str(), 0600), 0);
    std::filesystem::create_directories(dir / "FOLDER");
    for (std::string name : {"PIPE.DAT", "/dev/zero", "FOLDER"}) {
        Outcome r = Solve(name);
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_EQ(r.err, name + ": Ошибка открытия входного файла: " + name +
                             "\n(это не обычный файл, а устройство, канал или каталог)\n\n");
    }
}

// Each with the message it ends with.
TEST_F(BadInput, FailuresOfTheProblemAndItsRunExitWithOne) {
    const struct {
        const char* text;
        const char* err_start;
    } cases[] = {
        {"N = 20000000\n", "P.DAT:1: Ошибка во входном файле: \n неправильное значение n или m"},
        {"N=4\nM=2\nF = -1E309 -2 0 0\n", "P.DAT:3: Число вне допустимого диапазона\n"},
        {"N=4\nM=2\nF=-1 -2 0 0\nLIMITS\n1 1 1 0 = -4\n",
         "P.DAT:5: Отрицательная правая часть ограничений\nв строке 1\n"},
        {"N=7\nM=2\nF = -1 0 0 0 -1 0 0\nLIMITS\n"
         "1 0 0 -88888888888888888 -88888888888888888 1 0 = 0\n1 0 0 -1 0 0 1 = 0\n",
         "\nСимплекс-метод зациклился: базис повторяется\n"},
    };
    for (const auto& c : cases) {
        Write("P.DAT", c.text);
        Outcome r = Solve("P.DAT");
        EXPECT_EQ(r.status, 1) << c.text;
        EXPECT_EQ(r.out, "") << c.text;
        EXPECT_EQ(r.err.substr(0, std::string(c.err_start).size()), c.err_start) << c.text;
    }
}

TEST_F(BadInput, AFileWithCrLineEndsGetsAHintAfterTheMessage) {
    std::string text = kExample;
    for (char& c : text)
        if (c == '\n') c = '\r';
    Write("MAC.DAT", text);
    Outcome r = Solve("MAC.DAT");
    EXPECT_EQ(r.status, 1);
    std::size_t message = r.err.find("MAC.DAT:1: ");
    std::size_t hint = r.err.find("MAC.DAT: its lines end with CR alone");
    EXPECT_EQ(message, 0u) << r.err;
    EXPECT_NE(hint, std::string::npos) << r.err;
    EXPECT_GT(hint, message);
    // CR LF and LF files get no hint.
    Write("DOS.DAT", "N=4\r\nM=2\r\nF = 1\r\n");
    EXPECT_EQ(Solve("DOS.DAT").err.find("CR alone"), std::string::npos);
}

TEST_F(BadInput, OutputOntoTheProblemFileIsRefused) {
    Write("P.DAT", kExample);
    std::filesystem::create_directories(dir / "SUB");
    for (std::string output : {"P.DAT", "./P.DAT", "SUB/../P.DAT", "p.dat"}) {
        Outcome r = Solve("P.DAT --output " + output);
        EXPECT_EQ(r.status, 1) << output;
        EXPECT_NE(r.err.find("is the problem file itself"), std::string::npos) << output;
        EXPECT_EQ(ReadAll(dir / "P.DAT"), kExample) << output;
    }
}

TEST_F(BadInput, EveryOutputIsCheckedUpToItsClose) {
    Write("P.DAT", kExample);
    Outcome full = Solve("P.DAT --output /dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_NE(full.err.find("Ошибка записи выходного файла: /dev/full"), std::string::npos)
        << full.err;
    Outcome out = Solve("P.DAT --output R.RES", {.stdout_to = "/dev/full"});
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find("cannot write the standard output"), std::string::npos) << out.err;
}

TEST_F(BadInput, ANonRegularTargetIsWrittenInPlaceAndNeverReplaced) {
    Write("P.DAT", kExample);
    ASSERT_EQ(::mkfifo((dir / "PIPE.RES").c_str(), 0600), 0);
    Outcome r = Solve("P.DAT --output PIPE.RES", {.prefix = "{ cat PIPE.RES >COPY.RES & } &&",
                                                  .suffix = "; s=$?; wait; exit $s"});
    EXPECT_EQ(r.status, 0) << r.err;
    struct stat st {};
    ASSERT_EQ(::stat((dir / "PIPE.RES").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    std::string results = ReadAll(dir / "COPY.RES");
    EXPECT_NE(results.find("\r\n\r\n\x84\xA0\xAD\xAD\xAE\xA5"), std::string::npos);
}

TEST_F(BadInput, AWriteThatFailsKeepsTheOldResultsFile) {
    Write("P.DAT", kExample);
    Write("TABULON.RES", "the results of yesterday\n");
    // Files may not grow beyond 1 KiB: the results file of the example needs more. Writes
    // beyond the limit fail (with the signal ignored) as on a full disk.
    Outcome r = Solve("P.DAT", {.prefix = "trap '' XFSZ; ulimit -f 1;"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Ошибка записи выходного файла: TABULON.RES"), std::string::npos) << r.err;
    EXPECT_EQ(ReadAll(dir / "TABULON.RES"), "the results of yesterday\n");
    // Nothing is left beside it, and a run that works replaces it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 4);  // P, RES, out, err
    EXPECT_EQ(Solve("P.DAT").status, 0);
    EXPECT_EQ(ReadAll(dir / "TABULON.RES").substr(0, 4), "\x82\xE5\xAE\xA4");
}

TEST_F(BadInput, TheMatrixOutOfMemoryMessageGoesToStandardErrorAsUtf8) {
    if (kAddressSanitizer) GTEST_SKIP() << "a limit on the address space stops the sanitizer";
    // 6 million coefficients in 12 MB need a matrix of 48 MB: more than the limit allows.
    std::string row;
    for (int j = 0; j < 2000; ++j) row += "0 ";
    row += "= 0\n";
    std::string text = "N=2000\nM=3000\nF=1\nLIMITS\n";
    text.reserve(text.size() + 3000 * row.size());
    for (int i = 0; i < 3000; ++i) text += row;
    Write("BIG.DAT", text);
    Outcome r = Solve("BIG.DAT", {.prefix = "ulimit -v 45000;"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("Не хватило памяти для создания матрицы !"), std::string::npos) << r.err;
}

}  // namespace
