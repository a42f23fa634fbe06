#include <new>
#include <vector>

#include "host/cp866.h"
#include "lp/gerror.h"
#include "lp/problem_data.h"
#include "lp/problem_reader.h"
#include "lp/simplex.h"

namespace lp {

namespace {

[[noreturn]] void NoMemory() {
    GError << "\nНет памяти!!!"_cp866;
    GlobalError();
    AbandonSolveRun();
}

}  // namespace

void BeforeTimeWork() {
    delete[] NXBasis;
    NXBasis = new (std::nothrow) std::int32_t[std::size_t(m)];
    if (!NXBasis) NoMemory();
    for (std::int32_t i = 0; i < m; ++i) NXBasis[i] = -1;
    FindBasis();
    delete[] X;
    X = new (std::nothrow) double[std::size_t(m)];
    if (!X) NoMemory();
    for (std::int32_t i = 0; i < m; ++i) X[i] = B[i];
}

// A column is a unit column when one entry is exactly 1.0 and all others exactly 0.0. The
// first such column (in column order) for a row becomes the basic column of that row, so
// X = B and the empty eta file describe the starting basis whatever order the columns have.
void FindBasis() {
    std::vector<std::int32_t> nonzeros(std::size_t(n), 0);
    std::vector<std::int32_t> one_row(std::size_t(n), -1);
    for (std::int32_t i = 0; i < m; ++i) {
        const double* row = A[i];
        for (std::int32_t j = 0; j < n; ++j) {
            if (row[j] == 0.0) continue;
            ++nonzeros[j];
            if (row[j] == 1.0) one_row[j] = i;
        }
    }
    std::int32_t filled = 0;
    for (std::int32_t j = 0; j < n && filled < m; ++j) {
        if (nonzeros[j] != 1 || one_row[j] < 0) continue;
        std::int32_t i = one_row[j];
        if (NXBasis[i] != -1) continue;
        NXBasis[i] = j;
        ++filled;
    }
    if (filled == m) return;
    GError << "\nЗадача  линейного  программирования должна быть\n"_cp866
           << "задана в  каноническом  виде.  Это значит,  что\n"_cp866
           << "в ограничениях уже должен присутствовать базис!\n"_cp866
           << "А программа его что-то не находит...\n"_cp866 << err_torun;
    GlobalError();
    AbandonSolveRun();
}

void AfterTimeWork() {
    delete[] NXBasis;
    NXBasis = nullptr;
    delete[] X;
    X = nullptr;
}

}  // namespace lp
