// The program's iteration. It performs exactly the floating-point operations of the plain
// method, in the same order, and so writes the same results file; it only avoids the plain
// method's costs: eta nodes are reached through an index, their entries walked directly,
// pricing runs over a column-wise copy of A without a matrix per column, and numbers are
// formatted without heap allocations.
//
// Two exactness rules make the skipped work safe. A product with an exact-zero factor is
// skipped only in a sum that starts at 0.0 and only when the other factor is finite (such a
// sum never becomes -0.0, so adding a zero changes nothing). In the forward transformation,
// y = 0*a + y changes y only when y is -0.0 (to +0.0): skipped entries are updated only while
// the column holds no negative zero, otherwise the node is applied in full.
#include <cmath>
#include <vector>

#include "host/cp866.h"
#include "lp/cycle_guard.h"
#include "lp/ematrix.h"
#include "lp/problem_data.h"
#include "lp/progress.h"
#include "lp/results_file.h"
#include "lp/results_format.h"
#include "lp/simplex.h"

SimplexVerdict LastVerdict = SimplexVerdict::Stopped;
std::string LastIterationBlock;

namespace {

bool IsNegativeZero(double v) {
    return v == 0.0 && std::signbit(v);
}

// The non-zero entries of A, column by column, rows in increasing order.
struct ColumnCopy {
    std::vector<std::size_t> start;
    std::vector<std::int32_t> row;
    std::vector<double> value;

    void Build() {
        start.assign(std::size_t(n) + 1, 0);
        for (std::int32_t i = 0; i < m; ++i)
            for (std::int32_t j = 0; j < n; ++j)
                if (A[i][j] != 0.0) ++start[std::size_t(j) + 1];
        for (std::int32_t j = 0; j < n; ++j) start[j + 1] += start[j];
        row.resize(start[n]);
        value.resize(start[n]);
        std::vector<std::size_t> fill(start.begin(), start.end() - 1);
        for (std::int32_t i = 0; i < m; ++i)
            for (std::int32_t j = 0; j < n; ++j)
                if (A[i][j] != 0.0) {
                    row[fill[j]] = i;
                    value[fill[j]++] = A[i][j];
                }
    }
};

// One eta node as the iteration reads it: its entries and Get(Column), found once.
struct EtaView {
    const EMatrix* node;
    double diagonal;
};

// Calls f(j, e) for every entry of the node that is not 0.0, in increasing j.
template <class F>
inline void ForEachEntry(const EMatrix& node, F&& f) {
    if (node.fl == 0) {
        const double* e = node.Edata.E;
        for (std::int32_t j = 0; j < EMatrix::N; ++j)
            if (e[j] != 0.0) f(j, e[j]);
    } else {
        const E_Ef* r = node.Edata.Eef;
        for (std::int32_t k = 0; k < node.fl; ++k) f(r[k].n, r[k].En);
    }
}

// Node i applied to the column exactly as the plain method does it, every position included.
void ApplyInFull(const EMatrix& node, std::vector<double>& aa) {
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

class Iteration {
  public:
    Iteration(std::ostream& out) : out_(out), E_(m) {}
    SimplexVerdict Run(std::int64_t limit);
    const std::string& LastBlock() const { return block_; }

  private:
    std::ostream& out_;
    EMatrix E_;
    EMatrix* tail_ = &E_;
    std::vector<EtaView> etas_;
    ColumnCopy columns_;
    std::vector<double> Cx_, AA_, EE_;
    std::vector<char> basic_;
    std::string block_;

    void WriteBlock(std::int64_t iteration, double objective);
    double Objective() const;
    void Backward();
    std::int32_t Price(bool smallest_index) const;
    void Forward(std::int32_t s);
    std::int32_t RatioTest(bool smallest_index, double& th_min) const;
    void Pivot(std::int32_t r, std::int32_t s, double th_min);
};

void Iteration::WriteBlock(std::int64_t iteration, double objective) {
    block_.clear();
    block_ += "Итерация N"_cp866;
    AppendInteger(block_, iteration);
    block_ += "\nЗначения базисных переменных:\n"_cp866;
    for (std::int32_t i = 0; i < m; ++i) {
        block_ += 'X';
        AppendInteger(block_, NXBasis[i] + 1LL);
        block_ += " = ";
        AppendGeneral(block_, X[i]);
        block_ += '\n';
    }
    block_ += "Значение целевой функции: "_cp866;
    AppendFixed3(block_, objective);
    block_ += "\n\n";
    out_.write(block_.data(), std::streamsize(block_.size()));
}

// Cx times the column of X, the sum in row order from 0.0, as the matrix product gives it.
double Iteration::Objective() const {
    double s = 0.0;
    for (std::int32_t k = 0; k < m; ++k) s += Cx_[k] * X[k];
    return s;
}

// Cx times the eta matrices from the newest to the oldest: only entry r of each changes.
void Iteration::Backward() {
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
std::int32_t Iteration::Price(bool smallest_index) const {
    bool finite = true;
    for (std::int32_t k = 0; k < m; ++k)
        if (!std::isfinite(Cx_[k])) finite = false;
    double c_min = kSearchStart;
    std::int32_t s_min = -1;
    for (std::int32_t j = 0; j < n; ++j) {
        if (basic_[j]) continue;
        double product = 0.0;
        if (finite) {
            for (std::size_t p = columns_.start[j]; p < columns_.start[j + 1]; ++p)
                product += Cx_[columns_.row[p]] * columns_.value[p];
        } else {
            for (std::int32_t k = 0; k < m; ++k) product += Cx_[k] * A[k][j];
        }
        double d = C[j] - product;
        if (smallest_index) {
            if (d < kOptimalityThreshold) return j;
        } else if (d < c_min) {
            c_min = d;
            s_min = j;
        }
    }
    if (smallest_index || c_min >= kOptimalityThreshold) return -1;
    return s_min;
}

// Column s times the eta matrices from the oldest to the newest.
void Iteration::Forward(std::int32_t s) {
    std::int32_t negative_zeros = 0;
    for (std::int32_t k = 0; k < m; ++k) {
        AA_[k] = A[k][s];
        if (IsNegativeZero(AA_[k])) ++negative_zeros;
    }
    for (const EtaView& eta : etas_) {
        const EMatrix& node = *eta.node;
        const std::int32_t r = node.Column;
        const double ar = AA_[r];
        if (negative_zeros > 0 || !std::isfinite(ar)) {
            ApplyInFull(node, AA_);
            negative_zeros = 0;
            for (std::int32_t k = 0; k < m; ++k)
                if (IsNegativeZero(AA_[k])) ++negative_zeros;
            continue;
        }
        // With a zero ar and no negative zero in the column, every e*ar + y equals y.
        if (ar != 0.0) {
            ForEachEntry(node, [&](std::int32_t j, double e) {
                if (j == r) return;
                AA_[j] = e * ar + AA_[j];
                if (IsNegativeZero(AA_[j])) ++negative_zeros;
            });
        }
        AA_[r] = eta.diagonal * ar;
        if (IsNegativeZero(AA_[r])) ++negative_zeros;
    }
}

// The leaving row: the smallest ratio over the entries above the pivot tolerance (lowest row
// on ties, or under the smallest-index rule the lowest basic column); -1 when none is found.
std::int32_t Iteration::RatioTest(bool smallest_index, double& th_min) const {
    th_min = kSearchStart;
    std::int32_t r_min = -1;
    for (std::int32_t i = 0; i < m; ++i) {
        if (!(AA_[i] > kPivotTolerance)) continue;
        double th = X[i] / AA_[i];
        if (th < th_min ||
            (smallest_index && r_min >= 0 && th == th_min && NXBasis[i] < NXBasis[r_min])) {
            th_min = th;
            r_min = i;
        }
    }
    return r_min;
}

void Iteration::Pivot(std::int32_t r, std::int32_t s, double th_min) {
    for (std::int32_t i = 0; i < m; ++i) {
        if (i == r) continue;
        EE_[i] = -AA_[i] / AA_[r];
        X[i] = X[i] - AA_[i] * th_min;
    }
    EE_[r] = 1 / AA_[r];
    X[r] = th_min;
    basic_[NXBasis[r]] = 0;
    NXBasis[r] = s;
    basic_[s] = 1;
    tail_ = tail_->Add(EE_.data(), r);
    etas_.push_back(EtaView{tail_, tail_->Get(r)});
}

SimplexVerdict Iteration::Run(std::int64_t limit) {
    Cx_.assign(std::size_t(m), 0.0);
    AA_.assign(std::size_t(m), 0.0);
    EE_.assign(std::size_t(m), 0.0);
    basic_.assign(std::size_t(n), 0);
    for (std::int32_t i = 0; i < m; ++i) basic_[NXBasis[i]] = 1;
    columns_.Build();
    CycleGuard guard(NXBasis, m);
    for (std::int64_t iteration = 0;; ++iteration) {
        for (std::int32_t i = 0; i < m; ++i) Cx_[i] = C[NXBasis[i]];
        ShowIteration(iteration);
        double objective = Objective();
        WriteBlock(iteration, objective);
        bool smallest_index = guard.Visit(iteration, objective);
        Backward();
        std::int32_t s = Price(smallest_index);
        if (s < 0) {
            out_ << "\nДанное решение является оптимальным!\n"_cp866;
            return SimplexVerdict::Optimal;
        }
        Forward(s);
        double th_min;
        std::int32_t r = RatioTest(smallest_index, th_min);
        if (r < 0) {
            out_ << "\nОптимум неограничен...!\n"_cp866;
            return SimplexVerdict::Unbounded;
        }
        guard.Pivot(NXBasis[r], s);
        Pivot(r, s, th_min);
        if (limit >= 0 && iteration + 1 >= limit) return SimplexVerdict::Stopped;
    }
}

}  // namespace

SimplexVerdict RunSimplex(std::ostream& out, std::int64_t iteration_limit) {
    BeforeTimeWork();
    SimplexVerdict verdict;
    {
        Iteration run(out);
        verdict = run.Run(iteration_limit);
        LastIterationBlock = run.LastBlock();
    }
    AfterTimeWork();
    return verdict;
}

void MultiSimplex() {
    LastVerdict = RunSimplex(OFile);
}
