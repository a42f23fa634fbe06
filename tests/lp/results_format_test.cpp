#include "lp/results_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

using namespace lp;

namespace {

std::string Printf(const char* format, double v) {
    char text[400];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// The results file's number texts must be exactly those of "%6.3f " and of "%g".
TEST(ResultsFormat, SameTextsAsPrintf) {
    std::vector<double> values = {0.0,
                                  -0.0,
                                  0.5,
                                  4.0,
                                  -8.0,
                                  0.0005,
                                  0.0015,
                                  -0.0005,
                                  1e-5,
                                  123456,
                                  1234567,
                                  1e100,
                                  -1e-300,
                                  2.5e-7,
                                  999999.5,
                                  0.1,
                                  1.0 / 3,
                                  2.0 / 3,
                                  1e15,
                                  1e16,
                                  -1.7976931348623157e308,
                                  4.9e-324,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  -std::numeric_limits<double>::quiet_NaN()};
    std::mt19937_64 rng(5);
    for (int k = 0; k < 20000; ++k) {
        std::uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        values.push_back(std::ldexp(double(rng() % 2000000) - 1000000, int(rng() % 40) - 30));
    }
    for (double v : values) {
        std::string fixed, general;
        AppendFixed3(fixed, v);
        AppendGeneral(general, v);
        ASSERT_EQ(fixed, Printf("%6.3f ", v)) << Printf("%a", v);
        ASSERT_EQ(general, Printf("%g", v)) << Printf("%a", v);
    }
}

}  // namespace
