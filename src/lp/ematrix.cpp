#include "lp/ematrix.h"

#include <new>

#include "host/cp866.h"
#include "lp/gerror.h"

namespace lp {

namespace {

constexpr long long kSparseEntryBytes = 10;
constexpr long long kDenseEntryBytes = 8;

[[noreturn]] void NoMemory() {
    GError << "\nНет памяти!!!"_cp866;
    GlobalError();
    AbandonSolveRun();
}

void ReleaseVector(EMatrix& node) {
    if (node.fl == 0)
        delete[] node.Edata.E;
    else
        delete[] node.Edata.Eef;
    node.Edata.E = nullptr;
    node.fl = 0;
}

}  // namespace

void EMatrix::Init() {
    Next = nullptr;
    Edata.E = nullptr;
    fl = 0;
}

void EMatrix::destroy() {
    EMatrix* node = Next;
    Next = nullptr;
    while (node) {
        EMatrix* younger = node->Next;
        node->Next = nullptr;  // so that its own destructor releases nothing more
        delete node;
        node = younger;
    }
    ReleaseVector(*this);
}

EMatrix::EMatrix() {
    Init();
}

EMatrix::EMatrix(std::int32_t h) {
    Init();
    N = h;
}

EMatrix::~EMatrix() {
    destroy();
}

EMatrix* EMatrix::Add(const double* e, std::int32_t column) {
    EMatrix* target = this;
    if (Edata.E != nullptr) {
        EMatrix* last = this;
        while (last->Next) last = last->Next;
        target = new (std::nothrow) EMatrix(N);
        if (!target) NoMemory();
        last->Next = target;
    }
    std::int32_t k = 0;
    for (std::int32_t i = 0; i < N; ++i)
        if (e[i] != 0.0) ++k;
    if (k >= 1 && kSparseEntryBytes * k < kDenseEntryBytes * N) {
        target->Edata.Eef = new (std::nothrow) E_Ef[k];
        if (!target->Edata.Eef) NoMemory();
        target->fl = k;
        std::int32_t r = 0;
        for (std::int32_t i = 0; i < N; ++i)
            if (e[i] != 0.0) target->Edata.Eef[r++] = E_Ef{i, e[i]};
    } else {
        target->fl = 0;
        target->Edata.E = new (std::nothrow) double[N > 0 ? N : 1];
        if (!target->Edata.E) NoMemory();
        for (std::int32_t i = 0; i < N; ++i) target->Edata.E[i] = e[i];
    }
    target->Column = column;
    return target;
}

EMatrix& EMatrix::operator[](std::int32_t i) {
    EMatrix* node = this;
    for (; i > 0; --i) node = node->Next;
    return *node;
}

double EMatrix::Get(std::int32_t i) const {
    if (fl == 0) return Edata.E[i];
    for (std::int32_t r = 0; r < fl; ++r) {
        if (Edata.Eef[r].n == i) return Edata.Eef[r].En;
        if (Edata.Eef[r].n > i) return 0.0;
    }
    return 0.0;
}

}  // namespace lp
