// The tokens of an LP file: names, numbers, signs, the constraint operators, the colon after a
// name, and the section keywords. A keyword counts only as the first word of its line and when
// a blank, a comment or the end of the line follows it (so "max:" is a name). Keywords are
// read in any case: Minimize Minimise Minimum Min, Maximize Maximise Maximum Max, Subject To,
// Such That, St, S.T., St., Bounds, Bound, General(s), Gen, Integer(s), Int, Binary,
// Binaries, Bin, Semi-Continuous, Semis, Semi, SOS, End. A backslash starts a comment that
// runs to the end of the line. LF, CR LF and a CR alone each end a line.
//
// Names hold letters, digits and !"#$%&()/,.;?@_`'{}|~ (and bytes from 0x80), and begin with
// neither a digit nor a period. A number is digits with an optional fraction and exponent
// ("2", "2.5", ".5", "2e3", "1.5E-7"); a name may follow it directly ("3x" is 3 times x).
#pragma once

#include <cstddef>
#include <string_view>

namespace model {

enum class LpToken {
    kName,
    kNumber,
    kPlus,
    kMinus,
    kLess,     // <  <=  =<
    kGreater,  // >  >=  =>
    kEqual,    // =
    kColon,
    kSection,  // a keyword; see LpSection
    kOther,    // any other byte
    kEnd,      // the end of the text
};

enum class LpSection {
    kNone,
    kMinimize,
    kMaximize,
    kSubjectTo,
    kBounds,
    kGenerals,
    kBinaries,
    kSemiContinuous,
    kSos,
    kEnd,
};

struct LpLexeme {
    LpToken kind = LpToken::kEnd;
    LpSection section = LpSection::kNone;
    std::string_view text;      // as written
    std::size_t line = 1;       // 1-based
    bool first_on_line = true;  // nothing but blanks and comments before it on its line
    std::size_t begin = 0;      // offsets of `text` in the whole text
    std::size_t end = 0;
};

// Reads `text` lexeme by lexeme; the text must outlive the lexer.
class LpLexer {
  public:
    explicit LpLexer(std::string_view text) : text_(text) {}
    // The next lexeme; kEnd (again and again) at the end of the text.
    LpLexeme next();

  private:
    void skipBlanks();
    bool keywordAt(std::size_t at, LpSection& section, std::size_t& end) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 1;
    bool line_start_ = true;
};

// True for "inf" and "infinity" in any case.
bool isInfinityWord(std::string_view word);

}  // namespace model
