#include "model/presolve.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/presolver.h"

namespace model {

namespace {

// The queues are worked off in steps this long between looks at the clock and the flag.
constexpr long long kPollEvery = 256;

constexpr int kDuplicateRounds = 3;

}  // namespace

Presolver::Presolver(const Model& m, const PresolveOptions& options, PresolveResult& out)
    : m_(m),
      options_(options),
      out_(out),
      lower_(m.col_lower),
      upper_(m.col_upper),
      cost_(m.col_cost),
      row_lower_(m.row_lower),
      row_upper_(m.row_upper),
      offset_(m.offset),
      row_on_(static_cast<std::size_t>(m.num_row), 1),
      col_on_(static_cast<std::size_t>(m.num_col), 1),
      row_queued_(static_cast<std::size_t>(m.num_row), 0),
      col_queued_(static_cast<std::size_t>(m.num_col), 0),
      bounds_unchecked_(static_cast<std::size_t>(m.num_col), 1),
      activity_(static_cast<std::size_t>(m.num_row)),
      activity_stale_(static_cast<std::size_t>(m.num_row), 1),
      activity_updates_(static_cast<std::size_t>(m.num_row), 0),
      entry_of_col_(static_cast<std::size_t>(m.num_col), -1),
      started_(std::chrono::steady_clock::now()) {
    a_.init(m.num_row, m.num_col);
    // Entries added backwards, so that each list runs in the model's order; explicit zeros
    // are no entries.
    for (int j = m.num_col - 1; j >= 0; --j)
        for (int k = m.a_start[j + 1] - 1; k >= m.a_start[j]; --k)
            if (m.a_value[k] != 0.0) a_.add(m.a_index[k], j, m.a_value[k]);
}

std::string Presolver::rowName(int i) const {
    return m_.row_names.size() == static_cast<std::size_t>(m_.num_row) ? m_.row_names[i]
                                                                       : std::to_string(i);
}

std::string Presolver::colName(int j) const {
    return m_.col_names.size() == static_cast<std::size_t>(m_.num_col) ? m_.col_names[j]
                                                                       : std::to_string(j);
}

void Presolver::queueRow(int i) {
    if (row_on_[i] && !row_queued_[i]) {
        row_queued_[i] = 1;
        row_queue_.push_back(i);
    }
}

void Presolver::queueCol(int j) {
    bounds_unchecked_[j] = 1;
    queueColForCost(j);
}

void Presolver::queueColForCost(int j) {
    if (col_on_[j] && !col_queued_[j]) {
        col_queued_[j] = 1;
        col_queue_.push_back(j);
    }
}

void Presolver::removeRow(int i) {
    row_on_[i] = 0;
    ++out_.rows_removed;
    for (int e = a_.row_head[i]; e >= 0; e = a_.row_next[e]) {
        a_.unlinkFromCol(e);
        queueCol(a_.col[e]);
    }
}

void Presolver::removeCol(int j) {
    col_on_[j] = 0;
    ++out_.cols_removed;
    for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e]) {
        a_.unlinkFromRow(e);
        changeActivity(a_.row[e], a_.value[e], lower_[j], upper_[j], -1);
        queueRow(a_.row[e]);
    }
}

int Presolver::pushRowList(int i, int skip, int& count) {
    const int first = static_cast<int>(out_.list_index.size());
    for (int e = a_.row_head[i]; e >= 0; e = a_.row_next[e]) {
        if (a_.col[e] == skip) continue;
        out_.list_index.push_back(a_.col[e]);
        out_.list_value.push_back(a_.value[e]);
    }
    count = static_cast<int>(out_.list_index.size()) - first;
    return first;
}

int Presolver::pushColList(int j, int skip, int& count) {
    const int first = static_cast<int>(out_.list_index.size());
    for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e]) {
        if (a_.row[e] == skip) continue;
        out_.list_index.push_back(a_.row[e]);
        out_.list_value.push_back(a_.value[e]);
    }
    count = static_cast<int>(out_.list_index.size()) - first;
    return first;
}

void Presolver::fixColumn(int j, double v) {
    Reduction r{ReductionKind::kFixedColumn};
    r.col = j;
    r.value = v;
    r.cost = cost_[j];
    r.old_lower = lower_[j];
    r.old_upper = upper_[j];
    r.col_first = pushColList(j, -1, r.col_count);
    out_.stack.push_back(r);
    if (v != 0.0) {
        offset_ += cost_[j] * v;
        for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e]) {
            const int i = a_.row[e];
            const double shift = a_.value[e] * v;
            if (row_lower_[i] > -kInf) row_lower_[i] -= shift;
            if (row_upper_[i] < kInf) row_upper_[i] -= shift;
        }
    }
    removeCol(j);
    lower_[j] = upper_[j] = v;
}

bool Presolver::narrowedBounds(int j, double from_lower, double from_upper, double& lower,
                               double& upper) const {
    lower = lower_[j];
    upper = upper_[j];
    const bool tighter_lower = from_lower > lower + presolveTolerance(from_lower);
    const bool tighter_upper = from_upper < upper - presolveTolerance(from_upper);
    if (tighter_lower) lower = from_lower;
    if (tighter_upper) upper = from_upper;
    if (lower <= upper) return true;
    if (lower - upper > presolveTolerance(std::max(std::fabs(lower), std::fabs(upper))))
        return false;
    if (tighter_lower)
        lower = upper;
    else
        upper = lower;
    return true;
}

void Presolver::setBounds(int j, double lower, double upper) {
    for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e]) {
        changeActivity(a_.row[e], a_.value[e], lower_[j], upper_[j], -1);
        changeActivity(a_.row[e], a_.value[e], lower, upper, 1);
        queueRow(a_.row[e]);
    }
    lower_[j] = lower;
    upper_[j] = upper;
    queueCol(j);
}

void Presolver::infeasible(const std::string& what) {
    if (done_) return;
    done_ = true;
    out_.status = PresolveStatus::kInfeasible;
    out_.message = what;
}

bool Presolver::limitReached() {
    if (polls_++ % kPollEvery != 0) return false;
    if (options_.interrupt && options_.interrupt->load()) {
        out_.status = PresolveStatus::kInterrupted;
        out_.message = "interrupted in presolve";
    } else if (options_.time_limit < kInf &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() >
                   options_.time_limit) {
        out_.status = PresolveStatus::kTimeLimit;
        out_.message = "time limit reached in presolve";
    } else {
        return false;
    }
    done_ = true;
    return true;
}

void Presolver::run() {
    for (int j = m_.num_col - 1; j >= 0; --j) queueCol(j);
    for (int i = m_.num_row - 1; i >= 0; --i) queueRow(i);
    for (int round = 0; !done_; ++round) {
        while (!done_ && (!row_queue_.empty() || !col_queue_.empty())) {
            while (!done_ && !col_queue_.empty() && !limitReached()) {
                const int j = col_queue_.back();
                col_queue_.pop_back();
                col_queued_[j] = 0;
                if (col_on_[j]) examineCol(j);
            }
            while (!done_ && !row_queue_.empty() && col_queue_.empty() && !limitReached()) {
                const int i = row_queue_.back();
                row_queue_.pop_back();
                row_queued_[i] = 0;
                if (row_on_[i]) examineRow(i);
            }
        }
        // the searches for duplicates and dual bounds look at every column: a few rounds only
        if (done_ || round == kDuplicateRounds) break;
        const int found = duplicateColumns() + parallelRows();
        if (found + dominatedByDualBounds() == 0) break;
    }
    if (!done_) buildReduced();
}

void Presolver::buildReduced() {
    Model& r = out_.reduced;
    r.name = m_.name;
    r.sense = m_.sense;
    r.offset = offset_;
    std::vector<int> new_row(static_cast<std::size_t>(m_.num_row), -1);
    for (int i = 0; i < m_.num_row; ++i) {
        if (!row_on_[i]) continue;
        new_row[i] = static_cast<int>(out_.row_of.size());
        out_.row_of.push_back(i);
        r.row_lower.push_back(row_lower_[i]);
        r.row_upper.push_back(row_upper_[i]);
        if (m_.row_names.size() == static_cast<std::size_t>(m_.num_row))
            r.row_names.push_back(m_.row_names[i]);
    }
    r.num_row = static_cast<int>(out_.row_of.size());
    r.a_start.push_back(0);
    std::vector<std::pair<int, double>> column;
    for (int j = 0; j < m_.num_col; ++j) {
        if (!col_on_[j]) continue;
        out_.col_of.push_back(j);
        r.col_cost.push_back(cost_[j]);
        r.col_lower.push_back(lower_[j]);
        r.col_upper.push_back(upper_[j]);
        if (m_.col_names.size() == static_cast<std::size_t>(m_.num_col))
            r.col_names.push_back(m_.col_names[j]);
        column.clear();
        for (int e = a_.col_head[j]; e >= 0; e = a_.col_next[e])
            column.emplace_back(new_row[a_.row[e]], a_.value[e]);
        std::sort(column.begin(), column.end());
        for (const auto& [i, v] : column) {
            r.a_index.push_back(i);
            r.a_value.push_back(v);
        }
        r.a_start.push_back(static_cast<int>(r.a_index.size()));
    }
    r.num_col = static_cast<int>(out_.col_of.size());
    out_.nonzeros_removed = m_.numNonzeros() - r.numNonzeros();
    out_.col_lower = lower_;
    out_.col_upper = upper_;
}

PresolveResult presolve(const Model& m, const PresolveOptions& options) {
    PresolveResult out;
    Presolver p(m, options, out);
    p.run();
    return out;
}

}  // namespace model
