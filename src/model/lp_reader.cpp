#include "model/lp_reader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <unordered_map>

#include "model/lp_lexer.h"
#include "model/number_limits.h"
#include "model/text_file.h"

namespace model {

namespace {

// Quoted text in messages is cut to this many bytes.
constexpr std::size_t kQuoteLimit = 40;

std::string Quote(std::string_view s) {
    if (s.size() > kQuoteLimit)
        return "'" + escapeForMessage(s.substr(0, kQuoteLimit - 3)) + "...'";
    return "'" + escapeForMessage(s) + "'";
}

bool IsOperator(const LpLexeme& t) {
    return t.kind == LpToken::kLess || t.kind == LpToken::kGreater || t.kind == LpToken::kEqual;
}

bool IsFree(std::string_view word) {
    if (word.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if ((word[i] | 0x20) != "free"[i]) return false;
    return true;
}

// The text of a number lexeme; overflow reads as +-infinity and underflow as the smallest
// denormal, so that the range checks see them for what they are.
double NumberValue(std::string_view text) {
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const double parsed = std::strtod(std::string(text).c_str(), nullptr);
        return std::fabs(parsed) >= 1.0 ? kInf : std::numeric_limits<double>::denorm_min();
    }
    return value;
}

struct Term {
    int col;
    double value;
};

// One side of a constraint, or the objective, as read: variable terms and constants.
struct Side {
    std::vector<Term> terms;
    double constant = 0.0;
    int constants = 0;
    bool infinite = false;  // a constant is +-inf, given on `infinite_line`
    std::size_t infinite_line = 0;
    std::size_t begin = 0;  // offset of its text
    bool empty() const { return terms.empty() && constants == 0; }
};

class Parser {
  public:
    Parser(std::string_view text, Model& model, LpDetails& details)
        : text_(text), lexer_(text), model_(model), details_(details) {}
    bool Run();
    const std::string& error() const { return error_; }

  private:
    void Advance();
    const LpLexeme& Peek();
    bool Fail(std::size_t line, const std::string& what);
    std::size_t LineOf(const LpLexeme& t) const;
    bool Unexpected(const LpLexeme& t, const std::string& expected);
    std::string Describe(const LpLexeme& t) const;
    std::string Context(std::size_t begin) const;
    bool Coefficient(const LpLexeme& number, double sign, double& value);
    bool Value(const LpLexeme& number, double sign, double& value);
    int Column(std::string_view name);
    bool ParseSide(Side& side, bool one_line);
    bool ParseValue(std::size_t begin, double& value);
    bool ParseObjective();
    bool ParseConstraints();
    bool ParseConstraint();
    bool AddRow(const std::string& name, bool named, const Side& side, double lower, double upper,
                std::size_t line);
    bool ParseBounds();
    bool ParseBound();
    bool SetBound(int col, LpToken op, double value, std::size_t begin, std::size_t line);
    bool ParseIntegerSection();
    bool ExpectLineEnd(std::size_t begin, const char* hint);
    bool CheckSectionWord();
    void Finish();

    std::string_view text_;
    LpLexer lexer_;
    Model& model_;
    LpDetails& details_;
    std::string error_;
    LpLexeme tok_;
    LpLexeme ahead_;
    bool has_ahead_ = false;
    std::size_t previous_end_ = 0;  // the end and line of the last lexeme consumed
    std::size_t previous_line_ = 1;

    std::unordered_map<std::string, int> col_index_;
    std::unordered_map<std::string, int> row_index_;  // named rows
    std::vector<char> row_named_;
    // The matrix row-wise while reading: row i holds entry_col/value[row_start[i] ..].
    std::vector<int> row_start_{0};
    std::vector<int> entry_col_;
    std::vector<double> entry_value_;
    std::vector<int> col_slot_;  // per column: its place in `row_terms_`, or -1
    std::vector<Term> row_terms_;
    Side left_, right_;
};

void Parser::Advance() {
    previous_end_ = tok_.end;
    previous_line_ = tok_.line;
    if (has_ahead_) {
        tok_ = ahead_;
        has_ahead_ = false;
    } else {
        tok_ = lexer_.next();
    }
}

const LpLexeme& Parser::Peek() {
    if (!has_ahead_) {
        ahead_ = lexer_.next();
        has_ahead_ = true;
    }
    return ahead_;
}

bool Parser::Fail(std::size_t line, const std::string& what) {
    error_ = "line " + std::to_string(line) + ": " + what;
    return false;
}

// The end of the text is reported on the line of the last lexeme before it.
std::size_t Parser::LineOf(const LpLexeme& t) const {
    return t.kind == LpToken::kEnd ? previous_line_ : t.line;
}

std::string Parser::Describe(const LpLexeme& t) const {
    if (t.kind == LpToken::kEnd) return "the end of the file";
    return Quote(t.text);
}

bool Parser::Unexpected(const LpLexeme& t, const std::string& expected) {
    if (t.kind == LpToken::kOther && t.text == "[")
        return Fail(t.line, "quadratic terms are not supported");
    std::string hint;
    if (t.kind == LpToken::kSection && &t == &tok_ && !Peek().first_on_line)
        hint = " (a section keyword at the start of a line always begins a section)";
    return Fail(LineOf(t), expected + ", found " + Describe(t) + hint);
}

// The text from `begin` to the last lexeme consumed, comments left out and blanks (line ends
// too) made one space; its end is kept when it is long.
std::string Parser::Context(std::size_t begin) const {
    std::string out;
    bool blank = false;
    for (std::size_t i = begin; i < previous_end_ && i < text_.size(); ++i) {
        const char c = text_[i];
        if (c == '\\') {
            while (i + 1 < previous_end_ && text_[i + 1] != '\n') ++i;
            blank = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v') {
            blank = true;
        } else {
            if (blank && !out.empty()) out += ' ';
            blank = false;
            out += c;
        }
    }
    if (out.size() > kQuoteLimit) {
        std::string tail = out.substr(out.size() - (kQuoteLimit - 3));
        const std::size_t cut = tail.find(' ');
        if (cut != std::string::npos) tail.erase(0, cut + 1);
        return "'..." + escapeForMessage(tail) + "'";
    }
    return "'" + escapeForMessage(out) + "'";
}

bool Parser::Coefficient(const LpLexeme& number, double sign, double& value) {
    value = sign * NumberValue(number.text);
    if (!std::isfinite(value))
        return Fail(number.line, "coefficient " + Quote(number.text) + " is not a finite number");
    const double a = std::fabs(value);
    if (a != 0.0 && (a < kSmallestEntry || a > kLargestEntry))
        return Fail(number.line, "coefficient " + Quote(number.text) +
                                     " is outside the magnitudes the solver can scale "
                                     "(1e-15 to 1e15)");
    return true;
}

// A constant, bound or right-hand side: +-kInf from kMpsInfinity on.
bool Parser::Value(const LpLexeme& number, double sign, double& value) {
    value = sign * NumberValue(number.text);
    if (!std::isfinite(value))
        return Fail(number.line, Quote(number.text) + " is not a finite number");
    const double a = std::fabs(value);
    if (a >= kMpsInfinity) {
        value = value > 0 ? kInf : -kInf;
    } else if (a != 0.0 && a < kSmallestValue) {
        return Fail(number.line, Quote(number.text) +
                                     " is outside the magnitudes the solver can scale "
                                     "(1e-30 to 1e30)");
    }
    return true;
}

int Parser::Column(std::string_view name) {
    auto [it, added] = col_index_.try_emplace(std::string(name), model_.num_col);
    if (added) {
        ++model_.num_col;
        model_.col_names.emplace_back(name);
        model_.col_cost.push_back(0.0);
        model_.col_lower.push_back(0.0);
        model_.col_upper.push_back(kInf);
        col_slot_.push_back(-1);
    }
    return it->second;
}

// Terms "[+|-] [number] name" and constants "[+|-] number" (or inf) up to the first lexeme
// that continues neither; with `one_line`, also up to the end of the line.
bool Parser::ParseSide(Side& side, bool one_line) {
    side.terms.clear();
    side.constant = 0.0;
    side.constants = 0;
    side.infinite = false;
    side.begin = tok_.begin;
    for (bool first = true;; first = false) {
        if (one_line && !first && tok_.first_on_line) break;
        double sign = 1.0;
        bool signed_term = false;
        if (tok_.kind == LpToken::kPlus || tok_.kind == LpToken::kMinus) {
            sign = tok_.kind == LpToken::kMinus ? -1.0 : 1.0;
            signed_term = true;
            Advance();
        } else if (!first) {
            break;
        }
        if (tok_.kind == LpToken::kNumber) {
            const LpLexeme number = tok_;
            Advance();
            if (tok_.kind == LpToken::kName && !isInfinityWord(tok_.text) &&
                !(one_line && tok_.first_on_line)) {
                double c;
                if (!Coefficient(number, sign, c)) return false;
                side.terms.push_back({Column(tok_.text), c});
                Advance();
            } else {
                double v;
                if (!Value(number, sign, v)) return false;
                side.constant += v;
                ++side.constants;
                if (!std::isfinite(v) && !side.infinite) {
                    side.infinite = true;
                    side.infinite_line = number.line;
                }
            }
        } else if (tok_.kind == LpToken::kName && isInfinityWord(tok_.text)) {
            side.constant += sign * kInf;
            ++side.constants;
            if (!side.infinite) {
                side.infinite = true;
                side.infinite_line = tok_.line;
            }
            Advance();
        } else if (tok_.kind == LpToken::kName) {
            side.terms.push_back({Column(tok_.text), sign});
            Advance();
        } else if (signed_term) {
            return Unexpected(tok_, "expected a number or a variable after " + Context(side.begin));
        } else {
            break;  // nothing: the caller says what it expected
        }
    }
    if (side.infinite && side.terms.size() + side.constants > 1)
        return Fail(side.infinite_line,
                    "infinity must stand alone on its side, not in " + Context(side.begin));
    return true;
}

// "[+|-] number" or "[+|-] inf": a right-hand side or a bound.
bool Parser::ParseValue(std::size_t begin, double& value) {
    double sign = 1.0;
    if (tok_.kind == LpToken::kPlus || tok_.kind == LpToken::kMinus) {
        sign = tok_.kind == LpToken::kMinus ? -1.0 : 1.0;
        Advance();
    }
    if (tok_.kind == LpToken::kNumber) {
        if (!Value(tok_, sign, value)) return false;
        Advance();
        return true;
    }
    if (tok_.kind == LpToken::kName && isInfinityWord(tok_.text)) {
        value = sign * kInf;
        Advance();
        return true;
    }
    return Unexpected(tok_, "expected a number after " + Context(begin));
}

bool Parser::ParseObjective() {
    const std::size_t line = tok_.line;
    model_.sense = tok_.section == LpSection::kMaximize ? Sense::kMaximize : Sense::kMinimize;
    Advance();
    if (tok_.kind == LpToken::kName && Peek().kind == LpToken::kColon) {
        details_.objective_name = std::string(tok_.text);
        Advance();
        Advance();
    }
    Side& side = left_;
    if (!ParseSide(side, false)) return false;
    if (tok_.kind != LpToken::kSection && tok_.kind != LpToken::kEnd) {
        if (side.empty()) return Unexpected(tok_, "expected the objective's terms");
        return Unexpected(tok_,
                          "expected '+', '-' or the next section after " + Context(side.begin));
    }
    if (side.infinite) return Fail(side.infinite_line, "the objective constant is not finite");
    model_.offset = side.constant;
    for (const Term& t : side.terms) model_.col_cost[t.col] += t.value;
    for (const Term& t : side.terms) {
        const double a = std::fabs(model_.col_cost[t.col]);
        if (a != 0.0 && (a < kSmallestEntry || a > kLargestEntry))
            return Fail(line, "the costs of " + Quote(model_.col_names[t.col]) +
                                  " in the objective add up to a magnitude the solver cannot "
                                  "scale (1e-15 to 1e15)");
    }
    return true;
}

// What follows a whole constraint or bound begins the next line.
bool Parser::ExpectLineEnd(std::size_t begin, const char* hint) {
    if (tok_.kind == LpToken::kEnd || tok_.first_on_line) return true;
    return Fail(tok_.line, "expected the end of the line after " + Context(begin) + ", found " +
                               Describe(tok_) + " (" + hint + ")");
}

bool Parser::ParseConstraints() {
    Advance();
    while (tok_.kind != LpToken::kSection && tok_.kind != LpToken::kEnd)
        if (!ParseConstraint()) return false;
    return true;
}

// [name:] side op value  |  [name:] value op side [op value]
bool Parser::ParseConstraint() {
    const LpLexeme start = tok_;
    std::string name;
    bool named = false;
    if (tok_.kind == LpToken::kName && Peek().kind == LpToken::kColon) {
        name = std::string(tok_.text);
        named = true;
        Advance();
        Advance();
    }
    Side& left = left_;
    if (!ParseSide(left, false)) return false;
    if (left.empty())
        return Unexpected(tok_, named ? "expected a constraint after " + Context(start.begin)
                                      : "expected a constraint");
    if (!IsOperator(tok_))
        return Unexpected(tok_, "expected a constraint operator after " + Context(left.begin));
    const LpToken op = tok_.kind;
    Advance();
    if (!left.terms.empty()) {
        if (tok_.kind == LpToken::kName && !isInfinityWord(tok_.text))
            return Unexpected(tok_, "expected a number after " + Context(left.begin) +
                                        " (the right-hand side is one number; variables go on "
                                        "the left)");
        double rhs;
        if (!ParseValue(left.begin, rhs)) return false;
        if (IsOperator(tok_))
            return Unexpected(tok_, "expected the next constraint after " + Context(left.begin) +
                                        " (a range begins with its constant: -5 <= x + y <= 10)");
        if (!ExpectLineEnd(start.begin, "each constraint begins a line; variables go on the left"))
            return false;
        const double b = rhs - left.constant;
        const double lower = op == LpToken::kLess ? -kInf : b;
        const double upper = op == LpToken::kGreater ? kInf : b;
        return AddRow(name, named, left, lower, upper, start.line);
    }
    // It begins with a constant: the variables follow on the same line.
    const double first = left.constant;
    Side& right = right_;
    if (!ParseSide(right, true)) return false;
    if (right.terms.empty())
        return Unexpected(tok_, "expected a variable after " + Context(left.begin));
    double lower, upper;
    if (IsOperator(tok_) && !tok_.first_on_line) {
        const LpToken op2 = tok_.kind;
        const std::size_t op2_line = tok_.line;
        Advance();
        double second;
        if (!ParseValue(left.begin, second)) return false;
        if (op2 != op || op == LpToken::kEqual)
            return Fail(op2_line,
                        "a range needs '<=' twice or '>=' twice, not " + Context(left.begin));
        lower = (op == LpToken::kLess ? first : second) - right.constant;
        upper = (op == LpToken::kLess ? second : first) - right.constant;
    } else if (IsOperator(tok_)) {
        return Unexpected(tok_,
                          "expected a new constraint (one that begins with a constant, "
                          "like " +
                              Context(left.begin) + " on line " + std::to_string(start.line) +
                              ", ends with its line)");
    } else {
        const double b = first - right.constant;
        lower = op == LpToken::kGreater ? -kInf : b;
        upper = op == LpToken::kLess ? kInf : b;
    }
    if (!ExpectLineEnd(start.begin, "each constraint begins a line")) return false;
    return AddRow(name, named, right, lower, upper, start.line);
}

bool Parser::AddRow(const std::string& name, bool named, const Side& side, double lower,
                    double upper, std::size_t line) {
    if (named && row_index_.count(name))
        return Fail(line, "constraint " + Quote(name) + " defined twice");
    if (lower == kInf || upper == -kInf || (lower == upper && !std::isfinite(lower)))
        return Fail(line,
                    "the right-hand side leaves " +
                        (named ? "constraint " + Quote(name) : std::string("the constraint")) +
                        " no feasible activity");
    if (model_.num_row == INT_MAX) return Fail(line, "too many constraints");
    // Terms of one variable are added up; those that come to zero are left out.
    row_terms_.clear();
    for (const Term& t : side.terms) {
        int& slot = col_slot_[t.col];
        if (slot < 0) {
            slot = static_cast<int>(row_terms_.size());
            row_terms_.push_back(t);
        } else {
            row_terms_[slot].value += t.value;
        }
    }
    for (const Term& t : row_terms_) {
        col_slot_[t.col] = -1;
        const double a = std::fabs(t.value);
        if (a == 0.0) continue;
        if (a < kSmallestEntry || a > kLargestEntry)
            return Fail(line, "the coefficients of " + Quote(model_.col_names[t.col]) +
                                  " add up to a magnitude the solver cannot scale "
                                  "(1e-15 to 1e15)");
        if (entry_col_.size() == static_cast<std::size_t>(INT_MAX))
            return Fail(line, "too many coefficients");
        entry_col_.push_back(t.col);
        entry_value_.push_back(t.value);
    }
    row_start_.push_back(static_cast<int>(entry_col_.size()));
    if (named) row_index_.emplace(name, model_.num_row);
    ++model_.num_row;
    model_.row_names.push_back(name);
    row_named_.push_back(named);
    model_.row_lower.push_back(lower);
    model_.row_upper.push_back(upper);
    return true;
}

bool Parser::ParseBounds() {
    Advance();
    while (tok_.kind != LpToken::kSection && tok_.kind != LpToken::kEnd)
        if (!ParseBound()) return false;
    return true;
}

// x op value  |  x free  |  value op x [op value]
bool Parser::ParseBound() {
    const LpLexeme start = tok_;
    if (tok_.kind == LpToken::kName && !isInfinityWord(tok_.text)) {
        const int j = Column(tok_.text);
        Advance();
        if (tok_.kind == LpToken::kName && IsFree(tok_.text) && !tok_.first_on_line) {
            model_.col_lower[j] = -kInf;
            model_.col_upper[j] = kInf;
            Advance();
            return ExpectLineEnd(start.begin, "each bound begins a line");
        }
        if (!IsOperator(tok_))
            return Unexpected(tok_,
                              "expected a bound operator or 'free' after " + Context(start.begin));
        const LpToken op = tok_.kind;
        Advance();
        double v;
        if (!ParseValue(start.begin, v) || !SetBound(j, op, v, start.begin, start.line))
            return false;
        if (IsOperator(tok_))
            return Unexpected(tok_, "expected the next bound after " + Context(start.begin));
        return ExpectLineEnd(start.begin, "each bound begins a line");
    }
    if (tok_.kind != LpToken::kPlus && tok_.kind != LpToken::kMinus &&
        tok_.kind != LpToken::kNumber && tok_.kind != LpToken::kName)
        return Unexpected(tok_, "expected a bound");
    double first;
    if (!ParseValue(start.begin, first)) return false;
    if (!IsOperator(tok_))
        return Unexpected(tok_, "expected a bound operator after " + Context(start.begin) +
                                    (tok_.kind == LpToken::kName
                                         ? " (a bound takes its variable without a coefficient)"
                                         : ""));
    const LpToken op = tok_.kind;
    Advance();
    if (tok_.kind != LpToken::kName || isInfinityWord(tok_.text))
        return Unexpected(tok_, "expected a variable after " + Context(start.begin));
    const int j = Column(tok_.text);
    Advance();
    // "v <= x" is "x >= v".
    const LpToken flipped = op == LpToken::kLess      ? LpToken::kGreater
                            : op == LpToken::kGreater ? LpToken::kLess
                                                      : op;
    if (!SetBound(j, flipped, first, start.begin, start.line)) return false;
    if (!IsOperator(tok_) || tok_.first_on_line)
        return ExpectLineEnd(start.begin, "each bound begins a line");
    const LpToken op2 = tok_.kind;
    const std::size_t op2_line = tok_.line;
    Advance();
    double second;
    if (!ParseValue(start.begin, second)) return false;
    if (op2 != op || op == LpToken::kEqual)
        return Fail(op2_line,
                    "a double bound needs '<=' twice or '>=' twice, not " + Context(start.begin));
    return SetBound(j, op2, second, start.begin, start.line) &&
           ExpectLineEnd(start.begin, "each bound begins a line");
}

bool Parser::SetBound(int col, LpToken op, double value, std::size_t begin, std::size_t line) {
    const bool no_value = (op == LpToken::kLess && value == -kInf) ||
                          (op == LpToken::kGreater && value == kInf) ||
                          (op == LpToken::kEqual && !std::isfinite(value));
    if (no_value)
        return Fail(line, "the bound " + Context(begin) + " leaves " +
                              Quote(model_.col_names[col]) + " no value");
    if (op != LpToken::kGreater) model_.col_upper[col] = value;
    if (op != LpToken::kLess) model_.col_lower[col] = value;
    return true;
}

// A keyword followed on its line by an operator was meant as a variable ("max <= 10").
bool Parser::CheckSectionWord() {
    const LpLexeme& after = Peek();
    if (after.first_on_line || !(IsOperator(after) || after.kind == LpToken::kColon)) return true;
    return Fail(tok_.line, Quote(tok_.text) +
                               " at the start of a line begins a section, so it "
                               "cannot be a variable there");
}

// Integer and binary sections list names, up to the next section; a binary column takes
// the bounds [0, 1]. The caller decides whether integrality may be dropped. Semi-continuous
// and SOS sections are refused at their keyword: dropping them would solve a different
// model than the relaxation.
bool Parser::ParseIntegerSection() {
    const LpLexeme header = tok_;
    if (header.section == LpSection::kSemiContinuous)
        return Fail(header.line, "semi-continuous variables are not supported");
    if (header.section == LpSection::kSos)
        return Fail(header.line, "SOS constraints are not supported");
    Advance();
    while (tok_.kind == LpToken::kName) {
        const int j = Column(tok_.text);
        details_.col_integer.resize(static_cast<std::size_t>(model_.num_col), 0);
        if (details_.first_integer_line == 0) {
            details_.first_integer_line = tok_.line;
            details_.first_integer = Quote(tok_.text) + " is declared in " + Quote(header.text);
        }
        details_.col_integer[j] = 1;
        if (header.section == LpSection::kBinaries) {
            model_.col_lower[j] = 0.0;
            model_.col_upper[j] = 1.0;
        }
        Advance();
    }
    if (tok_.kind == LpToken::kSection || tok_.kind == LpToken::kEnd) return true;
    return Unexpected(tok_, "expected a variable name in " + Quote(header.text));
}

void Parser::Finish() {
    // Unnamed rows: c1, c2, ... by position, with a suffix when a name is taken.
    for (int i = 0; i < model_.num_row; ++i) {
        if (row_named_[i]) continue;
        const std::string base = "c" + std::to_string(i + 1);
        std::string name = base;
        for (int k = 1; row_index_.count(name); ++k) name = base + "_" + std::to_string(k);
        row_index_.emplace(name, i);
        model_.row_names[i] = name;
    }
    // Row-wise to column-wise; each column's entries stay in row order.
    model_.a_start.assign(static_cast<std::size_t>(model_.num_col) + 1, 0);
    for (int j : entry_col_) ++model_.a_start[static_cast<std::size_t>(j) + 1];
    for (int j = 0; j < model_.num_col; ++j) model_.a_start[j + 1] += model_.a_start[j];
    model_.a_index.resize(entry_col_.size());
    model_.a_value.resize(entry_col_.size());
    std::vector<int> next(model_.a_start.begin(), model_.a_start.end() - 1);
    for (int i = 0; i < model_.num_row; ++i) {
        for (int k = row_start_[i]; k < row_start_[i + 1]; ++k) {
            const int at = next[entry_col_[k]]++;
            model_.a_index[at] = i;
            model_.a_value[at] = entry_value_[k];
        }
    }
    // Sides that exclude each other make the model infeasible: said once, with a count.
    auto warn_crossed = [&](const char* what, const std::vector<std::string>& names,
                            const std::vector<double>& lo, const std::vector<double>& hi) {
        std::size_t count = 0, first = 0;
        for (std::size_t k = 0; k < lo.size(); ++k)
            if (lo[k] > hi[k] && count++ == 0) first = k;
        if (count == 0) return;
        std::string w = std::string(what) + " " + Quote(names[first]) +
                        " has its lower side above its upper side";
        if (count > 1) w += " (and " + std::to_string(count - 1) + " more)";
        details_.warnings.push_back(w + ": the model has no feasible point");
    };
    warn_crossed("column", model_.col_names, model_.col_lower, model_.col_upper);
    warn_crossed("row", model_.row_names, model_.row_lower, model_.row_upper);
}

// The place of a section in the file: each comes once and in this order, but for the
// integer kinds, which may come in any order.
int SectionRank(LpSection s) {
    switch (s) {
        case LpSection::kMinimize:
        case LpSection::kMaximize:
            return 0;
        case LpSection::kSubjectTo:
            return 1;
        case LpSection::kBounds:
            return 2;
        case LpSection::kGenerals:
        case LpSection::kBinaries:
        case LpSection::kSemiContinuous:
        case LpSection::kSos:
            return 3;
        case LpSection::kEnd:
        case LpSection::kNone:
            break;
    }
    return 4;
}

bool Parser::Run() {
    Advance();
    if (tok_.kind != LpToken::kSection ||
        (tok_.section != LpSection::kMinimize && tok_.section != LpSection::kMaximize))
        return Unexpected(tok_, "expected Minimize or Maximize to begin the model");
    if (!CheckSectionWord() || !ParseObjective()) return false;
    bool ended = false;
    int rank = 0;
    while (!ended && tok_.kind != LpToken::kEnd) {
        if (!CheckSectionWord()) return false;
        // A section out of its place is most often a variable named like a keyword that
        // begins a line.
        const int r = SectionRank(tok_.section);
        if (r < rank || (r == rank && r != 3))
            return Fail(tok_.line, Quote(tok_.text) +
                                       " begins a section out of its place (the order is: "
                                       "objective, constraints, bounds, integers, End); a "
                                       "variable of that name must not begin a line");
        rank = r;
        bool ok = true;
        switch (tok_.section) {
            case LpSection::kSubjectTo:
                ok = ParseConstraints();
                break;
            case LpSection::kBounds:
                ok = ParseBounds();
                break;
            case LpSection::kGenerals:
            case LpSection::kBinaries:
            case LpSection::kSemiContinuous:
            case LpSection::kSos:
                ok = ParseIntegerSection();
                break;
            case LpSection::kEnd:
                ended = true;
                Advance();
                if (tok_.kind != LpToken::kEnd)
                    return Fail(tok_.line, "text after End: " + Describe(tok_));
                break;
            case LpSection::kMinimize:
            case LpSection::kMaximize:
            case LpSection::kNone:
                return Unexpected(tok_, "expected a section");
        }
        if (!ok) return false;
    }
    if (!ended) details_.warnings.push_back("no End at the end of the file");
    Finish();
    return true;
}

}  // namespace

bool readLpText(std::string_view text, Model& model, std::string& error, LpDetails& details) {
    model = Model{};
    details = LpDetails{};
    Parser parser(text, model, details);
    if (parser.Run()) return true;
    error = parser.error();
    model = Model{};
    details = LpDetails{};
    return false;
}

bool readLpText(std::string_view text, Model& model, std::string& error) {
    LpDetails details;
    return readLpText(text, model, error, details);
}

bool readLpFile(const std::string& path, Model& model, std::string& error, LpDetails& details) {
    std::string text;
    if (!readTextFile(path, text, error)) return false;
    return readLpText(text, model, error, details);
}

}  // namespace model
