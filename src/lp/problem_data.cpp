#include "lp/problem_data.h"

namespace lp {

std::int32_t n = 0;
std::int32_t m = 0;
Matrix A;
double* B = nullptr;
double* C = nullptr;
std::int32_t* NXBasis = nullptr;
double* X = nullptr;
std::int32_t C_length = 0;
std::int32_t B_length = 0;

void UnLoadData() {
    delete[] C;
    C = nullptr;
    C_length = 0;
    delete[] B;
    B = nullptr;
    B_length = 0;
}

}  // namespace lp
