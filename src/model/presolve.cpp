#include "model/presolve.h"

#include <algorithm>
#include <utility>

#include "model/presolver.h"

namespace model {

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
      row_count_(static_cast<std::size_t>(m.num_row), 0),
      col_count_(static_cast<std::size_t>(m.num_col), 0),
      row_queued_(static_cast<std::size_t>(m.num_row), 0),
      col_queued_(static_cast<std::size_t>(m.num_col), 0) {
    // The row-wise copy; explicit zeros are no entries.
    r_start_.assign(static_cast<std::size_t>(m.num_row) + 1, 0);
    for (int j = 0; j < m.num_col; ++j)
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k)
            if (m.a_value[k] != 0.0) {
                ++r_start_[m.a_index[k] + 1];
                ++col_count_[j];
            }
    for (int i = 0; i < m.num_row; ++i) {
        row_count_[i] = r_start_[i + 1];
        r_start_[i + 1] += r_start_[i];
    }
    r_index_.resize(static_cast<std::size_t>(r_start_.back()));
    r_value_.resize(r_index_.size());
    std::vector<int> next(r_start_.begin(), r_start_.end() - 1);
    for (int j = 0; j < m.num_col; ++j)
        for (int k = m.a_start[j]; k < m.a_start[j + 1]; ++k)
            if (m.a_value[k] != 0.0) {
                const int p = next[m.a_index[k]]++;
                r_index_[p] = j;
                r_value_[p] = m.a_value[k];
            }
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
    if (col_on_[j] && !col_queued_[j]) {
        col_queued_[j] = 1;
        col_queue_.push_back(j);
    }
}

void Presolver::removeRow(int i) {
    row_on_[i] = 0;
    ++out_.rows_removed;
    for (int p = r_start_[i]; p < r_start_[i + 1]; ++p) {
        const int j = r_index_[p];
        if (!col_on_[j]) continue;
        --col_count_[j];
        ++out_.nonzeros_removed;
        queueCol(j);
    }
}

void Presolver::removeCol(int j) {
    col_on_[j] = 0;
    ++out_.cols_removed;
    for (int k = m_.a_start[j]; k < m_.a_start[j + 1]; ++k) {
        const int i = m_.a_index[k];
        if (!row_on_[i] || m_.a_value[k] == 0.0) continue;
        --row_count_[i];
        ++out_.nonzeros_removed;
        queueRow(i);
    }
}

void Presolver::fixColumn(int j, double v) {
    Reduction r{ReductionKind::kFixedColumn};
    r.col = j;
    r.value = v;
    r.old_lower = lower_[j];
    r.old_upper = upper_[j];
    out_.stack.push_back(r);
    lower_[j] = upper_[j] = v;
    if (v != 0.0) {
        offset_ += cost_[j] * v;
        for (int k = m_.a_start[j]; k < m_.a_start[j + 1]; ++k) {
            const int i = m_.a_index[k];
            if (!row_on_[i]) continue;
            const double shift = m_.a_value[k] * v;
            if (row_lower_[i] > -kInf) row_lower_[i] -= shift;
            if (row_upper_[i] < kInf) row_upper_[i] -= shift;
        }
    }
    removeCol(j);
}

void Presolver::setBounds(int j, double lower, double upper) {
    lower_[j] = lower;
    upper_[j] = upper;
    queueCol(j);
    for (int k = m_.a_start[j]; k < m_.a_start[j + 1]; ++k)
        if (m_.a_value[k] != 0.0) queueRow(m_.a_index[k]);
}

void Presolver::infeasible(const std::string& what) {
    if (done_) return;
    done_ = true;
    out_.status = PresolveStatus::kInfeasible;
    out_.message = what;
}

void Presolver::run() {
    for (int j = 0; j < m_.num_col; ++j) queueCol(j);
    for (int i = 0; i < m_.num_row; ++i) queueRow(i);
    while (!done_ && (!row_queue_.empty() || !col_queue_.empty())) {
        while (!done_ && !col_queue_.empty()) {
            const int j = col_queue_.back();
            col_queue_.pop_back();
            col_queued_[j] = 0;
            if (col_on_[j]) examineCol(j);
        }
        while (!done_ && !row_queue_.empty() && col_queue_.empty()) {
            const int i = row_queue_.back();
            row_queue_.pop_back();
            row_queued_[i] = 0;
            if (row_on_[i]) examineRow(i);
        }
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
    for (int j = 0; j < m_.num_col; ++j) {
        if (!col_on_[j]) continue;
        out_.col_of.push_back(j);
        r.col_cost.push_back(cost_[j]);
        r.col_lower.push_back(lower_[j]);
        r.col_upper.push_back(upper_[j]);
        if (m_.col_names.size() == static_cast<std::size_t>(m_.num_col))
            r.col_names.push_back(m_.col_names[j]);
        for (int k = m_.a_start[j]; k < m_.a_start[j + 1]; ++k) {
            const int i = m_.a_index[k];
            if (!row_on_[i] || m_.a_value[k] == 0.0) continue;
            r.a_index.push_back(new_row[i]);
            r.a_value.push_back(m_.a_value[k]);
        }
        r.a_start.push_back(static_cast<int>(r.a_index.size()));
    }
    r.num_col = static_cast<int>(out_.col_of.size());
    out_.col_lower = lower_;
    out_.col_upper = upper_;
    out_.col_cost = cost_;
}

PresolveResult presolve(const Model& m, const PresolveOptions& options) {
    PresolveResult out;
    Presolver p(m, options, out);
    p.run();
    return out;
}

}  // namespace model
