#include "random_problem.h"

#include <random>

#include "lp/problem_data.h"

using namespace lp;

void BuildRandomProblem(std::int32_t rows, std::uint64_t seed, int entries_per_column) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<std::int32_t> row(0, rows - 1);
    std::uniform_int_distribution<int> value(1, 9), cost(1, 20), rhs(10, 100);
    m = rows;
    n = 2 * rows;
    A.SetSize(m, n);
    A = 0.0;
    for (std::int32_t j = 0; j < m; ++j)
        for (int k = 0; k < entries_per_column; ++k) A[row(rng)][j] = value(rng);
    for (std::int32_t i = 0; i < m; ++i) A[i][m + i] = 1.0;
    UnLoadData();
    C = new double[n];
    B = new double[m];
    C_length = n;
    B_length = m;
    for (std::int32_t j = 0; j < n; ++j) C[j] = j < m ? -cost(rng) : 0.0;
    for (std::int32_t i = 0; i < m; ++i) B[i] = rhs(rng);
}
