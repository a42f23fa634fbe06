// A vector of length `size` held both ways at once: the dense values `array` and the list of
// the positions that may be nonzero, `index[0 .. count)`. Every nonzero of `array` is listed
// (once); a listed entry may have become zero by cancellation until `tidy` drops it. Keeping
// the list lets FTRAN, BTRAN and pricing work in time proportional to the nonzeros instead of
// the length.
#pragma once

#include <vector>

namespace model {

// Values below this in magnitude are taken for zero in the factor's results.
constexpr double kTinyValue = 1e-14;

struct HVector {
    int size = 0;
    int count = 0;
    std::vector<int> index;     // size entries of room, count of them used
    std::vector<double> array;  // size values

    // A zero vector of length n.
    void setup(int n);
    // Back to zero: proportional to count while the vector is sparse.
    void clear();
    // Drops the listed entries below `tolerance` in magnitude (setting them to exactly zero).
    void tidy(double tolerance = kTinyValue);
    // Lists the nonzeros again from the dense values (after writing to `array` directly),
    // dropping those below `tolerance`. Costs `size`.
    void rebuildIndex(double tolerance = kTinyValue);
    // Copies another vector of the same size, in time proportional to both counts.
    void copyFrom(const HVector& other);
    // Density of the listed entries, count / size (0 for an empty vector).
    double density() const { return size > 0 ? static_cast<double>(count) / size : 0.0; }
};

// The density a solve expects of its result: a running average over the results so far,
// which chooses between the hypersparse and the ordinary loops.
inline void followDensity(double& expected, const HVector& result) {
    expected = 0.95 * expected + 0.05 * result.density();
}

}  // namespace model
