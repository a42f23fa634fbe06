#include "lp/mps_reader.h"

#include <zlib.h>

#include <charconv>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace lp {

namespace {

enum class Section { None, Name, ObjSense, Rows, Columns, Rhs, Ranges, Bounds, End };

struct Parser {
    Parser(bool fixed_format, LpModel& target) : fixed(fixed_format), model(target) {}
    bool fixed;
    LpModel& model;
    std::string error;
    std::size_t line_number = 0;
    Section section = Section::None;
    std::unordered_map<std::string, std::int32_t> rows;  // -1: the objective
    std::unordered_map<std::string, std::int32_t> cols;
    std::string rhs_set, range_set, bound_set;
    bool in_integer_block = false;
    bool warned_integer = false, warned_extra_n = false;
    bool seen_rows = false;

    bool Fail(const std::string& what) {
        error = "line " + std::to_string(line_number) + ": " + what;
        return false;
    }
    void Warn(const std::string& what) {
        model.warnings.push_back("line " + std::to_string(line_number) + ": " + what);
    }

    bool Number(const std::string& text, double& value) {
        const char* first = text.data();
        const char* last = first + text.size();
        if (first < last && *first == '+') ++first;
        auto result = std::from_chars(first, last, value);
        if (result.ec == std::errc::result_out_of_range && result.ptr == last) {
            value = (first < last && *first == '-') ? -kInfinity : kInfinity;
            return true;
        }
        if (result.ec != std::errc() || result.ptr != last || std::isnan(value))
            return Fail("'" + text + "' is not a number");
        return true;
    }

    bool Line(std::string_view line);
    bool Header(std::string_view line);
    bool Data(std::vector<std::string>& f);
    bool RowsLine(std::vector<std::string>& f);
    bool ColumnsLine(std::vector<std::string>& f);
    bool RhsOrRangesLine(std::vector<std::string>& f, bool ranges);
    bool BoundsLine(std::vector<std::string>& f);
    bool Finish();
};

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
    return std::string(s.substr(a, b - a));
}

std::vector<std::string> SplitFree(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) fields.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return fields;
}

// Fields by column: 2-3, 5-12, 15-22, 25-36, 40-47, 50-61 (1-based); empty trailing fields
// are dropped, an empty field inside is kept as "".
std::vector<std::string> SplitFixed(std::string_view line) {
    static const int from[] = {1, 4, 14, 24, 39, 49};
    static const int to[] = {3, 12, 22, 36, 47, 61};
    std::vector<std::string> fields;
    for (int k = 0; k < 6; ++k) {
        if (std::size_t(from[k]) >= line.size()) break;
        std::size_t len = std::min<std::size_t>(line.size(), std::size_t(to[k])) - from[k];
        fields.push_back(Trim(line.substr(std::size_t(from[k]), len)));
    }
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    return fields;
}

bool Parser::Header(std::string_view line) {
    std::vector<std::string> f = SplitFree(line);
    const std::string& word = f[0];
    if (word == "NAME") {
        section = Section::Name;
        if (fixed && line.size() > 14)
            model.name = Trim(line.substr(14));
        else if (f.size() > 1)
            model.name = f[1];
        return true;
    }
    if (word == "OBJSENSE" || word == "OBJSENCE") {
        section = Section::ObjSense;
        if (f.size() > 1) {
            if (f[1] == "MAX" || f[1] == "MAXIMIZE")
                model.maximize = true;
            else if (f[1] != "MIN" && f[1] != "MINIMIZE")
                return Fail("unknown sense '" + f[1] + "'");
        }
        return true;
    }
    if (f.size() > 1 && word != "RHS" && word != "RANGES" && word != "BOUNDS")
        return Fail("unexpected text after section " + word);
    if (word == "ROWS")
        section = Section::Rows, seen_rows = true;
    else if (word == "COLUMNS")
        section = Section::Columns;
    else if (word == "RHS")
        section = Section::Rhs;
    else if (word == "RANGES")
        section = Section::Ranges;
    else if (word == "BOUNDS")
        section = Section::Bounds;
    else if (word == "ENDATA")
        section = Section::End;
    else
        return Fail("unknown section '" + word + "'");
    if (section != Section::Rows && section != Section::End && !seen_rows)
        return Fail("section " + word + " before ROWS");
    return true;
}

bool Parser::Line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '*') return true;
    if (SplitFree(line).empty()) return true;
    if (section == Section::End) return Fail("text after ENDATA");
    if (line[0] != ' ' && line[0] != '\t') return Header(line);
    // The sense stands anywhere on its line, in either format.
    std::vector<std::string> f =
        fixed && section != Section::ObjSense ? SplitFixed(line) : SplitFree(line);
    if (f.empty()) return true;
    return Data(f);
}

bool Parser::Data(std::vector<std::string>& f) {
    switch (section) {
        case Section::Rows:
            return RowsLine(f);
        case Section::Columns:
            return ColumnsLine(f);
        case Section::Rhs:
            return RhsOrRangesLine(f, false);
        case Section::Ranges:
            return RhsOrRangesLine(f, true);
        case Section::Bounds:
            return BoundsLine(f);
        case Section::ObjSense:
            if (f[0] == "MAX" || f[0] == "MAXIMIZE")
                model.maximize = true;
            else if (f[0] != "MIN" && f[0] != "MINIMIZE")
                return Fail("unknown sense '" + f[0] + "'");
            return true;
        default:
            return Fail("data outside a section");
    }
}

bool Parser::RowsLine(std::vector<std::string>& f) {
    if (f.size() != 2) return Fail("a row needs a type and a name");
    const std::string& type = f[0];
    const std::string& name = f[1];
    if (rows.count(name)) return Fail("row '" + name + "' defined twice");
    if (type == "N") {
        if (model.objective_name.empty()) {
            model.objective_name = name;
            rows[name] = -1;
        } else {
            if (!warned_extra_n)
                Warn("free row '" + name + "' dropped (only the first N row is the objective)");
            warned_extra_n = true;
            rows[name] = -2;
        }
        return true;
    }
    if (type != "L" && type != "G" && type != "E") return Fail("unknown row type '" + type + "'");
    rows[name] = model.rows();
    model.row_names.push_back(name);
    model.row_type.push_back(type[0]);
    model.rhs.push_back(0.0);
    model.range.push_back(std::nan(""));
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
            return Fail("unknown marker " + f[2]);
        return true;
    }
    if (f.size() != 3 && f.size() != 5)
        return Fail("a column line needs a name and one or two row-value pairs");
    const std::string& col = f[0];
    auto it = cols.find(col);
    std::int32_t j;
    if (it == cols.end()) {
        j = model.cols();
        cols[col] = j;
        model.col_names.push_back(col);
        model.cost.push_back(0.0);
        model.columns.emplace_back();
        model.lower.push_back(0.0);
        model.upper.push_back(kInfinity);
        model.integer.push_back(in_integer_block);
        if (in_integer_block && !warned_integer) {
            Warn("integer columns are solved as continuous (the LP relaxation)");
            warned_integer = true;
        }
    } else {
        j = it->second;
    }
    for (std::size_t k = 1; k + 1 < f.size(); k += 2) {
        auto r = rows.find(f[k]);
        if (r == rows.end()) return Fail("unknown row '" + f[k] + "'");
        double v;
        if (!Number(f[k + 1], v)) return false;
        if (!std::isfinite(v)) return Fail("infinite coefficient");
        if (r->second == -1)
            model.cost[j] += v;
        else if (r->second >= 0)
            model.columns[j].push_back({r->second, v});
    }
    return true;
}

bool Parser::RhsOrRangesLine(std::vector<std::string>& f, bool ranges) {
    // The set name may be left out (free format): then the fields are pairs.
    std::string set;
    std::size_t first = 0;
    if (fixed) {
        if (f.empty()) return true;
        if (f[0].empty()) f.erase(f.begin());
        set = f.empty() ? "" : f[0];
        first = 1;
    } else if (f.size() % 2 == 1) {
        set = f[0];
        first = 1;
    }
    if (f.size() - first != 2 && f.size() - first != 4)
        return Fail(std::string(ranges ? "a RANGES" : "an RHS") +
                    " line needs one or two row-value pairs");
    std::string& chosen = ranges ? range_set : rhs_set;
    if (chosen.empty()) chosen = set.empty() ? " " : set;
    if (chosen != (set.empty() ? " " : set)) {
        Warn(std::string(ranges ? "range" : "right-hand side") + " set '" + set + "' ignored");
        return true;
    }
    for (std::size_t k = first; k + 1 < f.size(); k += 2) {
        auto r = rows.find(f[k]);
        if (r == rows.end()) return Fail("unknown row '" + f[k] + "'");
        double v;
        if (!Number(f[k + 1], v)) return false;
        if (r->second == -2) continue;
        if (ranges) {
            if (r->second < 0) return Fail("a range on the objective row");
            model.range[r->second] = v;
        } else if (r->second == -1) {
            model.objective_constant = -v;
        } else {
            model.rhs[r->second] = v;
        }
    }
    return true;
}

bool Parser::BoundsLine(std::vector<std::string>& f) {
    if (f.empty()) return true;
    const std::string type = f[0];
    bool needs_value = type == "UP" || type == "LO" || type == "FX" || type == "LI" || type == "UI";
    bool no_value = type == "FR" || type == "MI" || type == "PL" || type == "BV";
    if (!needs_value && !no_value) return Fail("unknown bound type '" + type + "'");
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
        Warn("bound set '" + set + "' ignored");
        return true;
    }
    auto it = cols.find(col);
    if (it == cols.end()) return Fail("unknown column '" + col + "'");
    std::int32_t j = it->second;
    double v = 0.0;
    if (needs_value) {
        if (value_text.empty()) return Fail("bound " + type + " without a value");
        if (!Number(value_text, v)) return false;
    }
    if (type == "UP" || type == "UI") {
        if (v < 0 && model.lower[j] == 0.0) {
            Warn("column '" + col +
                 "' has a negative upper bound and no lower bound: its lower bound is -infinity");
            model.lower[j] = -kInfinity;
        }
        model.upper[j] = v;
    } else if (type == "LO" || type == "LI") {
        model.lower[j] = v;
    } else if (type == "FX") {
        model.lower[j] = v;
        model.upper[j] = v;
    } else if (type == "FR") {
        model.lower[j] = -kInfinity;
        model.upper[j] = kInfinity;
    } else if (type == "MI") {
        model.lower[j] = -kInfinity;
    } else if (type == "PL") {
        model.upper[j] = kInfinity;
    } else if (type == "BV") {
        model.lower[j] = 0.0;
        model.upper[j] = 1.0;
    }
    if (type == "LI" || type == "UI" || type == "BV") {
        model.integer[j] = 1;
        if (!warned_integer) {
            Warn("integer columns are solved as continuous (the LP relaxation)");
            warned_integer = true;
        }
    }
    return true;
}

bool Parser::Finish() {
    if (!seen_rows) return Fail("no ROWS section");
    if (section != Section::End) Warn("no ENDATA at the end of the file");
    if (model.objective_name.empty()) Warn("no objective row: the objective is 0");
    return true;
}

bool Parse(std::string_view text, bool fixed, LpModel& model, std::string& error,
           std::size_t& reached) {
    model = LpModel{};
    Parser p(fixed, model);
    std::size_t pos = 0;
    bool ok = true;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        ++p.line_number;
        if (!p.Line(text.substr(pos, end - pos))) {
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

}  // namespace

bool ReadMpsText(std::string_view text, LpModel& model, std::string& error) {
    std::size_t free_reached = 0, fixed_reached = 0;
    std::string free_error, fixed_error;
    if (Parse(text, false, model, free_error, free_reached)) return true;
    if (Parse(text, true, model, fixed_error, fixed_reached)) return true;
    error = fixed_reached > free_reached ? fixed_error : free_error;
    model = LpModel{};
    return false;
}

bool ReadMpsFile(const char* path, LpModel& model, std::string& error) {
    gzFile f = gzopen(path, "rb");
    if (!f) {
        error = std::string("cannot open ") + path;
        return false;
    }
    std::string text;
    char chunk[1 << 16];
    int got;
    while ((got = gzread(f, chunk, sizeof chunk)) > 0) text.append(chunk, std::size_t(got));
    bool failed = got < 0;
    gzclose(f);
    if (failed) {
        error = std::string("cannot read ") + path + " (damaged compressed data?)";
        return false;
    }
    return ReadMpsText(text, model, error);
}

}  // namespace lp
