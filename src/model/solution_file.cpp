#include "model/solution_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace model {

namespace {

void AppendLine(std::string& out, const std::string& name, double value, const double* dual,
                const char* status) {
    char number[40];
    out += name;
    std::snprintf(number, sizeof number, " %.17g", value);
    out += number;
    if (dual) {
        std::snprintf(number, sizeof number, " %.17g", *dual);
        out += number;
    }
    if (status) {
        out += ' ';
        out += status;
    }
    out += '\n';
}

}  // namespace

bool writeSolutionFile(const std::string& path, const Model& m, const SolutionLines& s,
                       std::string& error) {
    std::string text;
    const auto n = static_cast<std::size_t>(m.num_col), r = static_cast<std::size_t>(m.num_row);
    const bool duals = s.col_dual.size() == n && s.row_dual.size() == r;
    const bool statuses = s.col_status.size() == n && s.row_status.size() == r;
    for (int j = 0; j < m.num_col; ++j)
        AppendLine(text, m.col_names[j], s.col_value[j], duals ? &s.col_dual[j] : nullptr,
                   statuses ? s.col_status[j] : nullptr);
    text += "rows\n";
    for (int i = 0; i < m.num_row; ++i)
        AppendLine(text, m.row_names[i], s.row_activity[i], duals ? &s.row_dual[i] : nullptr,
                   statuses ? s.row_status[i] : nullptr);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fflush(f) == 0 && ok;
    int saved = errno;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        saved = errno;
    }
    if (!ok) {
        error = "cannot write " + path + ": " + std::strerror(saved);
        return false;
    }
    return true;
}

}  // namespace model
