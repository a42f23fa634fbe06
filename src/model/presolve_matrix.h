// The matrix presolve works on: entries in one flat pool, each linked into the list of its
// row and the list of its column (doubly, so that one is taken out in constant time). Rows
// and columns that presolve removes are unlinked from the lists across them, so a walk along
// a live row or column meets live entries only. Substitutions add entries (fill) and drop
// those that cancel.
#pragma once

#include <vector>

namespace model {

struct PresolveMatrix {
    std::vector<int> row, col;  // of each entry
    std::vector<double> value;
    std::vector<int> row_next, row_prev, col_next, col_prev;  // -1 ends a list
    std::vector<int> row_head, col_head, row_count, col_count;

    void init(int num_row, int num_col);
    int add(int i, int j, double v);
    void unlinkFromRow(int e);
    void unlinkFromCol(int e);
};

}  // namespace model
