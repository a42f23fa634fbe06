#include "lp/simplex_engine.h"

#include <algorithm>
#include <cmath>

namespace lp {

namespace {

bool IsNegativeZero(double v) {
    return v == 0.0 && std::signbit(v);
}

// Calls f(j, e) for every entry of the node that is not 0.0, in increasing j.
template <class F>
inline void ForEachEntry(const EMatrix& node, F&& f) {
    if (node.fl == 0) {
        const double* e = node.Edata.E;
        for (std::int32_t j = 0; j < node.N; ++j)
            if (e[j] != 0.0) f(j, e[j]);
    } else {
        const E_Ef* r = node.Edata.Eef;
        for (std::int32_t k = 0; k < node.fl; ++k) f(r[k].n, r[k].En);
    }
}

// Entry j of a node, as Get gives it, by binary search in a sparse node.
double EntryAt(const EMatrix& node, std::int32_t j) {
    if (node.fl == 0) return node.Edata.E[j];
    const E_Ef* first = node.Edata.Eef;
    const E_Ef* last = first + node.fl;
    const E_Ef* it =
        std::lower_bound(first, last, j, [](const E_Ef& e, std::int32_t k) { return e.n < k; });
    return it != last && it->n == j ? it->En : 0.0;
}

// A node applied to the column exactly as the plain method does it, every position included.
void ApplyInFull(const EMatrix& node, std::vector<double>& aa) {
    const std::int32_t m = std::int32_t(aa.size());
    const std::int32_t r = node.Column;
    const double ar = aa[r];
    std::int32_t k = 0;
    for (std::int32_t j = 0; j < m; ++j) {
        double e;
        if (node.fl == 0) {
            e = node.Edata.E[j];
        } else {
            while (k < node.fl && node.Edata.Eef[k].n < j) ++k;
            e = k < node.fl && node.Edata.Eef[k].n == j ? node.Edata.Eef[k].En : 0.0;
        }
        if (j != r) aa[j] = e * ar + aa[j];
    }
    aa[r] = node.Get(r) * ar;
}

}  // namespace

SimplexEngine::SimplexEngine(const SparseColumns& columns, std::int32_t* basis, double* x)
    : A_(columns),
      m_(columns.rows),
      n_(columns.cols),
      basis_(basis),
      x_(x),
      E_(columns.rows),
      Cx_(std::size_t(m_), 0.0),
      AA_(std::size_t(m_), 0.0),
      EE_(std::size_t(m_), 0.0),
      basic_(std::size_t(n_), 0),
      in_negzero_(std::size_t(m_), 0),
      guard_(basis, columns.rows) {
    for (std::int32_t i = 0; i < m_; ++i) basic_[basis_[i]] = 1;
}

void SimplexEngine::SetCosts(const double* costs) {
    costs_ = costs;
    iteration_ = 0;
    guard_ = CycleGuard(basis_, m_);
}

// Cx times the column of x, the sum in row order from 0.0, as the matrix product gives it.
double SimplexEngine::Objective() const {
    double s = 0.0;
    for (std::int32_t k = 0; k < m_; ++k) s += Cx_[k] * x_[k];
    return s;
}

// Cx times the eta matrices from the newest to the oldest: only entry r of each changes.
void SimplexEngine::Backward() {
    for (std::size_t i = etas_.size(); i-- > 0;) {
        const EMatrix& node = *etas_[i].node;
        double sum = 0.0;
        ForEachEntry(node, [&](std::int32_t j, double e) {
            if (Cx_[j] != 0.0) sum += e * Cx_[j];
        });
        Cx_[node.Column] = sum;
    }
}

// The entering column: the most negative reduced cost (lowest index on ties), or under the
// smallest-index rule the first column with a reduced cost below the threshold; -1: optimal.
std::int32_t SimplexEngine::Price(bool smallest_index) const {
    bool finite = true;
    for (std::int32_t k = 0; k < m_; ++k)
        if (!std::isfinite(Cx_[k])) finite = false;
    std::vector<double> full;
    double c_min = kSearchStart;
    std::int32_t s_min = -1;
    for (std::int32_t j = 0; j < n_; ++j) {
        if (basic_[j] || (excluded_ && (*excluded_)[j])) continue;
        double product = 0.0;
        if (finite) {
            for (std::size_t p = A_.start[j]; p < A_.start[j + 1]; ++p)
                product += Cx_[A_.row[p]] * A_.value[p];
        } else {
            // 0 * inf is not 0: every row takes part, as in the plain product.
            full.resize(std::size_t(m_));
            A_.Scatter(j, full.data());
            for (std::int32_t k = 0; k < m_; ++k) product += Cx_[k] * full[k];
        }
        double d = costs_[j] - product;
        if (smallest_index) {
            if (d < optimality_) return j;
        } else if (d < c_min) {
            c_min = d;
            s_min = j;
        }
    }
    if (smallest_index || c_min >= optimality_) return -1;
    return s_min;
}

// Column s times the eta matrices from the oldest to the newest.
//
// For a position j that a node does not store, the plain method computes 0*ar + y, which is y
// unless y is -0.0 (it becomes +0.0 when the product is +0.0). The positions holding -0.0 are
// therefore kept in a short list and updated with the node's own entry there, exactly as the
// plain method does; every other unstored position is left alone. The same argument lets a
// node with ar = 0 touch only those positions and its own row.
void SimplexEngine::Forward(std::int32_t s) {
    A_.Scatter(s, AA_.data());
    negzero_.clear();
    for (std::size_t p = A_.negzero_start[s]; p < A_.negzero_start[s + 1]; ++p) {
        negzero_.push_back(A_.negzero_row[p]);
        in_negzero_[A_.negzero_row[p]] = 1;
    }
    for (const EtaView& eta : etas_) {
        const EMatrix& node = *eta.node;
        const std::int32_t r = node.Column;
        const double ar = AA_[r];
        if (!std::isfinite(ar)) {
            ApplyInFull(node, AA_);
            for (std::int32_t j : negzero_) in_negzero_[j] = 0;
            negzero_.clear();
            for (std::int32_t k = 0; k < m_; ++k)
                if (IsNegativeZero(AA_[k])) {
                    negzero_.push_back(k);
                    in_negzero_[k] = 1;
                }
            continue;
        }
        // The negative zeros first, with the entry the node has there (stored or not).
        for (std::int32_t j : negzero_)
            if (j != r) AA_[j] = EntryAt(node, j) * ar + AA_[j];
        if (ar != 0.0) {
            ForEachEntry(node, [&](std::int32_t j, double e) {
                if (j == r || in_negzero_[j]) return;
                AA_[j] = e * ar + AA_[j];
                if (IsNegativeZero(AA_[j])) {
                    negzero_.push_back(j);
                    in_negzero_[j] = 2;  // new: already updated by this node
                }
            });
        }
        AA_[r] = eta.diagonal * ar;
        if (IsNegativeZero(AA_[r]) && !in_negzero_[r]) {
            negzero_.push_back(r);
            in_negzero_[r] = 2;
        }
        // Keep only the positions that still hold -0.0.
        std::size_t kept = 0;
        for (std::int32_t j : negzero_) {
            if (IsNegativeZero(AA_[j])) {
                negzero_[kept++] = j;
                in_negzero_[j] = 1;
            } else {
                in_negzero_[j] = 0;
            }
        }
        negzero_.resize(kept);
    }
    for (std::int32_t j : negzero_) in_negzero_[j] = 0;
}

// The leaving row: the smallest ratio over the entries above the pivot tolerance (lowest row
// on ties, or under the smallest-index rule the lowest basic column); -1 when none is found.
std::int32_t SimplexEngine::RatioTest(bool smallest_index, double& th_min) const {
    th_min = kSearchStart;
    std::int32_t r_min = -1;
    for (std::int32_t i = 0; i < m_; ++i) {
        double th;
        if (held_ && (*held_)[basis_[i]]) {
            // A basic column held at zero leaves before it could move either way.
            if (!(std::fabs(AA_[i]) > pivot_tolerance_)) continue;
            th = 0.0;
        } else {
            if (!(AA_[i] > pivot_tolerance_)) continue;
            th = x_[i] / AA_[i];
        }
        if (th < th_min ||
            (smallest_index && r_min >= 0 && th == th_min && basis_[i] < basis_[r_min])) {
            th_min = th;
            r_min = i;
        }
    }
    if (harris_ > 0.0 && r_min >= 0 && !smallest_index) return HarrisRow(th_min);
    return r_min;
}

// Harris's two passes: the largest step that leaves no basic value below -harris_, then,
// among the rows whose ratio fits within it, the largest pivot. Small pivots picked only
// because their ratio is a hair smaller make the basis nearly singular.
std::int32_t SimplexEngine::HarrisRow(double& th_min) const {
    double bound = kSearchStart;
    for (std::int32_t i = 0; i < m_; ++i) {
        if (held_ && (*held_)[basis_[i]]) {
            if (std::fabs(AA_[i]) > pivot_tolerance_) bound = std::min(bound, 0.0);
        } else if (AA_[i] > pivot_tolerance_) {
            bound = std::min(bound, (x_[i] + harris_) / AA_[i]);
        }
    }
    std::int32_t r = -1;
    double best = 0.0;
    for (std::int32_t i = 0; i < m_; ++i) {
        double a;
        double th;
        if (held_ && (*held_)[basis_[i]]) {
            a = std::fabs(AA_[i]);
            if (!(a > pivot_tolerance_)) continue;
            th = 0.0;
        } else {
            a = AA_[i];
            if (!(a > pivot_tolerance_)) continue;
            th = x_[i] / a;
        }
        if (th <= bound && a > best) {
            best = a;
            r = i;
        }
    }
    th_min = std::max(0.0, (held_ && (*held_)[basis_[r]]) ? 0.0 : x_[r] / AA_[r]);
    return r;
}

void SimplexEngine::Pivot(std::int32_t r, std::int32_t s, double th_min) {
    for (std::int32_t i = 0; i < m_; ++i) {
        if (i == r) continue;
        EE_[i] = -AA_[i] / AA_[r];
        x_[i] = x_[i] - AA_[i] * th_min;
    }
    EE_[r] = 1 / AA_[r];
    x_[r] = th_min;
    basic_[basis_[r]] = 0;
    basis_[r] = s;
    basic_[s] = 1;
    tail_ = tail_->Add(EE_.data(), r);
    etas_.push_back(EtaView{tail_, tail_->Get(r)});
}

void SimplexEngine::SetRefactoring(std::int32_t every, const double* rhs,
                                   const std::vector<std::int32_t>* unit_column_of_row) {
    refactor_every_ = every;
    rhs_ = rhs;
    unit_column_of_row_ = unit_column_of_row;
}

// Rebuilds the eta file from the unit basis: the basic columns are brought in one after the
// other, the sparsest first, each pivoting on its largest entry among the rows still free;
// a +1 unit column of a free row needs no eta matrix. The basic values are then B^-1 b.
void SimplexEngine::Reinvert() {
    std::vector<std::int32_t> columns(basis_, basis_ + m_);
    std::vector<std::int32_t> order(static_cast<std::size_t>(m_));
    for (std::int32_t i = 0; i < m_; ++i) order[i] = i;
    auto nonzeros = [&](std::int32_t j) { return A_.start[j + 1] - A_.start[j]; };
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return nonzeros(columns[a]) < nonzeros(columns[b]);
    });
    E_.destroy();
    tail_ = &E_;
    etas_.clear();
    std::vector<char> taken(static_cast<std::size_t>(m_), 0);
    std::vector<std::int32_t> new_basis(static_cast<std::size_t>(m_), -1);
    std::vector<std::int32_t> pending;
    // Identity columns first: they keep their row.
    for (std::int32_t k : order) {
        std::int32_t j = columns[k];
        if (nonzeros(j) == 1 && A_.value[A_.start[j]] == 1.0 && !taken[A_.row[A_.start[j]]]) {
            std::int32_t r = A_.row[A_.start[j]];
            taken[r] = 1;
            new_basis[r] = j;
        } else {
            pending.push_back(j);
        }
    }
    // How many of the columns still to come touch each row: among equally large pivots the
    // row that fewest of them touch keeps the new eta vectors sparser. (Accepting smaller
    // pivots for sparsity was tried: on brandy it loses a dependent row's column and phase 1
    // ends at a false infeasibility.)
    std::vector<std::int32_t> row_count(static_cast<std::size_t>(m_), 0);
    for (std::int32_t j : pending)
        for (std::size_t p = A_.start[j]; p < A_.start[j + 1]; ++p) ++row_count[A_.row[p]];
    for (std::int32_t j : pending) {
        for (std::size_t p = A_.start[j]; p < A_.start[j + 1]; ++p) --row_count[A_.row[p]];
        Forward(j);
        double best = 0.0;
        for (std::int32_t i = 0; i < m_; ++i)
            if (!taken[i]) best = std::max(best, std::fabs(AA_[i]));
        if (best < 1e-11) {
            ++dropped_;  // dependent on the others: its row takes its unit column back
            continue;
        }
        std::int32_t r = -1;
        for (std::int32_t i = 0; i < m_; ++i)
            if (!taken[i] && std::fabs(AA_[i]) >= best &&
                (r < 0 || row_count[i] < row_count[r] ||
                 (row_count[i] == row_count[r] && std::fabs(AA_[i]) > std::fabs(AA_[r]))))
                r = i;
        for (std::int32_t i = 0; i < m_; ++i) EE_[i] = i == r ? 1 / AA_[r] : -AA_[i] / AA_[r];
        tail_ = tail_->Add(EE_.data(), r);
        etas_.push_back(EtaView{tail_, tail_->Get(r)});
        taken[r] = 1;
        new_basis[r] = j;
    }
    for (std::int32_t i = 0; i < m_; ++i)
        if (new_basis[i] < 0) new_basis[i] = (*unit_column_of_row_)[i];
    std::fill(basic_.begin(), basic_.end(), 0);
    for (std::int32_t i = 0; i < m_; ++i) {
        basis_[i] = new_basis[i];
        basic_[basis_[i]] = 1;
    }
    // x = B^-1 b through the new eta file.
    for (std::int32_t i = 0; i < m_; ++i) AA_[i] = rhs_[i];
    for (const EtaView& eta : etas_) {
        const EMatrix& node = *eta.node;
        const std::int32_t r = node.Column;
        const double ar = AA_[r];
        if (ar != 0.0)
            ForEachEntry(node, [&](std::int32_t j, double e) {
                if (j != r) AA_[j] += e * ar;
            });
        AA_[r] = eta.diagonal * ar;
    }
    for (std::int32_t i = 0; i < m_; ++i) x_[i] = AA_[i];
    ++reinversions_;
    pivots_since_rebuild_ = 0;
}

SimplexVerdict SimplexEngine::Run(const IterationObserver& observe, std::int64_t limit) {
    std::int64_t pivots = 0;
    // With rebuilds on, a verdict counts only when the eta file was fresh: otherwise the file
    // is rebuilt, the values recomputed, and the same iteration priced again.
    bool rechecking = false;
    bool smallest_index = false;
    auto check_again = [&] {
        if (refactor_every_ <= 0 || pivots_since_rebuild_ == 0) return false;
        Reinvert();
        rechecking = true;
        return true;
    };
    for (;;) {
        for (std::int32_t i = 0; i < m_; ++i) Cx_[i] = costs_[basis_[i]];
        double objective = Objective();
        if (!rechecking) {
            if (observe) observe(iteration_, objective);
            CycleGuard::Rule rule = guard_.Visit(iteration_, objective);
            if (rule == CycleGuard::Rule::kStop) return SimplexVerdict::Cycling;
            smallest_index = rule == CycleGuard::Rule::kSmallestIndex;
        }
        Backward();
        std::int32_t s = Price(smallest_index);
        if (s < 0) {
            if (check_again()) continue;
            return SimplexVerdict::Optimal;
        }
        Forward(s);
        double th_min;
        std::int32_t r = RatioTest(smallest_index, th_min);
        if (r < 0) {
            if (check_again()) continue;
            return SimplexVerdict::Unbounded;
        }
        rechecking = false;
        guard_.Pivot(basis_[r], s);
        Pivot(r, s, th_min);
        ++iteration_;
        if (refactor_every_ > 0 && ++pivots_since_rebuild_ >= refactor_every_) Reinvert();
        if (limit >= 0 && ++pivots >= limit) return SimplexVerdict::Stopped;
    }
}

}  // namespace lp
