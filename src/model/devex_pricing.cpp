#include "model/devex_pricing.h"

#include <algorithm>
#include <cmath>

namespace model {

namespace {
// Partial pricing starts above this many structural columns, when they outnumber the rows
// this many times.
constexpr int kPartialMinColumns = 20000;
constexpr int kPartialWidthRatio = 4;
constexpr int kPartialSections = 8;
}  // namespace

void DevexPricing::setup(int num_struct, int num_row) {
    num_struct_ = num_struct;
    num_total_ = num_struct + num_row;
    weight_.assign(num_total_, 1.0);
    reference_.assign(num_total_, 1);
    section_size_ = 0;
    if (num_struct > kPartialMinColumns && num_struct > kPartialWidthRatio * num_row) {
        section_size_ = (num_struct + kPartialSections - 1) / kPartialSections;
    }
    next_section_ = 0;
}

void DevexPricing::reset(const std::vector<int>& position) {
    std::fill(weight_.begin(), weight_.end(), 1.0);
    for (int j = 0; j < num_total_; ++j) reference_[j] = position[j] < 0 ? 1 : 0;
    ++resets_;
}

int DevexPricing::choose(const std::vector<double>& d, const std::vector<Move>& move,
                         double tolerance) {
    int best = -1;
    double best_score = 0.0;
    auto scan = [&](int begin, int end) {
        // an attractive d_j has the sign opposite to the move (kUp = +1, kDown = -1); kNone: 0
        for (int j = begin; j < end; ++j) {
            const Move mv = move[j];
            const double inf = mv == Move::kBoth ? std::fabs(d[j]) : -d[j] * static_cast<int>(mv);
            if (inf <= tolerance) continue;
            if (inf * inf > best_score * weight_[j]) {
                best_score = inf * inf / weight_[j];
                best = j;
            }
        }
    };
    scan(num_struct_, num_total_);  // the logicals
    if (section_size_ == 0) {
        scan(0, num_struct_);
        return best;
    }
    const int sections = (num_struct_ + section_size_ - 1) / section_size_;
    for (int s = 0; s < sections; ++s) {
        const int section = (next_section_ + s) % sections;
        const int begin = section * section_size_;
        scan(begin, std::min(num_struct_, begin + section_size_));
        if (best >= 0) {
            next_section_ = (section + 1) % sections;
            return best;
        }
    }
    return best;
}

bool DevexPricing::update(int entering, int leaving, const HVector& row, const HVector& column,
                          double pivot, const std::vector<int>& basic_index,
                          const std::vector<int>& position) {
    if (dantzig_) return false;
    // The true reference weight of the entering column.
    double exact = reference_[entering] ? 1.0 : 0.0;
    for (int k = 0; k < column.count; ++k) {
        const int i = column.index[k];
        if (reference_[basic_index[i]]) exact += column.array[i] * column.array[i];
    }
    const double w_q = weight_[entering];
    if (w_q > kResetRatio * exact || exact > kResetRatio * w_q) {
        reset(position);
        // the basis change is still to be made: the leaving column will be nonbasic
        reference_[leaving] = 1;
        reference_[entering] = 0;
        return true;
    }
    const double w = std::max(exact, 1e-12);
    const double inv_pivot = 1.0 / pivot;
    for (int k = 0; k < row.count; ++k) {
        const int j = row.index[k];
        if (position[j] >= 0 || j == entering) continue;
        const double ratio = row.array[j] * inv_pivot;
        weight_[j] = std::max(weight_[j], ratio * ratio * w);
    }
    weight_[leaving] = std::max(w * inv_pivot * inv_pivot, 1.0);
    weight_[entering] = 1.0;
    return false;
}

}  // namespace model
