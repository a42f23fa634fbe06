// The MPS reader: both formats, gzip, every section and bound type, the round trip of random
// models, errors naming the line, values outside what the solver can scale, damaged files and
// fuzzed input.
#include "model/mps_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model_file_bytes.h"
#include "reader_fuzz.h"
#include "support/random_models.h"

namespace {

using model_files::Gzip;
using model_files::WriteFile;

using model::kInf;

const char* const kEverySection =
    "* a comment line\n"
    "NAME          EVERY\n"
    "ROWS\n"
    " N  COST\n"
    " L  LIM1\n"
    " G  LIM2\n"
    " E  MYEQN\n"
    " N  SPARE\n"
    "COLUMNS\n"
    "    MARKER                 'MARKER'                 'INTORG'\n"
    "    X1        COST         1.0   LIM1         1.0\n"
    "    X1        LIM2         1.0   SPARE        5.0\n"
    "    MARKER                 'MARKER'                 'INTEND'\n"
    "    X2        COST         2.0   LIM1         1.0\n"
    "    X2        MYEQN       -1.0\n"
    "    X3        COST        -1.0   MYEQN        1.0\n"
    "    X4        COST         1.0   LIM2         1.0\n"
    "    X5        COST         1.0   LIM1         1.0\n"
    "RHS\n"
    "    RHS       COST       -10.0\n"
    "    RHS       LIM1         4.0   LIM2         1.0\n"
    "    RHS       MYEQN        7.0\n"
    "RANGES\n"
    "    RNG       LIM1         2.5   MYEQN       -1.0\n"
    "BOUNDS\n"
    " UP BND       X1           4.0\n"
    " LO BND       X2          -1.0\n"
    " UP BND       X2           1.0\n"
    " MI BND       X3\n"
    " UP BND       X3           8.0\n"
    " FR BND       X4\n"
    " BV BND       X5\n"
    "ENDATA\n";

TEST(MpsReader, EverySectionAndBoundType) {
    model::Model m;
    model::MpsDetails details;
    std::string error;
    ASSERT_TRUE(model::readMpsText(kEverySection, m, error, details)) << error;
    EXPECT_EQ(model::validate(m), "");
    EXPECT_EQ(m.name, "EVERY");
    EXPECT_EQ(details.objective_name, "COST");
    EXPECT_EQ(m.num_row, 3);
    EXPECT_EQ(m.num_col, 5);
    EXPECT_EQ(m.sense, model::Sense::kMinimize);
    // The objective row's right-hand side -10 is the constant +10.
    EXPECT_EQ(m.offset, 10.0);
    EXPECT_EQ(m.col_cost, (std::vector<double>{1, 2, -1, 1, 1}));
    // L 4 with range 2.5: [1.5, 4]; G 1: [1, inf); E 7 with range -1: [6, 7].
    EXPECT_EQ(m.row_lower, (std::vector<double>{1.5, 1, 6}));
    EXPECT_EQ(m.row_upper, (std::vector<double>{4, kInf, 7}));
    EXPECT_EQ(m.col_lower, (std::vector<double>{0, -1, -kInf, -kInf, 0}));
    EXPECT_EQ(m.col_upper, (std::vector<double>{4, 1, 8, kInf, 1}));
    EXPECT_EQ(details.col_integer, (std::vector<char>{1, 0, 0, 0, 1}));
    // Column-wise, rows in order; the entry in the dropped N row is gone.
    EXPECT_EQ(m.a_start, (std::vector<int>{0, 2, 4, 5, 6, 7}));
    EXPECT_EQ(m.a_index, (std::vector<int>{0, 1, 0, 2, 2, 1, 0}));
    EXPECT_EQ(m.a_value, (std::vector<double>{1, 1, 1, -1, 1, 1, 1}));
    ASSERT_EQ(details.warnings.size(), 1u);
    EXPECT_NE(details.warnings[0].find("SPARE"), std::string::npos);
    EXPECT_EQ(details.first_integer_line, 11u);
    EXPECT_EQ(details.first_integer, "'X1' is in an integer block");
}

TEST(MpsReader, RangesFollowTheSignRulesOfEachRowType) {
    struct Case {
        const char* type;
        const char* range;
        double lower, upper;
    } cases[] = {
        {"L", "3", 2, 5},  {"L", "-3", 2, 5},      {"G", "3", 5, 8},
        {"G", "-3", 5, 8}, {"E", "3", 5, 8},       {"E", "-3", 2, 5},
        {"E", "0", 5, 5},  {"E", "1e30", 5, kInf}, {"L", "1e30", -kInf, 5},
    };
    for (const Case& c : cases) {
        std::string text = std::string("NAME\nROWS\n N C\n ") + c.type +
                           " R\nCOLUMNS\n X C 1 R 1\nRHS\n RHS R 5\nRANGES\n RNG R " + c.range +
                           "\nENDATA\n";
        model::Model m;
        std::string error;
        ASSERT_TRUE(model::readMpsText(text, m, error)) << error;
        EXPECT_EQ(m.row_lower[0], c.lower) << c.type << " " << c.range;
        EXPECT_EQ(m.row_upper[0], c.upper) << c.type << " " << c.range;
    }
}

TEST(MpsReader, NegativeUpperBoundWithoutLowerBoundMakesItMinusInfinity) {
    model::Model m;
    model::MpsDetails details;
    std::string error;
    ASSERT_TRUE(
        model::readMpsText("NAME\nROWS\n N C\n L R\nCOLUMNS\n X C 1 R 1\nRHS\n RHS R 5\n"
                           "BOUNDS\n UP B X -2\nENDATA\n",
                           m, error, details))
        << error;
    EXPECT_EQ(m.col_lower[0], -kInf);
    EXPECT_EQ(m.col_upper[0], -2.0);
    ASSERT_EQ(details.warnings.size(), 1u);
    EXPECT_NE(details.warnings[0].find("line 10"), std::string::npos);
}

TEST(MpsReader, RepeatedEntriesAreAddedUpAndZerosLeftOut) {
    model::Model m;
    model::MpsDetails details;
    std::string error;
    ASSERT_TRUE(
        model::readMpsText("NAME\nROWS\n N C\n L R\n L S\nCOLUMNS\n X S 2 R 1\n"
                           " X R 2 S -2\n Y R 0\nENDATA\n",
                           m, error, details))
        << error;
    EXPECT_EQ(m.a_start, (std::vector<int>{0, 1, 1}));
    EXPECT_EQ(m.a_index, (std::vector<int>{0}));
    EXPECT_EQ(m.a_value, (std::vector<double>{3}));
    ASSERT_EQ(details.warnings.size(), 1u);
    EXPECT_NE(details.warnings[0].find("added up"), std::string::npos);
}

TEST(MpsReader, RandomModelsRoundTripInBothFormats) {
    std::mt19937_64 rng(8);
    for (int k = 0; k < 300; ++k) {
        model::Model original = test_models::RandomModel(rng);
        for (bool fixed : {false, true}) {
            // Names with spaces exist only in the fixed format.
            model::Model written = original;
            if (!fixed) test_models::FreeFormatNames(written);
            std::string text = test_models::WriteMps(written, fixed);
            model::Model m;
            std::string error;
            ASSERT_TRUE(model::readMpsText(text, m, error)) << error << "\n" << text;
            SCOPED_TRACE(text);
            EXPECT_EQ(model::validate(m), "");
            EXPECT_EQ(m.sense, written.sense);
            EXPECT_EQ(m.offset, written.offset);
            EXPECT_EQ(m.col_names, written.col_names);
            EXPECT_EQ(m.row_names, written.row_names);
            EXPECT_EQ(m.col_cost, written.col_cost);
            EXPECT_EQ(m.col_lower, written.col_lower);
            EXPECT_EQ(m.col_upper, written.col_upper);
            EXPECT_EQ(m.row_lower, written.row_lower);
            EXPECT_EQ(m.row_upper, written.row_upper);
            EXPECT_EQ(m.a_start, written.a_start);
            EXPECT_EQ(m.a_index, written.a_index);
            EXPECT_EQ(m.a_value, written.a_value);
        }
    }
}

TEST(MpsReader, ErrorsNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"NAME\nROWS\n Q R1\n", "line 3: unknown row type 'Q'"},
        {"NAME\nROWS\n N C\n L R\n L R\n", "line 5: row 'R' defined twice"},
        {"NAME\nROWS\n N C\nCOLUMNS\n X NOROW 1\n", "line 5: unknown row 'NOROW'"},
        {"NAME\nROWS\n N C\nCOLUMNS\n X C abc\n", "line 5: 'abc' is not a number"},
        {"NAME\nROWS\n N C\nCOLUMNS\n X C 1e999x\n", "line 5: '1e999x' is not a number"},
        {"NAME\nROWS\n N C\nCOLUMNS\n X C 1\nBOUNDS\n XX B X 1\n",
         "line 7: unknown bound type 'XX'"},
        {"NAME\nROWS\n N C\nCOLUMNS\n X C 1\nBOUNDS\n UP B Y 1\n", "line 7: unknown column 'Y'"},
        {"NAME\nROWS\n N C\nCOLUMNS\n X C 1\nBOUNDS\n UP X\n",
         "line 7: bound UP needs a column and a value"},
        {"NAME\nROWS\n N C\nCOLUMNS\n X C 1e999\n", "line 5: infinite coefficient"},
        {"NAME\nCOLUMNS\n X C 1\n", "line 2: section COLUMNS before ROWS"},
        {"NAME\nROWS\n N C\nWHATEVER\n", "line 4: unknown section 'WHATEVER'"},
        {"NAME\nROWS\n N C\nENDATA\nROWS\n", "line 5: text after ENDATA"},
        {" X C 1\n", "line 1: data outside a section"},
        {"NAME\n", "line 1: no ROWS section"},
        {"NAME\nROWS\n N C\nCOLUMNS\n X C NAN\n", "line 5: 'NAN' is not a number"},
        {"NAME\nOBJSENSE\n    UP\n", "line 3: unknown sense 'UP'"},
        {"NAME\nROWS\n N C\nCOLUMNS\n X C 1\nRANGES\n RNG C 1\n",
         "line 7: a range on the objective row"},
    };
    for (const Case& c : cases) {
        model::Model m;
        std::string error;
        EXPECT_FALSE(model::readMpsText(c.text, m, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Values the engine could not scale loop or overflow in it: they are refused with the line,
// except that 1e30 or more in a bound, right-hand side or range means infinity.
TEST(MpsReader, MagnitudesOutsideTheScalableRangeAreRefusedWithTheLine) {
    const std::string head = "NAME\nROWS\n N C\n L R\nCOLUMNS\n X C 1 R 1\n";
    struct Case {
        std::string tail;
        const char* error;  // the whole message
    } cases[] = {
        {std::string(" Y C 1 R 1e200\n"),
         "line 7: coefficient '1e200' is outside the magnitudes the solver can scale "
         "(1e-15 to 1e15)"},
        {" Y C 1e308 R 1\n",
         "line 7: coefficient '1e308' is outside the magnitudes the solver can scale "
         "(1e-15 to 1e15)"},
        {" Y C 1 R 1e-320\n",
         "line 7: coefficient '1e-320' is outside the magnitudes the solver can scale "
         "(1e-15 to 1e15)"},
        {" Y C 1 R 1e-400\n",
         "line 7: coefficient '1e-400' is outside the magnitudes the solver can scale "
         "(1e-15 to 1e15)"},
        {"RHS\n RHS R 1e-320\n",
         "line 8: '1e-320' is outside the magnitudes the solver can scale (1e-30 to 1e30)"},
        {"BOUNDS\n UP B X 4.9e-324\n",
         "line 8: '4.9e-324' is outside the magnitudes the solver can scale (1e-30 to 1e30)"},
        {"BOUNDS\n UP B X 1e400\n", "line 8: '1e400' is not a finite number"},
        {"BOUNDS\n LO B X -inf\n", "line 8: '-inf' is not a finite number"},
        {"RHS\n RHS C 1e400\n", "line 8: '1e400' is not a finite number"},
        {"RHS\n RHS C 1e30\n", "line 8: objective constant '1e30' is not finite"},
        {"RANGES\n RNG R -1e309\n", "line 8: '-1e309' is not a finite number"},
        {"RHS\n RHS R -1e30\n",
         "line 8: right-hand side '-1e30' leaves row 'R' no feasible activity"},
        {"BOUNDS\n LO B X 1e30\n", "line 8: bound LO '1e30' on column 'X' leaves it no value"},
        {"BOUNDS\n UP B X -1e31\n", "line 8: bound UP '-1e31' on column 'X' leaves it no value"},
        {"BOUNDS\n FX B X 1e30\n", "line 8: bound FX '1e30' on column 'X' leaves it no value"},
    };
    for (const Case& c : cases) {
        model::Model m;
        std::string error;
        EXPECT_FALSE(model::readMpsText(head + c.tail, m, error)) << c.tail;
        EXPECT_EQ(error, c.error) << c.tail;
    }
    // Infinity from 1e30 on, either sign; the largest and smallest scalable values are read.
    model::Model m;
    std::string error;
    ASSERT_TRUE(model::readMpsText(head + " Y C 1e15 R -1e-15\nRHS\n RHS R 1e30\nBOUNDS\n"
                                          " UP B X 1e30\n LO B X -1e300\n LO B Y 1e-30\n"
                                          " UP B Y 2.5e29\nENDATA\n",
                                   m, error))
        << error;
    EXPECT_EQ(m.col_cost[1], 1e15);
    EXPECT_EQ(m.a_value[1], -1e-15);
    EXPECT_EQ(m.row_upper[0], kInf);
    EXPECT_EQ(m.col_lower[0], -kInf);
    EXPECT_EQ(m.col_upper[0], kInf);
    EXPECT_EQ(m.col_lower[1], 1e-30);
    EXPECT_EQ(m.col_upper[1], 2.5e29);
}

// A number that outgrows its fixed-format field must not be read by the columns as another
// number: 1e-320 ending at column 38 would be "1e-3" in the field of columns 25-36.
TEST(MpsReader, ALineFreeFormatRefusesIsNotReadAgainByColumnsUnlessANameHasABlank) {
    const std::string head = "NAME\nROWS\n N  COST\n L  LIM1\nCOLUMNS\n";
    model::Model m;
    std::string error;
    EXPECT_FALSE(
        model::readMpsText(head + "    X1        LIM1              1e-320\nENDATA\n", m, error));
    EXPECT_EQ(error,
              "line 6: coefficient '1e-320' is outside the magnitudes the solver can scale "
              "(1e-15 to 1e15)");
    // A name with a blank is what the columns are for.
    ASSERT_TRUE(
        model::readMpsText(head + "    X 1       LIM1              .003\nENDATA\n", m, error))
        << error;
    EXPECT_EQ(m.col_names, (std::vector<std::string>{"X 1"}));
    EXPECT_EQ(m.a_value, (std::vector<double>{0.003}));
}

TEST(MpsReader, BytesThatDoNotPrintAreEscapedInMessages) {
    const std::string text =
        std::string("NAME\nROWS\n N C\nCOLUMNS\n X C 4") + '\0' + "\x01z\nENDATA\n";
    model::Model m;
    std::string error;
    ASSERT_FALSE(model::readMpsText(text, m, error));
    EXPECT_EQ(error, "line 5: '4\\x00\\x01z' is not a number");
    EXPECT_EQ(error.find('\0'), std::string::npos);
}

TEST(MpsReader, ReadsGzipAndPlainFiles) {
    const std::string plain = WriteFile("every.mps", kEverySection);
    const std::string packed = WriteFile("every.mps.gz", Gzip(kEverySection));
    for (const std::string& path : {plain, packed}) {
        model::Model m;
        model::MpsDetails details;
        std::string error;
        EXPECT_TRUE(model::readMpsFile(path, m, error, details)) << error;
        EXPECT_EQ(m.num_col, 5) << path;
    }
    model::Model m;
    model::MpsDetails details;
    std::string error;
    const std::string missing = ::testing::TempDir() + "/missing.mps";
    EXPECT_FALSE(model::readMpsFile(missing, m, error, details));
    EXPECT_EQ(error, "cannot open " + missing);
}

// A damaged or cut-off compressed file is an error, never a model made of what came before.
TEST(MpsReader, TruncatedOrDamagedGzipIsAnError) {
    // A model long enough that a cut after the header still decompresses to whole lines.
    std::string text = "NAME          LONG\nROWS\n N  COST\n";
    for (int i = 0; i < 400; ++i) text += " L  R" + std::to_string(i) + "\n";
    text += "COLUMNS\n";
    for (int i = 0; i < 400; ++i)
        text += "    X" + std::to_string(i) + "  COST  1.5  R" + std::to_string(i) + "  2.25\n";
    text += "ENDATA\n";
    const std::string packed = Gzip(text);
    ASSERT_GT(packed.size(), 1000u);
    const std::string damaged_middle =
        packed.substr(0, 500) + std::string(20, 'x') + packed.substr(520);
    std::string damaged_tail = packed;
    damaged_tail[damaged_tail.size() - 6] ^= 0x5a;  // the CRC
    for (const std::string& bytes :
         {packed.substr(0, 450), packed.substr(0, packed.size() - 4), damaged_middle, damaged_tail,
          std::string("\x1f\x8b\x08\x00garbage", 11)}) {
        const std::string path = WriteFile("cut.mps.gz", bytes);
        model::Model m;
        model::MpsDetails details;
        std::string error;
        EXPECT_FALSE(model::readMpsFile(path, m, error, details)) << bytes.size() << " bytes";
        EXPECT_NE(error.find("truncated or damaged"), std::string::npos) << error;
    }
}

TEST(MpsReader, OnlyRegularFilesAreRead) {
    const std::string fifo = ::testing::TempDir() + "/model-fifo.mps";
    std::remove(fifo.c_str());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, ::testing::TempDir(), std::string("/dev/zero")}) {
        model::Model m;
        model::MpsDetails details;
        std::string error;
        EXPECT_FALSE(model::readMpsFile(path, m, error, details));
        EXPECT_EQ(error, path + " is not a regular file");
    }
    std::remove(fifo.c_str());
}

TEST(MpsReader, FuzzedInputGivesAConsistentModelOrAnErrorWithItsLine) {
    auto read = [](const std::string& text, model::Model& m, std::string& error) {
        return model::readMpsText(text, m, error);
    };
    EXPECT_GT(reader_fuzz::ReadDamagedCopies(read, kEverySection,
                                             " \t\n*-+.eE0123456789ABCNRXLGUPFIMOTSV'", 3),
              100);
}

}  // namespace
