// The eta file: a chain of elementary matrices, each the identity of order N with column
// `Column` replaced by a stored vector. After k pivots the basis inverse is
// E(k-1) * ... * E(1) * E(0), node i holding E(i). A vector is stored densely (N doubles) or
// as its sorted non-zero entries, whichever takes fewer bytes (10 per entry, 8 per double).
#pragma once

#include <cstdint>

namespace lp {

struct E_Ef {
    std::int32_t n;
    double En;
};

union E_Data {
    double* E;
    E_Ef* Eef;
};

class EMatrix {
  public:
    // Length of every stored vector of the chain (the solver makes it m); each node of a
    // chain holds the same value, so chains of different orders live side by side.
    std::int32_t N = 0;

    std::int32_t fl;  // 0: dense; k > 0: k sparse entries
    E_Data Edata;
    std::int32_t Column;
    EMatrix* Next;

    void Init();
    // Releases the younger nodes one after the other (no recursion), then this node's vector.
    void destroy();
    EMatrix();
    explicit EMatrix(std::int32_t h);
    ~EMatrix();
    EMatrix(const EMatrix&) = delete;
    EMatrix& operator=(const EMatrix&) = delete;

    // Appends the eta matrix with vector e (N doubles, copied) and replaced column `column`.
    // Returns the node that received it. Out of memory: "Нет памяти!!!" through GlobalError,
    // then the solve run is abandoned.
    EMatrix* Add(const double* e, std::int32_t column);
    // The node i links after this one (no check that it exists).
    EMatrix& operator[](std::int32_t i);
    // Entry i of this node's vector.
    double Get(std::int32_t i) const;
};

}  // namespace lp
