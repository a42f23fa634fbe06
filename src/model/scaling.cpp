#include "model/scaling.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {

constexpr int kMaxGeometricPasses = 8;
// A pass must bring the ratio down by at least this share to be followed by another.
constexpr double kImprovement = 0.9;
// Factors stay within 2^-kMaxExponent .. 2^kMaxExponent.
constexpr int kMaxExponent = 256;

// The power of two nearest 1 / sqrt(lo * hi), computed without forming the product.
double InverseGeometricMean(double lo, double hi) {
    int e = -static_cast<int>(std::lround(0.5 * (std::log2(lo) + std::log2(hi))));
    e = std::clamp(e, -kMaxExponent, kMaxExponent);
    return std::ldexp(1.0, e);
}

double Ratio(const Model& m, const std::vector<double>& r, const std::vector<double>& c) {
    double lo = kInf, hi = 0.0;
    for (int j = 0; j < m.num_col; ++j)
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
            const double a = std::fabs(m.a_value[k]) * r[m.a_index[k]] * c[j];
            lo = std::min(lo, a);
            hi = std::max(hi, a);
        }
    return hi > 0.0 ? hi / lo : 1.0;
}

}  // namespace

double magnitudeRatio(const Model& m) {
    return Ratio(m, std::vector<double>(static_cast<std::size_t>(m.num_row), 1.0),
                 std::vector<double>(static_cast<std::size_t>(m.num_col), 1.0));
}

Scaling computeScaling(const Model& m) {
    Scaling s;
    std::vector<double>& r = s.row_scale;
    std::vector<double>& c = s.col_scale;
    r.assign(static_cast<std::size_t>(m.num_row), 1.0);
    c.assign(static_cast<std::size_t>(m.num_col), 1.0);
    s.ratio_before = Ratio(m, r, c);
    double ratio = s.ratio_before;
    std::vector<double> lo(r.size()), hi(r.size());
    for (int pass = 0; pass < kMaxGeometricPasses && ratio > 1.0; ++pass) {
        const std::vector<double> r_old = r, c_old = c;
        std::fill(lo.begin(), lo.end(), kInf);
        std::fill(hi.begin(), hi.end(), 0.0);
        for (int j = 0; j < m.num_col; ++j)
            for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
                const int i = m.a_index[k];
                const double a = std::fabs(m.a_value[k]) * c[j];
                lo[i] = std::min(lo[i], a);
                hi[i] = std::max(hi[i], a);
            }
        for (std::size_t i = 0; i < r.size(); ++i)
            if (hi[i] > 0.0) r[i] = InverseGeometricMean(lo[i], hi[i]);
        for (int j = 0; j < m.num_col; ++j) {
            double cl = kInf, ch = 0.0;
            for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k) {
                const double a = std::fabs(m.a_value[k]) * r[m.a_index[k]];
                cl = std::min(cl, a);
                ch = std::max(ch, a);
            }
            if (ch > 0.0) c[j] = InverseGeometricMean(cl, ch);
        }
        const double next = Ratio(m, r, c);
        if (next >= ratio) {  // no better: keep the factors before this pass
            r = r_old;
            c = c_old;
            break;
        }
        ++s.geometric_passes;
        const bool little = next > kImprovement * ratio;
        ratio = next;
        if (little) break;
    }
    // Equilibration: the largest magnitude of each column to [1, 2).
    for (int j = 0; j < m.num_col; ++j) {
        double ch = 0.0;
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k)
            ch = std::max(ch, std::fabs(m.a_value[k]) * r[m.a_index[k]] * c[j]);
        if (ch > 0.0) {
            int e;
            std::frexp(ch, &e);  // ch = f * 2^e with f in [0.5, 1)
            c[j] = std::ldexp(c[j], std::clamp(1 - e, -kMaxExponent, kMaxExponent));
        }
    }
    s.ratio_after = Ratio(m, r, c);
    return s;
}

Model scaleModel(const Model& m, const Scaling& s) {
    Model scaled = m;
    for (int j = 0; j < m.num_col; ++j) {
        const double c = s.col_scale[j];
        scaled.col_cost[j] = m.col_cost[j] * c;
        scaled.col_lower[j] = m.col_lower[j] / c;
        scaled.col_upper[j] = m.col_upper[j] / c;
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k)
            scaled.a_value[k] = m.a_value[k] * s.row_scale[m.a_index[k]] * c;
    }
    for (int i = 0; i < m.num_row; ++i) {
        scaled.row_lower[i] = m.row_lower[i] * s.row_scale[i];
        scaled.row_upper[i] = m.row_upper[i] * s.row_scale[i];
    }
    return scaled;
}

void unscalePoint(const Scaling& s, std::vector<double>& x, std::vector<double>& activity,
                  std::vector<double>& d, std::vector<double>& y) {
    for (std::size_t j = 0; j < x.size(); ++j) x[j] *= s.col_scale[j];
    for (std::size_t j = 0; j < d.size(); ++j) d[j] /= s.col_scale[j];
    for (std::size_t i = 0; i < activity.size(); ++i) activity[i] /= s.row_scale[i];
    for (std::size_t i = 0; i < y.size(); ++i) y[i] *= s.row_scale[i];
}

}  // namespace model
