// The solution file (tabulon-solve --solution FILE): one line per column, "name value", then
// a line "rows" and one line per row, "name activity". When duals are known, a column line
// goes on with its reduced cost and status and a row line with its dual and status
// ("basic", "lower", "upper", "zero" for a free nonbasic, "fixed"). Numbers are written with
// 17 significant digits, so that they read back exactly.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"

namespace model {

struct SolutionLines {
    std::vector<double> col_value, row_activity;      // num_col, num_row
    std::vector<double> col_dual, row_dual;           // empty when not known
    std::vector<const char*> col_status, row_status;  // empty when not known
};

// False with `error` set ("cannot write FILE: reason") when a write, the flush or the close
// fails.
bool writeSolutionFile(const std::string& path, const Model& m, const SolutionLines& s,
                       std::string& error);

}  // namespace model
