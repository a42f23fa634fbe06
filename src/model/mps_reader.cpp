#include "model/mps_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <utility>

#include "model/text_file.h"

namespace model {

namespace {

enum class Section { kNone, kName, kObjSense, kRows, kColumns, kRhs, kRanges, kBounds, kEnd };

constexpr int kObjectiveRow = -1;
constexpr int kDroppedRow = -2;  // a later N row

std::string Quoted(const std::string& s) {
    return "'" + escapeForMessage(s) + "'";
}

struct Parser {
    Parser(bool fixed_format, Model& target, MpsDetails& extra)
        : fixed(fixed_format), model(target), details(extra) {}
    bool fixed;
    Model& model;
    MpsDetails& details;
    std::string error;
    std::size_t line_number = 0;
    Section section = Section::kNone;
    std::unordered_map<std::string, int> rows;
    std::unordered_map<std::string, int> cols;
    std::string rhs_set, range_set, bound_set;
    bool in_integer_block = false;
    bool warned_extra_n = false;
    bool seen_rows = false;
    std::vector<std::string> fields;  // of the current line

    // Rows as the file gives them; the sides are made at the end.
    std::vector<char> row_type;
    std::vector<double> rhs, range;  // range NaN: none
    // Entries of each column in file order.
    std::vector<std::vector<std::pair<int, double>>> entries;

    bool Fail(const std::string& what) {
        error = "line " + std::to_string(line_number) + ": " + what;
        return false;
    }
    void NoteInteger(const std::string& what) {
        if (details.first_integer_line != 0) return;
        details.first_integer_line = line_number;
        details.first_integer = what;
    }
    void Warn(const std::string& what) {
        details.warnings.push_back("line " + std::to_string(line_number) + ": " + what);
    }

    // Overflow reads as +-infinity and underflow as the smallest denormal, so that the callers'
    // range checks see them for what they are.
    bool Number(const std::string& text, double& value) {
        const char* first = text.data();
        const char* last = first + text.size();
        if (first < last && *first == '+') ++first;
        auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc::result_out_of_range && result.ptr == last) {
            const double parsed = std::strtod(std::string(first, last).c_str(), nullptr);
            const bool negative = *first == '-';
            if (std::fabs(parsed) >= 1.0)
                value = negative ? -kInf : kInf;
            else
                value = negative ? -std::numeric_limits<double>::denorm_min()
                                 : std::numeric_limits<double>::denorm_min();
            return true;
        }
        if (result.ec != std::errc() || result.ptr != last || std::isnan(value))
            return Fail(Quoted(text) + " is not a number");
        return true;
    }
    // A matrix entry or cost.
    bool Entry(const std::string& text, double& value) {
        if (!Number(text, value)) return false;
        if (!std::isfinite(value)) return Fail("infinite coefficient");
        const double a = std::fabs(value);
        if (a != 0.0 && (a < kSmallestEntry || a > kLargestEntry))
            return Fail("coefficient " + Quoted(text) +
                        " is outside the magnitudes the solver can scale (1e-15 to 1e15)");
        return true;
    }
    // A bound, right-hand side or range: +-kInf from kMpsInfinity on.
    bool Value(const std::string& text, double& value) {
        if (!Number(text, value)) return false;
        if (!std::isfinite(value)) return Fail(Quoted(text) + " is not a finite number");
        const double a = std::fabs(value);
        if (a >= kMpsInfinity) {
            value = value > 0 ? kInf : -kInf;
        } else if (a != 0.0 && a < kSmallestValue) {
            return Fail(Quoted(text) +
                        " is outside the magnitudes the solver can scale (1e-30 to 1e30)");
        }
        return true;
    }

    bool Line(std::string_view line);
    bool Header(std::string_view line);
    bool Data(std::vector<std::string>& f);
    bool Sense(const std::string& word);
    bool RowsLine(std::vector<std::string>& f);
    bool ColumnsLine(std::vector<std::string>& f);
    bool RhsOrRangesLine(std::vector<std::string>& f, bool ranges);
    bool BoundsLine(std::vector<std::string>& f);
    bool Finish();
    void MakeRowSides();
    void MakeMatrix();
};

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

// Fields separated by blanks, into `fields` (whose strings keep their storage from line to
// line: most lines then allocate nothing).
void SplitFree(std::string_view line, std::vector<std::string>& fields) {
    std::size_t n = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) {
            if (n == fields.size()) fields.emplace_back();
            fields[n++].assign(line.substr(i, j - i));
        }
        i = j;
    }
    fields.resize(n);
}

std::vector<std::string> SplitFree(std::string_view line) {
    std::vector<std::string> fields;
    SplitFree(line, fields);
    return fields;
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// Fields by column: 2-3, 5-12, 15-22, 25-36, 40-47, 50-61 (1-based); empty trailing fields
// are dropped, an empty field inside is kept as "".
void SplitFixed(std::string_view line, std::vector<std::string>& fields) {
    static const int from[] = {1, 4, 14, 24, 39, 49};
    static const int to[] = {3, 12, 22, 36, 47, 61};
    std::size_t n = 0;
    for (int k = 0; k < 6; ++k) {
        if (std::size_t(from[k]) >= line.size()) break;
        std::size_t len = std::min<std::size_t>(line.size(), std::size_t(to[k])) - from[k];
        if (n == fields.size()) fields.emplace_back();
        fields[n++] = Trim(line.substr(std::size_t(from[k]), len));
    }
    while (n > 0 && fields[n - 1].empty()) --n;
    fields.resize(n);
}

std::vector<std::string> SplitFixed(std::string_view line) {
    std::vector<std::string> fields;
    SplitFixed(line, fields);
    return fields;
}

bool Parser::Sense(const std::string& word) {
    if (word == "MAX" || word == "MAXIMIZE")
        model.sense = Sense::kMaximize;
    else if (word == "MIN" || word == "MINIMIZE")
        model.sense = Sense::kMinimize;
    else
        return Fail("unknown sense " + Quoted(word));
    return true;
}

bool Parser::Header(std::string_view line) {
    std::vector<std::string> f = SplitFree(line);
    const std::string& word = f[0];
    if (word == "NAME") {
        section = Section::kName;
        if (fixed && line.size() > 14)
            model.name = Trim(line.substr(14));
        else if (f.size() > 1)
            model.name = f[1];
        return true;
    }
    if (word == "OBJSENSE" || word == "OBJSENCE") {
        section = Section::kObjSense;
        return f.size() > 1 ? Sense(f[1]) : true;
    }
    if (f.size() > 1 && word != "RHS" && word != "RANGES" && word != "BOUNDS")
        return Fail("unexpected text after section " + escapeForMessage(word));
    if (word == "ROWS")
        section = Section::kRows, seen_rows = true;
    else if (word == "COLUMNS")
        section = Section::kColumns;
    else if (word == "RHS")
        section = Section::kRhs;
    else if (word == "RANGES")
        section = Section::kRanges;
    else if (word == "BOUNDS")
        section = Section::kBounds;
    else if (word == "ENDATA")
        section = Section::kEnd;
    else
        return Fail("unknown section " + Quoted(word));
    if (section != Section::kRows && section != Section::kEnd && !seen_rows)
        return Fail("section " + word + " before ROWS");
    return true;
}

bool Parser::Line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '*') return true;
    if (IsBlank(line)) return true;
    if (section == Section::kEnd) return Fail("text after ENDATA");
    if (line[0] != ' ' && line[0] != '\t') return Header(line);
    // The sense stands anywhere on its line, in either format.
    if (fixed && section != Section::kObjSense)
        SplitFixed(line, fields);
    else
        SplitFree(line, fields);
    if (fields.empty()) return true;
    return Data(fields);
}

bool Parser::Data(std::vector<std::string>& f) {
    switch (section) {
        case Section::kRows:
            return RowsLine(f);
        case Section::kColumns:
            return ColumnsLine(f);
        case Section::kRhs:
            return RhsOrRangesLine(f, false);
        case Section::kRanges:
            return RhsOrRangesLine(f, true);
        case Section::kBounds:
            return BoundsLine(f);
        case Section::kObjSense:
            return Sense(f[0]);
        default:
            return Fail("data outside a section");
    }
}

bool Parser::RowsLine(std::vector<std::string>& f) {
    if (f.size() != 2) return Fail("a row needs a type and a name");
    const std::string& type = f[0];
    const std::string& name = f[1];
    if (rows.count(name)) return Fail("row " + Quoted(name) + " defined twice");
    if (type == "N") {
        if (details.objective_name.empty()) {
            details.objective_name = name;
            rows[name] = kObjectiveRow;
        } else {
            if (!warned_extra_n)
                Warn("free row " + Quoted(name) +
                     " dropped (only the first N row is the objective)");
            warned_extra_n = true;
            rows[name] = kDroppedRow;
        }
        return true;
    }
    if (type != "L" && type != "G" && type != "E") return Fail("unknown row type " + Quoted(type));
    rows[name] = model.num_row++;
    model.row_names.push_back(name);
    row_type.push_back(type[0]);
    rhs.push_back(0.0);
    range.push_back(std::nan(""));
    return true;
}

bool Parser::ColumnsLine(std::vector<std::string>& f) {
    if (fixed && !f.empty() && f[0].empty()) f.erase(f.begin());
    // A marker line: name 'MARKER' 'INTORG' / 'INTEND'.
    if (f.size() >= 3 && f[1] == "'MARKER'") {
        if (f[2] == "'INTORG'")
            in_integer_block = true;
        else if (f[2] == "'INTEND'")
            in_integer_block = false;
        else
            return Fail("unknown marker " + escapeForMessage(f[2]));
        return true;
    }
    if (f.size() != 3 && f.size() != 5)
        return Fail("a column line needs a name and one or two row-value pairs");
    const std::string& col = f[0];
    auto it = cols.find(col);
    int j;
    if (it == cols.end()) {
        j = model.num_col++;
        cols[col] = j;
        model.col_names.push_back(col);
        model.col_cost.push_back(0.0);
        model.col_lower.push_back(0.0);
        model.col_upper.push_back(kInf);
        entries.emplace_back();
        details.col_integer.push_back(in_integer_block);
        if (in_integer_block) NoteInteger(Quoted(col) + " is in an integer block");
    } else {
        j = it->second;
    }
    for (std::size_t k = 1; k + 1 < f.size(); k += 2) {
        auto r = rows.find(f[k]);
        if (r == rows.end()) return Fail("unknown row " + Quoted(f[k]));
        double v;
        if (!Entry(f[k + 1], v)) return false;
        if (r->second == kObjectiveRow)
            model.col_cost[j] += v;
        else if (r->second >= 0)
            entries[j].push_back({r->second, v});
    }
    return true;
}

bool Parser::RhsOrRangesLine(std::vector<std::string>& f, bool ranges) {
    // The set name may be left out (free format): then the fields are pairs.
    std::string set;
    std::size_t first = 0;
    if (fixed) {
        if (f[0].empty()) f.erase(f.begin());
        set = f.empty() ? "" : f[0];
        first = 1;
    } else if (f.size() % 2 == 1) {
        set = f[0];
        first = 1;
    }
    if (f.size() < first || (f.size() - first != 2 && f.size() - first != 4))
        return Fail(std::string(ranges ? "a RANGES" : "an RHS") +
                    " line needs one or two row-value pairs");
    std::string& chosen = ranges ? range_set : rhs_set;
    if (chosen.empty()) chosen = set.empty() ? " " : set;
    if (chosen != (set.empty() ? " " : set)) {
        Warn(std::string(ranges ? "range" : "right-hand side") + " set " + Quoted(set) +
             " ignored");
        return true;
    }
    for (std::size_t k = first; k + 1 < f.size(); k += 2) {
        auto r = rows.find(f[k]);
        if (r == rows.end()) return Fail("unknown row " + Quoted(f[k]));
        double v;
        if (!Value(f[k + 1], v)) return false;
        if (r->second == kDroppedRow) continue;
        if (ranges) {
            if (r->second == kObjectiveRow) return Fail("a range on the objective row");
            range[r->second] = v;
        } else if (r->second == kObjectiveRow) {
            if (!std::isfinite(v))
                return Fail("objective constant " + Quoted(f[k + 1]) + " is not finite");
            model.offset = -v;
        } else {
            const char t = row_type[r->second];
            if ((t == 'E' && !std::isfinite(v)) || (t == 'L' && v == -kInf) ||
                (t == 'G' && v == kInf))
                return Fail("right-hand side " + Quoted(f[k + 1]) + " leaves row " + Quoted(f[k]) +
                            " no feasible activity");
            rhs[r->second] = v;
        }
    }
    return true;
}

bool Parser::BoundsLine(std::vector<std::string>& f) {
    const std::string type = f[0];
    bool needs_value = type == "UP" || type == "LO" || type == "FX" || type == "LI" || type == "UI";
    bool no_value = type == "FR" || type == "MI" || type == "PL" || type == "BV";
    if (!needs_value && !no_value) return Fail("unknown bound type " + Quoted(type));
    std::string set, col, value_text;
    if (fixed) {
        set = f.size() > 1 ? f[1] : "";
        col = f.size() > 2 ? f[2] : "";
        value_text = f.size() > 3 ? f[3] : "";
    } else {
        std::size_t rest = f.size() - 1;
        std::size_t values = needs_value ? 1 : (type == "BV" && rest == 3 ? 1 : 0);
        if (rest == values + 2) {
            set = f[1];
            col = f[2];
        } else if (rest == values + 1) {
            col = f[1];
        } else {
            return Fail("bound " + type + " needs " +
                        (needs_value ? "a column and a value" : "a column"));
        }
        if (values) value_text = f.back();
    }
    if (col.empty()) return Fail("bound " + type + " without a column");
    if (bound_set.empty()) bound_set = set.empty() ? " " : set;
    if (bound_set != (set.empty() ? " " : set)) {
        Warn("bound set " + Quoted(set) + " ignored");
        return true;
    }
    auto it = cols.find(col);
    if (it == cols.end()) return Fail("unknown column " + Quoted(col));
    const int j = it->second;
    double v = 0.0;
    if (needs_value) {
        if (value_text.empty()) return Fail("bound " + type + " without a value");
        if (!Value(value_text, v)) return false;
        const bool upper = type == "UP" || type == "UI";
        const bool lower = type == "LO" || type == "LI";
        if ((upper && v == -kInf) || (lower && v == kInf) || (type == "FX" && !std::isfinite(v)))
            return Fail("bound " + type + " " + Quoted(value_text) + " on column " + Quoted(col) +
                        " leaves it no value");
    }
    double& lower = model.col_lower[j];
    double& upper = model.col_upper[j];
    if (type == "UP" || type == "UI") {
        if (v < 0 && lower == 0.0) {
            Warn("column " + Quoted(col) +
                 " has a negative upper bound and no lower bound: its lower bound is -infinity");
            lower = -kInf;
        }
        upper = v;
    } else if (type == "LO" || type == "LI") {
        lower = v;
    } else if (type == "FX") {
        lower = v;
        upper = v;
    } else if (type == "FR") {
        lower = -kInf;
        upper = kInf;
    } else if (type == "MI") {
        lower = -kInf;
    } else if (type == "PL") {
        upper = kInf;
    } else if (type == "BV") {
        lower = 0.0;
        upper = 1.0;
    }
    if (type == "LI" || type == "UI" || type == "BV") {
        details.col_integer[j] = 1;
        NoteInteger(Quoted(col) + " has the integer bound type " + type);
    }
    return true;
}

void Parser::MakeRowSides() {
    model.row_lower.resize(rhs.size());
    model.row_upper.resize(rhs.size());
    for (std::size_t i = 0; i < rhs.size(); ++i) {
        const double b = rhs[i], r = range[i];
        const char t = row_type[i];
        double lo = t == 'L' ? -kInf : b, hi = t == 'G' ? kInf : b;
        // A range on an infinite side would make both sides infinite: the side stays free.
        if (!std::isnan(r) && std::isfinite(b)) {
            if (t == 'L')
                lo = b - std::fabs(r);
            else if (t == 'G')
                hi = b + std::fabs(r);
            else if (r >= 0)
                hi = b + r;
            else
                lo = b + r;
        }
        model.row_lower[i] = lo;
        model.row_upper[i] = hi;
    }
}

// Each column's entries in row order; entries repeated for one row are added up, and those
// that come to zero are left out.
void Parser::MakeMatrix() {
    model.a_start.assign(1, 0);
    bool repeated = false;
    for (auto& column : entries) {
        std::stable_sort(column.begin(), column.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t k = 0; k < column.size();) {
            const int row = column[k].first;
            double v = column[k].second;
            for (++k; k < column.size() && column[k].first == row; ++k) {
                v += column[k].second;
                repeated = true;
            }
            if (v == 0.0) continue;
            model.a_index.push_back(row);
            model.a_value.push_back(v);
        }
        model.a_start.push_back(static_cast<int>(model.a_index.size()));
        column.clear();
        column.shrink_to_fit();
    }
    if (repeated)
        details.warnings.push_back("entries repeated for one row and column are added up");
}

bool Parser::Finish() {
    if (!seen_rows) return Fail("no ROWS section");
    if (section != Section::kEnd) Warn("no ENDATA at the end of the file");
    if (details.objective_name.empty()) Warn("no objective row: the objective is 0");
    MakeRowSides();
    MakeMatrix();
    return true;
}

bool Parse(std::string_view text, bool fixed, Model& model, MpsDetails& details, std::string& error,
           std::size_t& reached, std::string_view& failed_line) {
    model = Model{};
    details = MpsDetails{};
    Parser p(fixed, model, details);
    std::size_t pos = 0;
    bool ok = true;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++p.line_number;
        if (!p.Line(text.substr(pos, end - pos))) {
            failed_line = text.substr(pos, end - pos);
            ok = false;
            break;
        }
        pos = end + 1;
    }
    if (ok) ok = p.Finish();
    reached = p.line_number;
    error = p.error;
    return ok;
}

// The fixed format explains a line that free format cannot read only when the line holds a
// name with a blank in one of its fields; otherwise reading the columns would take a line
// whose fields merely moved (a longer number) for a different model.
bool NeedsFixedColumns(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || (line[0] != ' ' && line[0] != '\t')) return false;
    for (const std::string& field : SplitFixed(line))
        if (field.find_first_of(" \t") != std::string::npos) return true;
    return false;
}

}  // namespace

bool readMpsText(std::string_view text, Model& model, std::string& error, MpsDetails& details) {
    std::size_t free_reached = 0, fixed_reached = 0;
    std::string free_error, fixed_error;
    std::string_view free_line, fixed_line;
    if (Parse(text, false, model, details, free_error, free_reached, free_line)) return true;
    if (NeedsFixedColumns(free_line) &&
        Parse(text, true, model, details, fixed_error, fixed_reached, fixed_line))
        return true;
    error = fixed_reached > free_reached ? fixed_error : free_error;
    model = Model{};
    details = MpsDetails{};
    return false;
}

bool readMpsText(std::string_view text, Model& model, std::string& error) {
    MpsDetails details;
    return readMpsText(text, model, error, details);
}

bool readMpsFile(const std::string& path, Model& model, std::string& error, MpsDetails& details) {
    std::string text;
    if (!readTextFile(path, text, error)) return false;
    return readMpsText(text, model, error, details);
}

}  // namespace model
