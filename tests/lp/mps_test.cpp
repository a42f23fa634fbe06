// MPS models: the reader (both formats, gzip, every section and bound type, errors, fuzzed
// input), the canonical form and the two phases, checked against the optimum found by
// enumerating the vertices of the original model.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lp/canonical_form.h"
#include "lp/mps_reader.h"
#include "lp/two_phase.h"

using namespace lp;

namespace {

// ---- the independent check: vertices of { x : rows, bounds } within a box -------------------

struct Constraint {
    std::vector<double> a;
    double b;
    int kind;  // 0: a.x = b, 1: a.x <= b, -1: a.x >= b
};

struct Truth {
    bool feasible = false;
    bool unbounded = false;
    double objective = 0.0;
};

bool Solve(std::vector<std::vector<double>> M, std::vector<double> r, std::vector<double>& x) {
    const std::size_t n = r.size();
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t i = c + 1; i < n; ++i)
            if (std::fabs(M[i][c]) > std::fabs(M[p][c])) p = i;
        if (std::fabs(M[p][c]) < 1e-9) return false;
        std::swap(M[p], M[c]);
        std::swap(r[p], r[c]);
        for (std::size_t i = 0; i < n; ++i) {
            if (i == c) continue;
            double f = M[i][c] / M[c][c];
            for (std::size_t k = c; k < n; ++k) M[i][k] -= f * M[c][k];
            r[i] -= f * r[c];
        }
    }
    x.resize(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = r[i] / M[i][i];
    return true;
}

Truth EnumerateInBox(const LpModel& model, double kBox) {
    const int n = model.cols();
    std::vector<Constraint> cons;
    for (int i = 0; i < model.rows(); ++i) {
        std::vector<double> a(n, 0.0);
        for (int j = 0; j < n; ++j)
            for (const auto& e : model.columns[j])
                if (e.row == i) a[j] += e.value;
        double b = model.rhs[i], r = model.range[i];
        char t = model.row_type[i];
        if (std::isnan(r)) {
            cons.push_back({a, b, t == 'E' ? 0 : t == 'L' ? 1 : -1});
        } else {
            double lo = t == 'L' ? b - std::fabs(r) : t == 'G' ? b : (r > 0 ? b : b + r);
            double hi = t == 'L' ? b : t == 'G' ? b + std::fabs(r) : (r > 0 ? b + r : b);
            cons.push_back({a, lo, -1});
            cons.push_back({a, hi, 1});
        }
    }
    for (int j = 0; j < n; ++j) {
        std::vector<double> a(n, 0.0);
        a[j] = 1.0;
        cons.push_back({a, std::isfinite(model.lower[j]) ? model.lower[j] : -kBox, -1});
        cons.push_back({a, std::isfinite(model.upper[j]) ? model.upper[j] : kBox, 1});
    }
    Truth best;
    double best_value = 0.0;
    std::vector<int> pick(n);
    // Every choice of n constraints made active.
    std::function<void(int, int)> choose = [&](int k, int from) {
        if (k == n) {
            std::vector<std::vector<double>> M;
            std::vector<double> r, x;
            for (int c : pick) {
                M.push_back(cons[c].a);
                r.push_back(cons[c].b);
            }
            if (!Solve(M, r, x)) return;
            for (const Constraint& c : cons) {
                double s = 0.0;
                for (int j = 0; j < n; ++j) s += c.a[j] * x[j];
                double tol = 1e-7 * (1 + std::fabs(c.b));
                if ((c.kind == 0 && std::fabs(s - c.b) > tol) || (c.kind == 1 && s > c.b + tol) ||
                    (c.kind == -1 && s < c.b - tol))
                    return;
            }
            double v = model.objective_constant;
            for (int j = 0; j < n; ++j) v += model.cost[j] * x[j];
            double cmp = model.maximize ? -v : v;
            if (!best.feasible || cmp < best_value - 1e-9) {
                best.feasible = true;
                best_value = cmp;
                best.objective = v;
            }
            return;
        }
        for (int c = from; c < int(cons.size()); ++c) {
            pick[k] = c;
            choose(k + 1, c + 1);
        }
    };
    choose(0, 0);
    return best;
}

// The optimum over a box of growing size: when it still moves, the model is unbounded.
Truth Enumerate(const LpModel& model) {
    Truth small = EnumerateInBox(model, 1e4), large = EnumerateInBox(model, 2e4);
    small.unbounded = small.feasible && std::fabs(small.objective - large.objective) > 1e-6;
    return small;
}

// ---- model files written from a model ------------------------------------------------------

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", v);
    return text;
}

// Fixed format puts each field in its columns; free format separates them by blanks.
std::string Field(const std::string& s, int width, bool fixed) {
    if (!fixed) return s + " ";
    std::string f = s;
    f.resize(std::max<std::size_t>(width, s.size()), ' ');
    return f;
}

std::string Line(bool fixed, const std::string& f1, const std::string& f2,
                 const std::string& f3 = "", const std::string& f4 = "", const std::string& f5 = "",
                 const std::string& f6 = "") {
    if (!fixed) {
        std::string s = " " + f1;
        for (const std::string* f : {&f2, &f3, &f4, &f5, &f6})
            if (!f->empty()) s += " " + *f;
        return s + "\n";
    }
    std::string s = " " + Field(f1, 2, true) + " " + Field(f2, 8, true) + "  " +
                    Field(f3, 8, true) + "  " + Field(f4, 12, true) + "   " + Field(f5, 8, true) +
                    "  " + f6;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s + "\n";
}

std::string WriteMps(const LpModel& model, bool fixed) {
    std::string s = "NAME          " + model.name + "\n";
    if (model.maximize) s += "OBJSENSE\n    MAX\n";
    s += "ROWS\n" + Line(fixed, "N", "COST");
    for (int i = 0; i < model.rows(); ++i)
        s += Line(fixed, std::string(1, model.row_type[i]), model.row_names[i]);
    s += "COLUMNS\n";
    for (int j = 0; j < model.cols(); ++j) {
        // Every column appears in COLUMNS, an empty one with its (zero) cost.
        if (model.cost[j] != 0 || model.columns[j].empty())
            s += Line(fixed, "", model.col_names[j], "COST", Number(model.cost[j]));
        for (const auto& e : model.columns[j])
            s += Line(fixed, "", model.col_names[j], model.row_names[e.row], Number(e.value));
    }
    s += "RHS\n";
    if (model.objective_constant != 0)
        s += Line(fixed, "", "RHS", "COST", Number(-model.objective_constant));
    for (int i = 0; i < model.rows(); ++i)
        if (model.rhs[i] != 0)
            s += Line(fixed, "", "RHS", model.row_names[i], Number(model.rhs[i]));
    s += "RANGES\n";
    for (int i = 0; i < model.rows(); ++i)
        if (!std::isnan(model.range[i]))
            s += Line(fixed, "", "RNG", model.row_names[i], Number(model.range[i]));
    s += "BOUNDS\n";
    for (int j = 0; j < model.cols(); ++j) {
        double l = model.lower[j], u = model.upper[j];
        const std::string& c = model.col_names[j];
        if (std::isfinite(l) && l == u) {
            s += Line(fixed, "FX", "BND", c, Number(l));
            continue;
        }
        if (!std::isfinite(l) && !std::isfinite(u)) {
            s += Line(fixed, "FR", "BND", c);
            continue;
        }
        if (!std::isfinite(l))
            s += Line(fixed, "MI", "BND", c);
        else if (l != 0)
            s += Line(fixed, "LO", "BND", c, Number(l));
        if (std::isfinite(u)) s += Line(fixed, "UP", "BND", c, Number(u));
    }
    return s + "ENDATA\n";
}

LpModel RandomModel(std::mt19937_64& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    LpModel model;
    model.name = "RANDOM";
    model.maximize = pick(0, 4) == 0;
    model.objective_constant = pick(0, 3) == 0 ? pick(-5, 5) : 0;
    int m = pick(1, 3), n = pick(1, 3);
    for (int i = 0; i < m; ++i) {
        model.row_names.push_back("R" + std::to_string(i + 1));
        model.row_type.push_back("LGE"[pick(0, 2)]);
        model.rhs.push_back(pick(-6, 8));
        model.range.push_back(pick(0, 4) == 0 ? double(pick(-3, 3)) : std::nan(""));
    }
    for (int j = 0; j < n; ++j) {
        // A name with a space tests the fixed format's columns.
        model.col_names.push_back(j == 1 ? "X 2" : "X" + std::to_string(j + 1));
        model.cost.push_back(pick(-4, 4));
        model.columns.emplace_back();
        for (int i = 0; i < m; ++i)
            if (pick(0, 2) != 0) model.columns[j].push_back({i, double(pick(-3, 4))});
        double l = 0, u = kInfinity;
        switch (pick(0, 6)) {
            case 0:
                u = pick(0, 6);
                break;
            case 1:
                l = pick(-4, 2), u = l + pick(0, 5);
                break;
            case 2:
                l = -kInfinity;
                break;
            case 3:
                l = -kInfinity, u = kInfinity;
                break;
            case 4:
                l = -kInfinity, u = pick(-3, 3);
                break;
            case 5:
                l = u = pick(-2, 3);
                break;
            default:
                break;
        }
        model.lower.push_back(l);
        model.upper.push_back(u);
        model.integer.push_back(0);
    }
    return model;
}

double ModelObjective(const LpModel& model, const CanonicalForm& cf, const TwoPhaseResult& r) {
    std::vector<double> x = cf.ModelValues(r.y);
    double v = model.objective_constant;
    for (int j = 0; j < model.cols(); ++j) v += model.cost[j] * x[j];
    return v;
}

TEST(MpsModels, RandomModelsInBothFormatsReachTheOptimumOfTheOriginal) {
    std::mt19937_64 rng(8);
    int counts[3] = {0, 0, 0};
    for (int k = 0; k < 400; ++k) {
        LpModel original = RandomModel(rng);
        Truth truth = Enumerate(original);
        for (bool fixed : {false, true}) {
            // Names with spaces exist only in the fixed format.
            LpModel written = original;
            if (!fixed)
                for (std::string& name : written.col_names)
                    for (char& c : name)
                        if (c == ' ') c = '_';
            std::string text = WriteMps(written, fixed);
            LpModel model;
            std::string error;
            ASSERT_TRUE(ReadMpsText(text, model, error)) << error << "\n" << text;
            CanonicalForm cf = MakeCanonical(model);
            TwoPhaseResult r;
            if (cf.infeasible.empty()) r = SolveTwoPhase(cf);
            SCOPED_TRACE(text);
            if (!truth.feasible) {
                EXPECT_TRUE(!cf.infeasible.empty() || r.status == LpStatus::Infeasible);
            } else if (truth.unbounded) {
                EXPECT_EQ(r.status, LpStatus::Unbounded);
            } else {
                ASSERT_EQ(r.status, LpStatus::Optimal);
                EXPECT_NEAR(ModelObjective(model, cf, r), truth.objective,
                            1e-6 * (1 + std::fabs(truth.objective)));
                // The values satisfy the model.
                std::vector<double> x = cf.ModelValues(r.y);
                for (int j = 0; j < model.cols(); ++j) {
                    EXPECT_GE(x[j], model.lower[j] - 1e-7);
                    EXPECT_LE(x[j], model.upper[j] + 1e-7);
                }
            }
        }
        ++counts[!truth.feasible ? 2 : truth.unbounded ? 1 : 0];
    }
    EXPECT_GT(counts[0], 100);
    EXPECT_GT(counts[1], 20);
    EXPECT_GT(counts[2], 20);
}

// ---- the reader ------------------------------------------------------------------------------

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
    LpModel model;
    std::string error;
    ASSERT_TRUE(ReadMpsText(kEverySection, model, error)) << error;
    EXPECT_EQ(model.name, "EVERY");
    EXPECT_EQ(model.rows(), 3);
    EXPECT_EQ(model.cols(), 5);
    EXPECT_EQ(model.objective_constant, 10.0);
    EXPECT_EQ(model.rhs, (std::vector<double>{4, 1, 7}));
    EXPECT_EQ(model.range[0], 2.5);
    EXPECT_TRUE(std::isnan(model.range[1]));
    EXPECT_EQ(model.range[2], -1.0);
    EXPECT_EQ(model.lower, (std::vector<double>{0, -1, -kInfinity, -kInfinity, 0}));
    EXPECT_EQ(model.upper, (std::vector<double>{4, 1, 8, kInfinity, 1}));
    EXPECT_EQ(model.integer, (std::vector<char>{1, 0, 0, 0, 1}));
    ASSERT_EQ(model.warnings.size(), 2u);
    EXPECT_NE(model.warnings[0].find("SPARE"), std::string::npos);
    EXPECT_NE(model.warnings[1].find("integer"), std::string::npos);
    // And the optimum is the original model's.
    Truth truth = Enumerate(model);
    CanonicalForm cf = MakeCanonical(model);
    TwoPhaseResult r = SolveTwoPhase(cf);
    ASSERT_TRUE(truth.feasible && !truth.unbounded);
    ASSERT_EQ(r.status, LpStatus::Optimal);
    EXPECT_NEAR(ModelObjective(model, cf, r), truth.objective, 1e-9);
}

TEST(MpsReader, NegativeUpperBoundWithoutLowerBoundMakesItMinusInfinity) {
    LpModel model;
    std::string error;
    ASSERT_TRUE(
        ReadMpsText("NAME\nROWS\n N C\n L R\nCOLUMNS\n X C 1 R 1\nRHS\n RHS R 5\n"
                    "BOUNDS\n UP B X -2\nENDATA\n",
                    model, error))
        << error;
    EXPECT_EQ(model.lower[0], -kInfinity);
    EXPECT_EQ(model.upper[0], -2.0);
    ASSERT_EQ(model.warnings.size(), 1u);
    EXPECT_NE(model.warnings[0].find("line 10"), std::string::npos);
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
    };
    for (const Case& c : cases) {
        LpModel model;
        std::string error;
        EXPECT_FALSE(ReadMpsText(c.text, model, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(MpsReader, ReadsGzipAndPlainFiles) {
    std::string dir = ::testing::TempDir();
    std::string plain = dir + "/every.mps", packed = dir + "/every.mps.gz";
    std::FILE* f = std::fopen(plain.c_str(), "wb");
    std::fputs(kEverySection, f);
    std::fclose(f);
    gzFile g = gzopen(packed.c_str(), "wb");
    gzputs(g, kEverySection);
    gzclose(g);
    for (const std::string& path : {plain, packed}) {
        LpModel model;
        std::string error;
        EXPECT_TRUE(ReadMpsFile(path.c_str(), model, error)) << error;
        EXPECT_EQ(model.cols(), 5) << path;
    }
    LpModel model;
    std::string error;
    EXPECT_FALSE(ReadMpsFile((dir + "/missing.mps").c_str(), model, error));
    EXPECT_EQ(error, "cannot open " + dir + "/missing.mps");
    // A damaged compressed file is an error, not a crash.
    std::string damaged = dir + "/damaged.mps.gz";
    std::FILE* d = std::fopen(damaged.c_str(), "wb");
    std::fwrite("\x1f\x8b\x08\x00garbage", 1, 11, d);
    std::fclose(d);
    EXPECT_FALSE(ReadMpsFile(damaged.c_str(), model, error));
}

TEST(MpsReader, FuzzedInputNeverCrashesOrHangs) {
    std::mt19937_64 rng(3);
    const std::string base = kEverySection;
    const char alphabet[] = " \t\n*-+.eE0123456789ABCNRXLGUPFIMOTSV'";
    int parsed = 0;
    for (int k = 0; k < 3000; ++k) {
        std::string text = base;
        int edits = 1 + int(rng() % 6);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = rng() % (text.size() + 1);
            switch (rng() % 4) {
                case 0:
                    if (at < text.size()) text[at] = alphabet[rng() % (sizeof alphabet - 1)];
                    break;
                case 1:
                    text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                    break;
                case 2:
                    if (at < text.size()) text.erase(at, 1 + rng() % 8);
                    break;
                default:
                    text.resize(at);
                    break;
            }
        }
        LpModel model;
        std::string error;
        if (!ReadMpsText(text, model, error)) {
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
            continue;
        }
        ++parsed;
        CanonicalForm cf = MakeCanonical(model);
        if (cf.infeasible.empty() && cf.A.rows <= 40) SolveTwoPhase(cf);
    }
    EXPECT_GT(parsed, 100);
}

}  // namespace
