#include "model/hvector.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {
// Above this density clearing the whole array is cheaper than walking the list.
constexpr double kClearDenseDensity = 0.3;
}  // namespace

void HVector::setup(int n) {
    size = n;
    count = 0;
    index.assign(n, 0);
    array.assign(n, 0.0);
}

void HVector::clear() {
    if (count < 0 || count > kClearDenseDensity * size) {
        std::fill(array.begin(), array.end(), 0.0);
    } else {
        for (int k = 0; k < count; ++k) array[index[k]] = 0.0;
    }
    count = 0;
}

void HVector::tidy(double tolerance) {
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        const int i = index[k];
        if (std::fabs(array[i]) < tolerance) {
            array[i] = 0.0;
        } else {
            index[kept++] = i;
        }
    }
    count = kept;
}

void HVector::rebuildIndex(double tolerance) {
    count = 0;
    for (int i = 0; i < size; ++i) {
        if (array[i] == 0.0) continue;
        if (std::fabs(array[i]) < tolerance) {
            array[i] = 0.0;
        } else {
            index[count++] = i;
        }
    }
}

void HVector::copyFrom(const HVector& other) {
    if (size != other.size) {
        setup(other.size);
    } else {
        clear();
    }
    for (int k = 0; k < other.count; ++k) {
        const int i = other.index[k];
        index[k] = i;
        array[i] = other.array[i];
    }
    count = other.count;
}

}  // namespace model
