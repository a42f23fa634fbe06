// Duplicate columns and parallel rows: columns (rows) whose entries are multiples of one
// another, found by a hash of their rows (columns) and their entries scaled by the first.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "model/presolver.h"

namespace model {

namespace {

// Entries (and costs) equal to this relative part are equal.
constexpr double kSameEntry = 1e-12;

bool Same(double a, double b) {
    return std::fabs(a - b) <= kSameEntry * std::max(std::fabs(a), std::fabs(b));
}

// The hash of a list of (index, entry) sorted by index, the entries scaled by the first.
std::uint64_t HashOf(const std::vector<std::pair<int, double>>& entries) {
    const double first = entries[0].second;
    std::uint64_t h = 1469598103934665603ULL;
    for (const auto& [i, v] : entries) {
        // the scaled entry to 20 bits or so: equal multiples hash alike
        const auto q = static_cast<std::int64_t>(std::llround(v / first * 1048576.0));
        h = (h ^ static_cast<std::uint64_t>(i)) * 1099511628211ULL;
        h = (h ^ static_cast<std::uint64_t>(q)) * 1099511628211ULL;
    }
    return h;
}

}  // namespace

int Presolver::parallelRows() {
    std::vector<std::pair<std::uint64_t, int>> keys;
    std::vector<std::pair<int, double>> entries;
    for (int i = 0; i < m_.num_row; ++i) {
        if (!row_on_[i] || a_.row_count[i] < 2) continue;
        entries.clear();
        for (int e = a_.row_head[i]; e >= 0; e = a_.row_next[e])
            entries.emplace_back(a_.col[e], a_.value[e]);
        std::sort(entries.begin(), entries.end());
        keys.emplace_back(HashOf(entries), i);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<double> value_in_col(static_cast<std::size_t>(m_.num_col), 0.0);
    int removed = 0;
    for (std::size_t g = 0; g < keys.size() && !done_;) {
        std::size_t end = g + 1;
        while (end < keys.size() && keys[end].first == keys[g].first) ++end;
        if (end - g > 1) {
            const int i = keys[g].second;
            for (int e = a_.row_head[i]; e >= 0; e = a_.row_next[e])
                value_in_col[a_.col[e]] = a_.value[e];
            for (std::size_t q = g + 1; q < end && !done_; ++q) {
                const int k = keys[q].second;
                if (!row_on_[k] || a_.row_count[k] != a_.row_count[i]) continue;
                const int e0 = a_.row_head[k];
                const double vi = value_in_col[a_.col[e0]];
                if (vi == 0.0) continue;
                const double alpha = a_.value[e0] / vi;
                bool same = true;
                for (int e = a_.row_head[k]; e >= 0 && same; e = a_.row_next[e])
                    same = Same(a_.value[e], alpha * value_in_col[a_.col[e]]);
                if (!same) continue;
                parallelPair(i, k, alpha);
                ++removed;
            }
            for (int e = a_.row_head[i]; e >= 0; e = a_.row_next[e]) value_in_col[a_.col[e]] = 0.0;
        }
        g = end;
    }
    return removed;
}

// a_k = alpha a_i: row k's sides over alpha tighten row i's; row k goes.
void Presolver::parallelPair(int i, int k, double alpha) {
    const double from_lower = alpha > 0 ? row_lower_[k] / alpha : row_upper_[k] / alpha;
    const double from_upper = alpha > 0 ? row_upper_[k] / alpha : row_lower_[k] / alpha;
    double lower = row_lower_[i], upper = row_upper_[i];
    if (from_lower > lower + presolveTolerance(from_lower)) lower = from_lower;
    if (from_upper < upper - presolveTolerance(from_upper)) upper = from_upper;
    if (lower > upper) {
        if (lower - upper > presolveTolerance(std::max(std::fabs(lower), std::fabs(upper)))) {
            infeasible("rows " + rowName(i) + " and " + rowName(k) +
                       " are parallel with sides that exclude each other");
            return;
        }
        // crossed by rounding: row i keeps its own side
        if (lower != row_lower_[i])
            lower = upper;
        else
            upper = lower;
    }
    Reduction r{ReductionKind::kParallelRow};
    r.row = k;
    r.other = i;
    r.a = alpha;
    r.old_lower = row_lower_[i];
    r.old_upper = row_upper_[i];
    r.new_lower = lower;
    r.new_upper = upper;
    out_.stack.push_back(r);
    removeRow(k);
    row_lower_[i] = lower;
    row_upper_[i] = upper;
    queueRow(i);
}

int Presolver::duplicateColumns() {
    const int n = m_.num_col;
    std::vector<std::pair<std::uint64_t, int>> keys;
    std::vector<std::pair<int, double>> entries;
    for (int j = 0; j < n; ++j) {
        if (!col_on_[j] || a_.col_count[j] == 0 || lower_[j] == upper_[j]) continue;
        entries.clear();
        for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e])
            entries.emplace_back(a_.row[e], a_.value[e]);
        std::sort(entries.begin(), entries.end());
        keys.emplace_back(HashOf(entries), j);
    }
    std::sort(keys.begin(), keys.end());
    std::vector<double> value_in_row(static_cast<std::size_t>(m_.num_row), 0.0);
    int removed = 0;
    for (std::size_t g = 0; g < keys.size();) {
        std::size_t end = g + 1;
        while (end < keys.size() && keys[end].first == keys[g].first) ++end;
        for (std::size_t p = g; p + 1 < end; ++p) {
            const int j = keys[p].second;
            if (!col_on_[j] || lower_[j] == upper_[j]) continue;
            for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e])
                value_in_row[a_.row[e]] = a_.value[e];
            for (std::size_t q = p + 1; q < end && col_on_[j]; ++q) {
                const int k = keys[q].second;
                if (!col_on_[k] || a_.col_count[k] != a_.col_count[j]) continue;
                const int e0 = a_.col_head[k];
                const double vj = value_in_row[a_.row[e0]];
                if (vj == 0.0) continue;
                const double alpha = a_.value[e0] / vj;
                bool same = true;
                for (int e = a_.col_head[k]; e >= 0 && same; e = a_.col_next[e])
                    same = Same(a_.value[e], alpha * value_in_row[a_.row[e]]);
                if (same && duplicatePair(j, k, alpha)) ++removed;
            }
            for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e]) value_in_row[a_.row[e]] = 0.0;
            // (a column j took out keeps its entries listed, so the loop above cleaned up)
        }
        g = end;
    }
    return removed;
}

// a_k = alpha a_j: merged, or x_k (or x_j) sent to a bound; false when neither applies.
bool Presolver::duplicatePair(int j, int k, double alpha) {
    const double s = m_.senseSign();
    const double delta = cost_[k] - alpha * cost_[j];
    if (Same(cost_[k], alpha * cost_[j])) {
        const double lk = alpha > 0 ? lower_[k] : upper_[k];
        const double uk = alpha > 0 ? upper_[k] : lower_[k];
        const double lower =
            lower_[j] == -kInf || std::fabs(lk) == kInf ? -kInf : lower_[j] + alpha * lk;
        const double upper =
            upper_[j] == kInf || std::fabs(uk) == kInf ? kInf : upper_[j] + alpha * uk;
        if (lower == -kInf && upper == kInf) return false;  // a free sum could not be split
        Reduction r{ReductionKind::kMergedColumns};
        r.col = k;
        r.other = j;
        r.a = alpha;
        r.old_lower = lower_[j];
        r.old_upper = upper_[j];
        out_.stack.push_back(r);
        removeCol(k);
        setBounds(j, lower, upper);
        return true;
    }
    // d_k = alpha d_j + delta, d_j = (d_k - delta) / alpha; a delta of rounding size decides
    // nothing
    if (std::fabs(delta) <= 1e-9 * (1.0 + std::fabs(cost_[k]))) return false;
    auto sign_of = [](double l, double u) {  // the sign s d has at an optimum, 0 if any
        return u == kInf && l > -kInf ? 1 : l == -kInf && u < kInf ? -1 : 0;
    };
    const int sj = sign_of(lower_[j], upper_[j]), sk = sign_of(lower_[k], upper_[k]);
    const int sd = s * delta > 0 ? 1 : -1;
    if (sj != 0 && (alpha > 0 ? sj : -sj) == sd) {
        // s d_k has the sign of s delta, strictly
        const double bound = sd > 0 ? lower_[k] : upper_[k];
        if (std::fabs(bound) == kInf) return false;
        fixColumn(k, bound);
        return true;
    }
    if (sk != 0 && sk == -sd) {
        // s d_j = (s d_k - s delta) / alpha: the sign of -s delta / alpha, strictly
        const int dj = alpha > 0 ? -sd : sd;
        const double bound = dj > 0 ? lower_[j] : upper_[j];
        if (std::fabs(bound) == kInf) return false;
        fixColumn(j, bound);
        return true;
    }
    return false;
}

}  // namespace model
