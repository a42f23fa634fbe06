// Markowitz elimination of the kernel the triangular pass leaves: each pivot minimises
// (r_i - 1)(c_j - 1), r_i and c_j the counts of its row and column in the active
// submatrix, over the entries that pass the threshold |a_ij| >= u * max_i |a_ij|. Only a
// few columns and rows of low count are searched, found through lists kept by count.
#include <algorithm>
#include <climits>
#include <cmath>

#include "model/factor.h"

namespace model {

namespace {

// Rows and columns whose Markowitz search is enough once a pivot is found.
constexpr int kSearchLimit = 8;
// The rest of the kernel goes dense once its entries fill this share of its rows x
// columns, unless the dense array would be larger than kDenseMaxEntries.
constexpr double kDenseDensity = 0.4;
constexpr double kDenseMaxEntries = 2.5e7;

// Items kept in doubly linked lists by their count: insert and remove in O(1).
struct CountLists {
    std::vector<int> head, next, prev, key;

    void setup(int num_items, int max_count) {
        head.assign(max_count + 1, -1);
        next.assign(num_items, -1);
        prev.assign(num_items, -1);
        key.assign(num_items, -1);
    }
    void insert(int item, int count) {
        key[item] = count;
        prev[item] = -1;
        next[item] = head[count];
        if (head[count] >= 0) prev[head[count]] = item;
        head[count] = item;
    }
    void remove(int item) {
        if (key[item] < 0) return;
        if (prev[item] >= 0) {
            next[prev[item]] = next[item];
        } else {
            head[key[item]] = next[item];
        }
        if (next[item] >= 0) prev[next[item]] = prev[item];
        key[item] = -1;
    }
    void relist(int item, int count) {
        remove(item);
        insert(item, count);
    }
};

// Lists of entries in flat arrays, each with room to grow; a list that runs out of room
// moves to the end with twice the room. Values are kept only when asked for.
struct FlatLists {
    std::vector<int> start, count, space, index;
    std::vector<double> value;
    bool with_values = false;

    void setup(int num_lists, bool values) {
        start.assign(num_lists, 0);
        count.assign(num_lists, 0);
        space.assign(num_lists, 0);
        index.clear();
        value.clear();
        with_values = values;
    }
    // Gives `list` (still empty) room for `room` entries at the end.
    void open(int list, int room) {
        start[list] = static_cast<int>(index.size());
        space[list] = room;
        index.resize(index.size() + room);
        if (with_values) value.resize(index.size());
    }
    void append(int list, int i, double v) {
        if (count[list] == space[list]) {
            const int old_start = start[list];
            open(list, 2 * count[list] + 4);
            std::copy_n(index.begin() + old_start, count[list], index.begin() + start[list]);
            if (with_values) {
                std::copy_n(value.begin() + old_start, count[list], value.begin() + start[list]);
            }
        }
        const int at = start[list] + count[list]++;
        index[at] = i;
        if (with_values) value[at] = v;
    }
    int find(int list, int i) const {
        const int end = start[list] + count[list];
        for (int at = start[list]; at < end; ++at) {
            if (index[at] == i) return at;
        }
        return -1;
    }
    void removeAt(int list, int at) {
        const int last = start[list] + --count[list];
        index[at] = index[last];
        if (with_values) value[at] = value[last];
    }
};

}  // namespace

void Factor::eliminateKernel(const std::vector<int>& kernel_rows,
                             const std::vector<int>& kernel_positions,
                             std::vector<int>& deficient) {
    const int m = m_;
    const int size = static_cast<int>(kernel_positions.size());
    FlatLists cols, rows;  // columns with values (rows), rows as patterns (positions)
    cols.setup(m, true);
    rows.setup(m, false);
    std::vector<int> row_count(m, 0);
    for (int k : kernel_positions) {
        int c = 0;
        for (int e = b_start_[k]; e < b_start_[k + 1]; ++e) {
            if (!row_done_[b_index_[e]]) {
                ++c;
                ++row_count[b_index_[e]];
            }
        }
        cols.open(k, 2 * c + 4);
        for (int e = b_start_[k]; e < b_start_[k + 1]; ++e) {
            if (!row_done_[b_index_[e]]) cols.append(k, b_index_[e], b_value_[e]);
        }
    }
    for (int i : kernel_rows) rows.open(i, 2 * row_count[i] + 4);
    for (int k : kernel_positions) {
        for (int at = cols.start[k]; at < cols.start[k] + cols.count[k]; ++at) {
            rows.append(cols.index[at], k, 0.0);
        }
    }
    CountLists col_lists, row_lists;
    col_lists.setup(m, m);
    row_lists.setup(m, m);
    for (int k : kernel_positions) col_lists.insert(k, cols.count[k]);
    for (int i : kernel_rows) row_lists.insert(i, rows.count[i]);

    std::vector<double> col_max(m, -1.0);  // -1: to be found again
    auto columnMax = [&](int k) {
        if (col_max[k] < 0.0) {
            double big = 0.0;
            for (int at = cols.start[k]; at < cols.start[k] + cols.count[k]; ++at) {
                big = std::max(big, std::fabs(cols.value[at]));
            }
            col_max[k] = big;
        }
        return col_max[k];
    };
    int remaining = size;
    long long active = 0;  // entries of the active submatrix
    for (int k : kernel_positions) active += cols.count[k];
    std::vector<char> dropped(m, 0);
    // A column without a usable entry is dependent on the pivoted ones: it leaves the
    // kernel, and the build mends its position.
    auto dropColumn = [&](int k) {
        col_lists.remove(k);
        for (int at = cols.start[k]; at < cols.start[k] + cols.count[k]; ++at) {
            const int i = cols.index[at];
            rows.removeAt(i, rows.find(i, k));
            row_lists.relist(i, rows.count[i]);
        }
        active -= cols.count[k];
        cols.count[k] = 0;
        dropped[k] = 1;
        deficient.push_back(k);
        --remaining;
    };

    // Rows met in the column being updated (seen[i] == stamp) and their offsets in it.
    std::vector<int> seen(m, 0), seen_offset(m, 0);
    double work = 0.0;
    int stamp = 0;
    const double u = pivot_threshold_;
    while (remaining > 0) {
        while (col_lists.head[0] >= 0) dropColumn(col_lists.head[0]);
        while (row_lists.head[0] >= 0) row_lists.remove(row_lists.head[0]);
        if (remaining == 0) break;
        const double square = static_cast<double>(remaining) * remaining;
        if (active >= kDenseDensity * square && square <= kDenseMaxEntries) break;

        // Markowitz search: columns, then rows, of count 1, 2, ...
        int best_row = -1, best_col = -1;
        long long best_merit = LLONG_MAX;
        int searched = 0;
        bool done = false;
        for (int c = 1; c <= size && !done; ++c) {
            for (int k = col_lists.head[c]; k >= 0 && !done;) {
                const int next = col_lists.next[k];
                const double big = columnMax(k);
                if (big <= kPivotTolerance) {
                    dropColumn(k);
                    k = next;
                    continue;
                }
                const double least = std::max(u * big, kPivotTolerance);
                work += cols.count[k];
                for (int at = cols.start[k]; at < cols.start[k] + cols.count[k]; ++at) {
                    if (std::fabs(cols.value[at]) < least) continue;
                    const long long merit =
                        static_cast<long long>(rows.count[cols.index[at]] - 1) * (c - 1);
                    if (merit < best_merit) {
                        best_merit = merit;
                        best_row = cols.index[at];
                        best_col = k;
                    }
                }
                ++searched;
                if (best_col >= 0 && (searched >= kSearchLimit ||
                                      best_merit <= static_cast<long long>(c - 1) * (c - 1))) {
                    done = true;
                }
                k = next;
            }
            for (int i = row_lists.head[c]; i >= 0 && !done; i = row_lists.next[i]) {
                for (int at = rows.start[i]; at < rows.start[i] + rows.count[i]; ++at) {
                    const int k = rows.index[at];
                    // the merit first: finding a_ik costs a pass over column k
                    const long long merit = static_cast<long long>(c - 1) * (cols.count[k] - 1);
                    if (merit >= best_merit) continue;
                    const double big = columnMax(k);
                    if (big <= kPivotTolerance) continue;
                    work += cols.count[k];
                    const double a = std::fabs(cols.value[cols.find(k, i)]);
                    if (a >= std::max(u * big, kPivotTolerance)) {
                        best_merit = merit;
                        best_row = i;
                        best_col = k;
                    }
                }
                ++searched;
                if (best_col >= 0 &&
                    (searched >= kSearchLimit || best_merit <= static_cast<long long>(c - 1) * c)) {
                    done = true;
                }
            }
        }
        if (best_col < 0) continue;  // the columns searched were dependent and have left

        // Eliminate with pivot (best_row, best_col).
        const int r = best_row, p = best_col;
        const double pivot = cols.value[cols.find(p, r)];
        col_lists.remove(p);
        row_lists.remove(r);
        active -= cols.count[p];
        const int l_first = static_cast<int>(lc_index_.size());
        for (int at = cols.start[p]; at < cols.start[p] + cols.count[p]; ++at) {
            const int i = cols.index[at];
            if (i == r) continue;
            lc_index_.push_back(i);
            lc_value_.push_back(cols.value[at] / pivot);
            rows.removeAt(i, rows.find(i, p));
        }
        const int l_last = static_cast<int>(lc_index_.size());
        for (int e = rows.start[r]; e < rows.start[r] + rows.count[r]; ++e) {
            const int k = rows.index[e];
            if (k == p) continue;
            // One pass over column k finds a_rk and where the rows of the L eta sit.
            ++stamp;
            int at_r = -1;
            const int first = cols.start[k];
            for (int at = first; at < first + cols.count[k]; ++at) {
                const int i = cols.index[at];
                if (i == r) {
                    at_r = at;
                } else {
                    seen[i] = stamp;
                    seen_offset[i] = at - first;
                }
            }
            const double a_rk = cols.value[at_r];
            work += cols.count[k] + (l_last - l_first);
            ut_row_.push_back(r);
            ut_position_.push_back(k);
            ut_value_.push_back(a_rk);
            const int last = first + cols.count[k] - 1;
            if (at_r != last) seen_offset[cols.index[last]] = at_r - first;
            cols.removeAt(k, at_r);
            --active;
            for (int l = l_first; l < l_last; ++l) {
                const int i = lc_index_[l];
                const double delta = -a_rk * lc_value_[l];
                if (seen[i] == stamp) {
                    cols.value[cols.start[k] + seen_offset[i]] += delta;
                } else {
                    cols.append(k, i, delta);
                    rows.append(i, k, 0.0);
                    ++active;
                }
            }
            col_max[k] = -1.0;
            col_lists.relist(k, cols.count[k]);
        }
        for (int l = l_first; l < l_last; ++l)
            row_lists.relist(lc_index_[l], rows.count[lc_index_[l]]);
        cols.count[p] = 0;
        rows.count[r] = 0;
        addPivot(r, p, pivot);
        --remaining;
    }
    build_work_ += work;
    if (remaining == 0) return;

    std::vector<int> dense_rows, dense_positions;
    for (int i : kernel_rows) {
        if (!row_done_[i]) dense_rows.push_back(i);
    }
    std::vector<int> slot(m, -1);
    for (int s = 0; s < static_cast<int>(dense_rows.size()); ++s) slot[dense_rows[s]] = s;
    for (int k : kernel_positions) {
        if (!position_done_[k] && !dropped[k]) dense_positions.push_back(k);
    }
    const size_t num_rows = dense_rows.size();
    std::vector<double> dense(num_rows * dense_positions.size(), 0.0);
    for (size_t c = 0; c < dense_positions.size(); ++c) {
        const int k = dense_positions[c];
        for (int at = cols.start[k]; at < cols.start[k] + cols.count[k]; ++at) {
            dense[c * num_rows + slot[cols.index[at]]] = cols.value[at];
        }
    }
    eliminateDense(dense_rows, dense_positions, dense, deficient);
}

}  // namespace model
