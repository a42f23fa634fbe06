// The LP reader: a table of small LP texts and the models they make, a table of faults and
// their messages with the line, models written as LP and as MPS reading the same, a file
// written by a peer, gzip, and fuzzed input.
#include "model/lp_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/mps_reader.h"
#include "model_file_bytes.h"
#include "reader_fuzz.h"
#include "support/random_models.h"

namespace {

using model_files::Gzip;
using model_files::WriteFile;

using model::kInf;
using model::Sense;

// The matrix as dense rows, to state expected models readably.
std::vector<std::vector<double>> DenseRows(const model::Model& m) {
    std::vector<std::vector<double>> a(m.num_row, std::vector<double>(m.num_col, 0.0));
    for (int j = 0; j < m.num_col; ++j)
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) a[m.a_index[k]][j] = m.a_value[k];
    return a;
}

struct Expected {
    Sense sense;
    double offset;
    std::vector<std::string> col_names;
    std::vector<double> cost, lower, upper;
    std::vector<std::string> row_names;
    std::vector<double> row_lower, row_upper;
    std::vector<std::vector<double>> rows;
};

void ExpectModel(const std::string& text, const Expected& e) {
    SCOPED_TRACE(text);
    model::Model m;
    std::string error;
    ASSERT_TRUE(model::readLpText(text, m, error)) << error;
    EXPECT_EQ(model::validate(m), "");
    EXPECT_EQ(m.sense, e.sense);
    EXPECT_EQ(m.offset, e.offset);
    EXPECT_EQ(m.col_names, e.col_names);
    EXPECT_EQ(m.col_cost, e.cost);
    EXPECT_EQ(m.col_lower, e.lower);
    EXPECT_EQ(m.col_upper, e.upper);
    EXPECT_EQ(m.row_names, e.row_names);
    EXPECT_EQ(m.row_lower, e.row_lower);
    EXPECT_EQ(m.row_upper, e.row_upper);
    EXPECT_EQ(DenseRows(m), e.rows);
}

TEST(LpReader, SmallModelsGiveTheirRowsBoundsAndNames) {
    struct Case {
        std::string text;
        Expected expected;
    } cases[] = {
        // Every section; a constant in the objective; terms across lines; unnamed rows.
        {"\\ a comment\n"
         "Maximize\n"
         " obj: 3 x + 2.5 y - z\n"
         "   + 10 \\ the constant\n"
         "Subject To\n"
         " c1: x + y <= 4\n"
         " x - z\n"
         "   >= -2\n"
         " lim: y = 1\n"
         "Bounds\n"
         " x <= 4\n"
         "End\n",
         {Sense::kMaximize,
          10,
          {"x", "y", "z"},
          {3, 2.5, -1},
          {0, 0, 0},
          {4, kInf, kInf},
          {"c1", "c2", "lim"},
          {-kInf, -2, 1},
          {4, kInf, 1},
          {{1, 1, 0}, {1, 0, -1}, {0, 1, 0}}}},
        // Every operator; coefficients as 2e3x, .5 x, -x; keywords in any case.
        {"MINIMISE\n x\nsuch that\n a: 2e3x < 1\n b: .5 x =< 2\n c: -x > 3\n d: x => 4\n"
         " e: 3x = 5\nEND\n",
         {Sense::kMinimize,
          0,
          {"x"},
          {1},
          {0},
          {kInf},
          {"a", "b", "c", "d", "e"},
          {-kInf, -kInf, 3, 4, 5},
          {1, 2, kInf, kInf, 5},
          {{2000}, {0.5}, {-1}, {1}, {3}}}},
        // Terms of one variable are added up, one that comes to zero leaves no entry; a
        // constant on the left moves to the right; a column first seen in Bounds is one too.
        {"min\n obj: x + x\ns.t.\n r: x + 2 y - 3 + y - x <= 6\nbounds\n w free\nend\n",
         {Sense::kMinimize,
          0,
          {"x", "y", "w"},
          {2, 0, 0},
          {0, 0, -kInf},
          {kInf, kInf, kInf},
          {"r"},
          {-kInf},
          {9},
          {{0, 3, 0}}}},
        // Ranges and constraints that begin with a constant; infinite right-hand sides.
        {"max\n obj:\nst\n r1: -5 <= x + y <= 10\n r2: 10 >= x - y >= -5\n r3: 5 <= x + 2\n"
         " r4: 3 = y - 1\n r5: x + y <= +inf\n r6: 1 + x >= -Infinity\nend\n",
         {Sense::kMaximize,
          0,
          {"x", "y"},
          {0, 0},
          {0, 0},
          {kInf, kInf},
          {"r1", "r2", "r3", "r4", "r5", "r6"},
          {-5, -5, 3, 4, -kInf, -kInf},
          {10, 10, kInf, 4, kInf, kInf},
          {{1, 1}, {1, -1}, {1, 0}, {0, 1}, {1, 1}, {1, 0}}}},
        // Every bound form; 1e30 and beyond is infinite in bounds; the last bound holds.
        {"Minimize\n obj: a + b + c + d + e + f + g + h\nSubject To\nBounds\n a <= 4\n"
         " -1 <= b <= 1\n c >= -inf\n d FREE\n e = 3\n -infinity <= f <= +INF\n 2 >= g\n"
         " h <= 1e30\n h >= -1e31\n a <= 5\nEnd\n",
         {Sense::kMinimize,
          0,
          {"a", "b", "c", "d", "e", "f", "g", "h"},
          {1, 1, 1, 1, 1, 1, 1, 1},
          {0, -1, -kInf, -kInf, 3, -kInf, 0, -kInf},
          {5, 1, kInf, kInf, 3, kInf, 2, kInf},
          {},
          {},
          {},
          {}}},
        // Unnamed rows are c1, c2, ... by position, with a suffix when the name is taken;
        // CR LF line ends and an empty Generals section are fine.
        {"Minimize\r\n obj: - x\r\nSubject To\r\n x <= 1\r\n c1: x >= 0\r\n x <= 2\r\n"
         "Generals\r\nEnd\r\n",
         {Sense::kMinimize,
          0,
          {"x"},
          {-1},
          {0},
          {kInf},
          {"c1_1", "c1", "c3"},
          {-kInf, 0, -kInf},
          {1, kInf, 2},
          {{1}, {1}, {1}}}},
        // A byte order mark, and lines that end with CR alone (a comment ends there too).
        {"\xEF\xBB\xBFMinimize\r obj: x \\ cost\rSubject To\r c1: x >= 1\rEnd\r",
         {Sense::kMinimize, 0, {"x"}, {1}, {0}, {kInf}, {"c1"}, {1}, {kInf}, {{1}}}},
        // Names with the symbols the format allows; "max:" is a name, not the keyword.
        {"Maximum\n profit: x.1 + y_2{a} + ~r#3\nSubject To\n max: x.1 + ~r#3 <= 7\nEnd\n",
         {Sense::kMaximize,
          0,
          {"x.1", "y_2{a}", "~r#3"},
          {1, 1, 1},
          {0, 0, 0},
          {kInf, kInf, kInf},
          {"max"},
          {-kInf},
          {7},
          {{1, 0, 1}}}},
    };
    for (const Case& c : cases) ExpectModel(c.text, c.expected);
}

TEST(LpReader, ObjectiveNameAndWarningsAreDetails) {
    model::Model m;
    model::LpDetails details;
    std::string error;
    ASSERT_TRUE(
        model::readLpText("min\n cost: x\nst\n x - y >= 1\nbounds\n x <= -2\n", m, error, details))
        << error;
    EXPECT_EQ(details.objective_name, "cost");
    // The lower bound stays 0: the file says nothing about it.
    EXPECT_EQ(m.col_lower[0], 0);
    EXPECT_EQ(m.col_upper[0], -2);
    EXPECT_EQ(details.warnings,
              (std::vector<std::string>{
                  "no End at the end of the file",
                  "column 'x' has its lower side above its upper side: the model has no "
                  "feasible point"}));
}

TEST(LpReader, IntegerSectionsListTheirColumnsAndBinariesTakeTheirBounds) {
    model::Model m;
    model::LpDetails details;
    std::string error;
    ASSERT_TRUE(
        model::readLpText("Maximize\n x + y\nSubject To\n x + y <= 4\nBounds\n"
                          " y <= 9\nGenerals\n\nBinaries\n y z\nGenerals\n x\nEnd\n",
                          m, error, details))
        << error;
    // z is first named in a section: a column of its own, with no entries.
    EXPECT_EQ(m.col_names, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(m.a_start, (std::vector<int>{0, 1, 2, 2}));
    EXPECT_EQ(m.col_lower, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(m.col_upper, (std::vector<double>{kInf, 1, 1}));
    EXPECT_EQ(details.col_integer, (std::vector<char>{1, 1, 1}));
    EXPECT_EQ(details.first_integer_line, 10u);
    EXPECT_EQ(details.first_integer, "'y' is declared in 'Binaries'");

    ASSERT_TRUE(model::readLpText("min\n x\nst\n x >= 1\nGenerals\nEnd\n", m, error, details));
    EXPECT_EQ(details.first_integer_line, 0u);
}

TEST(LpReader, EveryObjectiveAndConstraintKeyword) {
    const char* const minimise[] = {"Minimize", "minimise", "MINIMUM", "min"};
    const char* const maximise[] = {"Maximize", "maximise", "Maximum", "MAX"};
    const char* const subject_to[] = {"Subject To", "subject  to", "SUCH THAT",
                                      "st",         "S.T.",        "st."};
    for (int sense = 0; sense < 2; ++sense) {
        for (const char* objective : sense == 0 ? minimise : maximise) {
            for (const char* st : subject_to) {
                const std::string text =
                    std::string(objective) + "\n x\n" + st + "\n x <= 1\nEnd\n";
                model::Model m;
                std::string error;
                ASSERT_TRUE(model::readLpText(text, m, error)) << text << error;
                EXPECT_EQ(m.sense, sense == 0 ? Sense::kMinimize : Sense::kMaximize) << text;
                EXPECT_EQ(m.num_row, 1) << text;
            }
        }
    }
}

TEST(LpReader, ErrorsNameTheLineAndWhatWasExpected) {
    struct Case {
        std::string text, error;
    } cases[] = {
        {"", "line 1: expected Minimize or Maximize to begin the model, found the end of the file"},
        {"\\ only a comment\nSubject To\n x <= 1\n",
         "line 2: expected Minimize or Maximize to begin the model, found 'Subject To'"},
        {"min\n x\nst\n c1: x + y\n 4\nend\n",
         "line 5: expected a constraint operator after 'x + y', found '4'"},
        {"min\n x\nst\n c1: x + y <= z\nend\n",
         "line 4: expected a number after 'x + y <=' (the right-hand side is one number; "
         "variables go on the left), found 'z'"},
        {"min\n x\nst\n c1: x + <= 4\n",
         "line 4: expected a number or a variable after 'x +', "
         "found '<='"},
        {"min\n x\nst\n <= 4\n", "line 4: expected a constraint, found '<='"},
        {"min\n x\nst\n c1: <= 4\n", "line 4: expected a constraint after 'c1:', found '<='"},
        {"min\n x y\nst\n", "line 2: expected '+', '-' or the next section after 'x', found 'y'"},
        {"min\n x\nst\n x + y <= 4 <= 5\n",
         "line 4: expected the next constraint after 'x + y <= 4' (a range begins with its "
         "constant: -5 <= x + y <= 10), found '<='"},
        // Each constraint and bound begins a line, so that nothing is read into the next one.
        {"min\n x\nst\n c1: x <= 2 y\n + z >= 1\n",
         "line 4: expected the end of the line after 'c1: x <= 2', found 'y' (each constraint "
         "begins a line; variables go on the left)"},
        {"min\n x\nst\n 1 <= x + y z >= 2\n",
         "line 4: expected the end of the line after '1 <= x + y', found 'z' (each constraint "
         "begins a line)"},
        {"min\n x\nbounds\n x <= 4 y >= 1\n",
         "line 4: expected the end of the line after 'x <= 4', found 'y' (each bound begins a "
         "line)"},
        {"min\n x\nbounds\n 0 <= x <= 4 y free\n",
         "line 4: expected the end of the line after '0 <= x <= 4', found 'y' (each bound "
         "begins a line)"},
        {"min\n x\nst\n -5 <= x + y >= 4\n",
         "line 4: a range needs '<=' twice or '>=' twice, not '-5 <= x + y >= 4'"},
        {"min\n x\nst\n -5 <= x + y\n <= 4\n",
         "line 5: expected a new constraint (one that begins with a constant, like '-5 <= x + "
         "y' on line 4, ends with its line), found '<='"},
        {"min\n x\nst\n 3 <= 4\n",
         "line 4: expected a variable after '3 <= 4', found the end "
         "of the file"},
        {"min\n x\nst\n c1: x <= 1\n c1: x >= 0\n", "line 5: constraint 'c1' defined twice"},
        {"min\n x\nst\n x + y >= +inf\n",
         "line 4: the right-hand side leaves the constraint no feasible activity"},
        {"min\n x\nst\n c1: x + y = -inf\n",
         "line 4: the right-hand side leaves constraint 'c1' no feasible activity"},
        {"min\n x\nst\n r: inf <= x + y <= 5\n",
         "line 4: the right-hand side leaves constraint 'r' no feasible activity"},
        {"min\n x\nst\n x + inf <= 4\n",
         "line 4: infinity must stand alone on its side, not in 'x + inf'"},
        {"min\n x + 1e31\nst\n",
         "line 2: infinity must stand alone on its side, not in 'x + 1e31'"},
        {"min\n obj: 2\n - 1e30\nst\n",
         "line 3: infinity must stand alone on its side, not in '2 - 1e30'"},
        {"min\n obj: -inf\nst\n", "line 2: the objective constant is not finite"},
        {"min\n x\nbounds\n x >= inf\n", "line 4: the bound 'x >= inf' leaves 'x' no value"},
        {"min\n x\nbounds\n x = -1e30\n", "line 4: the bound 'x = -1e30' leaves 'x' no value"},
        {"min\n x\nbounds\n 2 x <= 4\n",
         "line 4: expected a bound operator after '2' (a bound takes its variable without a "
         "coefficient), found 'x'"},
        {"min\n x\nbounds\n x 4\n",
         "line 4: expected a bound operator or 'free' after 'x', "
         "found '4'"},
        {"min\n x\nbounds\n -1 <= x >= 1\n",
         "line 4: a double bound needs '<=' twice or '>=' twice, not '-1 <= x >= 1'"},
        {"min\n x\nbounds\n <= 4\n", "line 4: expected a bound, found '<='"},
        {"min\n x\nst\n c1: x <= 1\nGenerals\n y\n 3\nEnd\n",
         "line 7: expected a variable name in 'Generals', found '3'"},
        {"min\n x\nst\n c1: x <= 1\nSemi-Continuous\n x\nEnd\n",
         "line 5: semi-continuous variables are not supported"},
        {"min\n x\nst\n c1: x <= 1\nSOS\n s1: S1:: x:1\nEnd\n",
         "line 5: SOS constraints are not supported"},
        {"min\n x + [ x ^ 2 ] / 2\nst\n", "line 2: quadratic terms are not supported"},
        // Sections out of their place, most often a variable named like a keyword.
        {"min\n x\nmax\n y\n",
         "line 3: 'max' begins a section out of its place (the order is: objective, "
         "constraints, bounds, integers, End); a variable of that name must not begin a line"},
        {"min\n x\nst\n c1: x + y\n st + z <= 4\n",
         "line 5: expected a constraint operator after 'x + y', found 'st' (a section keyword "
         "at the start of a line always begins a section)"},
        {"min\n x\nst\n c1: x + y <= 4\n st + z <= 4\n",
         "line 5: 'st' begins a section out of its place (the order is: objective, "
         "constraints, bounds, integers, End); a variable of that name must not begin a line"},
        {"min\n x\nbounds\n x <= 1\nst\n x + y <= 4\n",
         "line 5: 'st' begins a section out of its place (the order is: objective, "
         "constraints, bounds, integers, End); a variable of that name must not begin a line"},
        {"min\n x\nst\n c1: x <= 1\n max <= 10\n",
         "line 5: 'max' at the start of a line begins a section, so it cannot be a variable "
         "there"},
        {"min\n x\nbounds\n int <= 5\n",
         "line 4: 'int' at the start of a line begins a section, so it cannot be a variable "
         "there"},
        {"min\r x\rst\r c1: x + y\r 4\r",
         "line 5: expected a constraint operator after 'x + y', found '4'"},
        {"min\n x\nst\n x <= 1\nend\n x <= 2\n", "line 6: text after End: 'x'"},
        {"min\n x\nst\n x \x01<= 1\n",
         "line 4: expected a constraint operator after 'x', found '\\x01'"},
        // Numbers the solver cannot use.
        {"min\n 1e400 x\n", "line 2: coefficient '1e400' is not a finite number"},
        {"min\n 1e16 x\n",
         "line 2: coefficient '1e16' is outside the magnitudes the solver can scale (1e-15 to "
         "1e15)"},
        {"min\n x\nst\n 1e-320 x <= 1\n",
         "line 4: coefficient '1e-320' is outside the magnitudes the solver can scale (1e-15 to "
         "1e15)"},
        {"min\n x\nst\n x <= 1e400\n", "line 4: '1e400' is not a finite number"},
        {"min\n x\nbounds\n x <= 1e-31\n",
         "line 4: '1e-31' is outside the magnitudes the solver can scale (1e-30 to 1e30)"},
        {"min\n x\nst\n x - 0.9999999999999999 x <= 1\n",
         "line 4: the coefficients of 'x' add up to a magnitude the solver cannot scale (1e-15 "
         "to 1e15)"},
        {"min\n 1e15 x + 1e15 x\n",
         "line 1: the costs of 'x' in the objective add up to a magnitude the solver cannot "
         "scale (1e-15 to 1e15)"},
    };
    for (const Case& c : cases) {
        model::Model m;
        std::string error;
        EXPECT_FALSE(model::readLpText(c.text, m, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(m.num_col, 0) << c.text;  // nothing is left of a model that failed
    }
}

// Long text in a message is cut, keeping the end nearest the fault.
TEST(LpReader, LongContextIsCutToItsEnd) {
    std::string text = "min\n x\nst\n";
    for (int k = 0; k < 30; ++k) text += " + x" + std::to_string(k);
    text += " 4\n";
    model::Model m;
    std::string error;
    EXPECT_FALSE(model::readLpText(text, m, error));
    EXPECT_EQ(error,
              "line 4: expected a constraint operator after '...+ x24 + x25 + x26 + x27 + x28 + "
              "x29', found '4'");
}

// Sign-aware term: " + 3 x" or " - 3 x".
std::string Term(double v, const std::string& name) {
    return (v < 0 ? " - " : " + ") + test_models::Number(std::fabs(v)) + " " + name;
}

// The model as an LP file: every column in the objective (so the column order is kept), rows
// with a range as "lo <= expr <= hi", every bound spelled out.
std::string WriteLp(const model::Model& m) {
    std::string s = m.sense == Sense::kMaximize ? "Maximize\n obj:" : "Minimize\n obj:";
    for (int j = 0; j < m.num_col; ++j) s += Term(m.col_cost[j], m.col_names[j]);
    if (m.offset != 0)
        s += (m.offset < 0 ? " - " : " + ") + test_models::Number(std::fabs(m.offset));
    s += "\nSubject To\n";
    std::vector<std::string> expr(m.num_row);
    for (int j = 0; j < m.num_col; ++j)
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k)
            expr[m.a_index[k]] += Term(m.a_value[k], m.col_names[j]);
    for (int i = 0; i < m.num_row; ++i) {
        const std::string e = expr[i].empty() ? " 0 " + m.col_names[0] : expr[i];
        const double lo = m.row_lower[i], hi = m.row_upper[i];
        s += " " + m.row_names[i] + ":";
        if (lo == hi)
            s += e + " = " + test_models::Number(lo);
        else if (std::isfinite(lo) && std::isfinite(hi))
            s += " " + test_models::Number(lo) + " <=" + e + " <= " + test_models::Number(hi);
        else if (std::isfinite(lo))
            s += e + " >= " + test_models::Number(lo);
        else if (std::isfinite(hi))
            s += e + " <= " + test_models::Number(hi);
        else
            s += e + " >= -inf";
        s += "\n";
    }
    s += "Bounds\n";
    for (int j = 0; j < m.num_col; ++j) {
        const double l = m.col_lower[j], u = m.col_upper[j];
        const std::string& c = m.col_names[j];
        if (l == u)
            s += " " + c + " = " + test_models::Number(l) + "\n";
        else if (!std::isfinite(l) && !std::isfinite(u))
            s += " " + c + " free\n";
        else
            s += " " + (std::isfinite(l) ? test_models::Number(l) : "-inf") + " <= " + c +
                 " <= " + (std::isfinite(u) ? test_models::Number(u) : "+inf") + "\n";
    }
    return s + "End\n";
}

void ExpectSameModel(const model::Model& lp, const model::Model& mps) {
    EXPECT_EQ(model::validate(lp), "");
    EXPECT_EQ(lp.sense, mps.sense);
    EXPECT_EQ(lp.offset, mps.offset);
    EXPECT_EQ(lp.col_names, mps.col_names);
    EXPECT_EQ(lp.row_names, mps.row_names);
    EXPECT_EQ(lp.col_cost, mps.col_cost);
    EXPECT_EQ(lp.col_lower, mps.col_lower);
    EXPECT_EQ(lp.col_upper, mps.col_upper);
    EXPECT_EQ(lp.row_lower, mps.row_lower);
    EXPECT_EQ(lp.row_upper, mps.row_upper);
    EXPECT_EQ(lp.a_start, mps.a_start);
    EXPECT_EQ(lp.a_index, mps.a_index);
    EXPECT_EQ(lp.a_value, mps.a_value);
}

// A small model of the netlib kind: a maximisation with an objective constant, equations, a
// range on each row type, a free row, and bounds of every kind.
const char* const kNetlibLikeLp =
    "\\ PLANT\n"
    "Maximize\n"
    " PROFIT: 2 STEEL + 3.5 COAL - 0.25 LABOUR + 1.5 SPARE - 4\n"
    "Subject To\n"
    " YIELD: STEEL + COAL + LABOUR = 100\n"
    " ORE: 10 <= 0.3 STEEL + 0.2 COAL <= 40\n"
    " POWER: 5 <= 2 COAL - LABOUR <= 55\n"
    " BAL: 96 <= STEEL - COAL + SPARE <= 100\n"
    " SHIFT: LABOUR - 8 SPARE <= 12\n"
    " FREE: STEEL + LABOUR >= -infinity\n"
    "Bounds\n"
    " STEEL <= 80\n"
    " -10 <= COAL <= 60\n"
    " LABOUR >= 4\n"
    " SPARE free\n"
    "End\n";

const char* const kNetlibLikeMps =
    "NAME          PLANT\n"
    "OBJSENSE\n"
    "    MAX\n"
    "ROWS\n"
    " N  PROFIT\n"
    " E  YIELD\n"
    " L  ORE\n"
    " G  POWER\n"
    " E  BAL\n"
    " L  SHIFT\n"
    " L  FREE\n"
    "COLUMNS\n"
    "    STEEL     PROFIT  2     YIELD  1\n"
    "    STEEL     ORE     0.3   BAL    1\n"
    "    STEEL     FREE    1\n"
    "    COAL      PROFIT  3.5   YIELD  1\n"
    "    COAL      ORE     0.2   POWER  2\n"
    "    COAL      BAL     -1\n"
    "    LABOUR    PROFIT  -0.25 YIELD  1\n"
    "    LABOUR    POWER   -1    SHIFT  1\n"
    "    LABOUR    FREE    1\n"
    "    SPARE     PROFIT  1.5   BAL    1\n"
    "    SPARE     SHIFT   -8\n"
    "RHS\n"
    "    RHS       PROFIT  4     YIELD  100\n"
    "    RHS       ORE     40    POWER  5\n"
    "    RHS       BAL     96    SHIFT  12\n"
    "    RHS       FREE    1e30\n"
    "RANGES\n"
    "    RNG       ORE     30    POWER  50\n"
    "    RNG       BAL     4\n"
    "BOUNDS\n"
    " UP BND       STEEL   80\n"
    " LO BND       COAL    -10\n"
    " UP BND       COAL    60\n"
    " LO BND       LABOUR  4\n"
    " FR BND       SPARE\n"
    "ENDATA\n";

TEST(LpReader, ANetlibLikeModelReadsAsItsMpsTwin) {
    model::Model lp, mps;
    std::string error;
    ASSERT_TRUE(model::readLpText(kNetlibLikeLp, lp, error)) << error;
    ASSERT_TRUE(model::readMpsText(kNetlibLikeMps, mps, error)) << error;
    ExpectSameModel(lp, mps);
}

TEST(LpReader, RandomModelsReadAsTheirMpsTwins) {
    std::mt19937_64 rng(13);
    for (int k = 0; k < 300; ++k) {
        model::Model original = test_models::RandomModel(rng);
        test_models::FreeFormatNames(original);
        const std::string lp_text = WriteLp(original);
        const std::string mps_text = test_models::WriteMps(original, false);
        SCOPED_TRACE(lp_text);
        model::Model lp, mps;
        std::string error;
        ASSERT_TRUE(model::readLpText(lp_text, lp, error)) << error;
        ASSERT_TRUE(model::readMpsText(mps_text, mps, error)) << error;
        ExpectSameModel(lp, mps);
    }
}

// Everything about a model keyed by names, so that two files may order their columns
// differently.
using ByName =
    std::map<std::string, std::tuple<double, double, double, std::map<std::string, double>>>;
ByName ColumnsByName(const model::Model& m) {
    ByName out;
    for (int j = 0; j < m.num_col; ++j) {
        std::map<std::string, double> entries;
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k)
            entries[m.row_names[m.a_index[k]]] = m.a_value[k];
        out[m.col_names[j]] = {m.col_cost[j], m.col_lower[j], m.col_upper[j], entries};
    }
    return out;
}

std::string Fixture(const char* name) {
    return (std::filesystem::path(__FILE__).parent_path() / "lp" / name).string();
}

// afiro as a peer writes it in LP format (rows in file order, columns in order of appearance,
// a term continued on the next line) reads as the netlib MPS file.
TEST(LpReader, APeersLpFileReadsAsTheNetlibMps) {
    model::Model lp, mps;
    model::LpDetails lp_details;
    model::MpsDetails mps_details;
    std::string error;
    ASSERT_TRUE(model::readLpFile(Fixture("afiro.lp"), lp, error, lp_details)) << error;
    ASSERT_TRUE(model::readMpsFile(Fixture("afiro.mps"), mps, error, mps_details)) << error;
    EXPECT_EQ(lp_details.objective_name, mps_details.objective_name);
    EXPECT_EQ(lp_details.warnings, std::vector<std::string>{});
    EXPECT_EQ(lp.num_row, 27);
    EXPECT_EQ(lp.num_col, 32);
    EXPECT_EQ(lp.row_names, mps.row_names);
    EXPECT_EQ(lp.row_lower, mps.row_lower);
    EXPECT_EQ(lp.row_upper, mps.row_upper);
    EXPECT_EQ(ColumnsByName(lp), ColumnsByName(mps));
}

TEST(LpReader, ReadsGzipAndPlainFilesAndRefusesDamagedOnes) {
    const std::string plain = WriteFile("plant.lp", kNetlibLikeLp);
    const std::string packed = Gzip(kNetlibLikeLp);
    const std::string gz = WriteFile("plant.lp.gz", packed);
    for (const std::string& path : {plain, gz}) {
        model::Model m;
        model::LpDetails details;
        std::string error;
        EXPECT_TRUE(model::readLpFile(path, m, error, details)) << error;
        EXPECT_EQ(m.num_row, 6) << path;
        EXPECT_EQ(details.objective_name, "PROFIT") << path;
    }
    const std::string cut = WriteFile("cut.lp.gz", packed.substr(0, packed.size() - 4));
    const std::string missing = ::testing::TempDir() + "/missing.lp";
    const std::string folder = ::testing::TempDir();
    const std::pair<std::string, std::string> failures[] = {
        {cut, "cannot read " + cut + ": the compressed data is truncated or damaged"},
        {missing, "cannot open " + missing},
        {folder, folder + " is not a regular file"},
    };
    for (const auto& [path, message] : failures) {
        model::Model m;
        model::LpDetails details;
        std::string error;
        EXPECT_FALSE(model::readLpFile(path, m, error, details)) << path;
        EXPECT_EQ(error, message);
    }
}

TEST(LpReader, FuzzedInputGivesAConsistentModelOrAnErrorWithItsLine) {
    auto read = [](const std::string& text, model::Model& m, std::string& error) {
        return model::readLpText(text, m, error);
    };
    EXPECT_GT(reader_fuzz::ReadDamagedCopies(read, kNetlibLikeLp,
                                             " \t\n\\:<=>+-.eE0123456789xyinfINFSTBoundsEnd[", 5),
              100);
}

}  // namespace
