#include "model/factor.h"

#include <algorithm>
#include <cmath>

namespace model {

void Factor::setup(int num_row, int num_col, const int* a_start, const int* a_index,
                   const double* a_value) {
    m_ = num_row;
    n_ = num_col;
    a_start_ = a_start;
    a_index_ = a_index;
    a_value_ = a_value;
    update_limit_ = std::min(100 + m_ / 100, 1000);
    work_.assign(m_, 0.0);
}

void Factor::setPivotThreshold(double u) {
    pivot_threshold_ = std::clamp(u, 0.001, 0.9);
}

void Factor::loadColumn(int column, std::vector<double>& dense) const {
    if (column >= n_) {
        dense[column - n_] = 1.0;
        return;
    }
    for (int k = a_start_[column]; k < a_start_[column + 1]; ++k) {
        dense[a_index_[k]] += a_value_[k];
    }
}

int Factor::build(std::vector<int>& basic_index) {
    mends_.clear();
    num_updates_ = 0;
    unstable_ = false;
    eta_position_.clear();
    eta_start_.assign(1, 0);
    eta_index_.clear();
    eta_value_.clear();
    const int m = m_;
    for (int attempt = 0;; ++attempt) {
        // lu_ holds B column-major: entry (i, k) at lu_[k * m + i].
        lu_.assign(static_cast<size_t>(m) * m, 0.0);
        for (int k = 0; k < m; ++k) {
            std::vector<double> column(m, 0.0);
            loadColumn(basic_index[k], column);
            std::copy(column.begin(), column.end(), lu_.begin() + static_cast<size_t>(k) * m);
        }
        row_perm_.assign(m, -1);
        std::vector<char> pivoted(m, 0);
        std::vector<int> deficient;
        for (int k = 0; k < m; ++k) {
            double* col = &lu_[static_cast<size_t>(k) * m];
            int pivot_row = -1;
            double best = kPivotTolerance;
            for (int i = 0; i < m; ++i) {
                if (!pivoted[i] && std::fabs(col[i]) > best) {
                    best = std::fabs(col[i]);
                    pivot_row = i;
                }
            }
            if (pivot_row < 0) {
                deficient.push_back(k);
                continue;
            }
            row_perm_[k] = pivot_row;
            pivoted[pivot_row] = 1;
            const double pivot = col[pivot_row];
            for (int i = 0; i < m; ++i) {
                if (!pivoted[i] && col[i] != 0.0) col[i] /= pivot;
            }
            for (int j = k + 1; j < m; ++j) {
                double* cj = &lu_[static_cast<size_t>(j) * m];
                const double u = cj[pivot_row];
                if (u == 0.0) continue;
                for (int i = 0; i < m; ++i) {
                    if (!pivoted[i] && col[i] != 0.0) cj[i] -= col[i] * u;
                }
            }
        }
        if (deficient.empty()) break;
        // Put the logicals of the unpivoted rows in the deficient positions and start again.
        int next = 0;
        for (int k : deficient) {
            while (pivoted[next]) ++next;
            mends_.push_back({k, basic_index[k], n_ + next});
            basic_index[k] = n_ + next;
            ++next;
        }
        if (attempt > 2) break;
    }
    return static_cast<int>(mends_.size());
}

// Solves with the dense LU of the last build: B0 x = b (transpose false, b and the result
// in x: b by row, the result by position) or B0^T y = c (c by position, y by row).
void Factor::solveDense(std::vector<double>& x, bool transpose) const {
    const int m = m_;
    auto entry = [&](int i, int k) { return lu_[static_cast<size_t>(k) * m + i]; };
    std::vector<int> step_of_row(m);
    for (int k = 0; k < m; ++k) step_of_row[row_perm_[k]] = k;
    std::vector<double>& w = const_cast<std::vector<double>&>(work_);
    if (!transpose) {
        for (int k = 0; k < m; ++k) {
            const double v = x[row_perm_[k]];
            if (v == 0.0) continue;
            for (int i = 0; i < m; ++i) {
                if (step_of_row[i] > k) x[i] -= entry(i, k) * v;
            }
        }
        for (int k = m - 1; k >= 0; --k) {
            const int r = row_perm_[k];
            double v = x[r];
            for (int j = k + 1; j < m; ++j) v -= entry(r, j) * w[j];
            w[k] = v / entry(r, k);
        }
        for (int k = 0; k < m; ++k) x[k] = w[k];
    } else {
        for (int k = 0; k < m; ++k) {
            double v = x[k];
            for (int j = 0; j < k; ++j) v -= entry(row_perm_[j], k) * w[j];
            w[k] = v / entry(row_perm_[k], k);
        }
        for (int k = 0; k < m; ++k) x[row_perm_[k]] = w[k];
        for (int k = m - 1; k >= 0; --k) {
            const int r = row_perm_[k];
            double v = x[r];
            for (int i = 0; i < m; ++i) {
                if (step_of_row[i] > k) v -= entry(i, k) * x[i];
            }
            x[r] = v;
        }
    }
}

void Factor::ftran(HVector& rhs, double /*expected_density*/) {
    solveDense(rhs.array, false);
    for (size_t e = 0; e < eta_position_.size(); ++e) {
        const int p = eta_position_[e];
        double& xp = rhs.array[p];
        if (xp == 0.0) continue;
        xp /= eta_value_[eta_start_[e]];
        for (int k = eta_start_[e] + 1; k < eta_start_[e + 1]; ++k) {
            rhs.array[eta_index_[k]] -= eta_value_[k] * xp;
        }
    }
    rhs.rebuildIndex();
}

void Factor::ftranForUpdate(HVector& column, double expected_density) {
    ftran(column, expected_density);
    spike_ = column.array;
}

void Factor::btran(HVector& rhs, double /*expected_density*/) {
    for (size_t e = eta_position_.size(); e-- > 0;) {
        const int p = eta_position_[e];
        double v = rhs.array[p];
        for (int k = eta_start_[e] + 1; k < eta_start_[e + 1]; ++k) {
            v -= eta_value_[k] * rhs.array[eta_index_[k]];
        }
        rhs.array[p] = v / eta_value_[eta_start_[e]];
    }
    solveDense(rhs.array, true);
    rhs.rebuildIndex();
}

bool Factor::update(const HVector& column, int row_out) {
    const double alpha = column.array[row_out];
    const double saved = spike_.empty() ? alpha : spike_[row_out];
    if (std::fabs(alpha) < kPivotTolerance ||
        std::fabs(alpha - saved) > 1e-8 * std::max(1.0, std::fabs(saved))) {
        unstable_ = true;
        return false;
    }
    // Product-form eta: the pivot first, then the other entries of the column.
    eta_position_.push_back(row_out);
    eta_index_.push_back(row_out);
    eta_value_.push_back(alpha);
    for (int k = 0; k < column.count; ++k) {
        const int i = column.index[k];
        if (i == row_out || column.array[i] == 0.0) continue;
        eta_index_.push_back(i);
        eta_value_.push_back(column.array[i]);
    }
    eta_start_.push_back(static_cast<int>(eta_index_.size()));
    ++num_updates_;
    return true;
}

bool Factor::refactorAdvised() const {
    return unstable_ || num_updates_ >= update_limit_;
}

}  // namespace model
