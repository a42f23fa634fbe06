#include "model/presolve_matrix.h"

namespace model {

void PresolveMatrix::init(int num_row, int num_col) {
    row_head.assign(static_cast<std::size_t>(num_row), -1);
    row_count.assign(static_cast<std::size_t>(num_row), 0);
    col_head.assign(static_cast<std::size_t>(num_col), -1);
    col_count.assign(static_cast<std::size_t>(num_col), 0);
}

int PresolveMatrix::add(int i, int j, double v) {
    const int e = static_cast<int>(value.size());
    row.push_back(i);
    col.push_back(j);
    value.push_back(v);
    row_prev.push_back(-1);
    row_next.push_back(row_head[i]);
    if (row_head[i] >= 0) row_prev[row_head[i]] = e;
    row_head[i] = e;
    ++row_count[i];
    col_prev.push_back(-1);
    col_next.push_back(col_head[j]);
    if (col_head[j] >= 0) col_prev[col_head[j]] = e;
    col_head[j] = e;
    ++col_count[j];
    return e;
}

void PresolveMatrix::unlinkFromRow(int e) {
    const int i = row[e];
    if (row_prev[e] >= 0)
        row_next[row_prev[e]] = row_next[e];
    else
        row_head[i] = row_next[e];
    if (row_next[e] >= 0) row_prev[row_next[e]] = row_prev[e];
    --row_count[i];
}

void PresolveMatrix::unlinkFromCol(int e) {
    const int j = col[e];
    if (col_prev[e] >= 0)
        col_next[col_prev[e]] = col_next[e];
    else
        col_head[j] = col_next[e];
    if (col_next[e] >= 0) col_prev[col_next[e]] = col_prev[e];
    --col_count[j];
}

}  // namespace model
