#include "model/lp_lexer.h"

#include <cstring>

namespace model {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameWord(std::string_view a, const char* b) {
    if (a.size() != std::strlen(b)) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != b[i]) return false;
    return true;
}

// A byte that may begin a name.
bool nameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x80) return true;
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return c != '\0' && std::strchr("!\"#$%&()/,;?@_`'{}|~", c) != nullptr;
}

bool nameByte(char c) {
    return nameStart(c) || isDigit(c) || c == '.';
}

}  // namespace

bool isInfinityWord(std::string_view word) {
    return sameWord(word, "inf") || sameWord(word, "infinity");
}

void LpLexer::skipBlanks() {
    while (pos_ < text_.size()) {
        const char c = text_[pos_];
        // LF, CR LF and a CR alone each end a line.
        const bool crlf = c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n';
        if (c == '\n' || (c == '\r' && !crlf)) {
            ++line_;
            line_start_ = true;
            ++pos_;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++pos_;
        } else if (c == '\\') {
            while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
        } else {
            break;
        }
    }
}

// A keyword at `at`, the first word of a line, ends where a blank, a comment or the line ends.
bool LpLexer::keywordAt(std::size_t at, LpSection& section, std::size_t& end) const {
    auto wordEnd = [&](std::size_t from) {
        while (from < text_.size() && nameByte(text_[from])) ++from;
        return from;
    };
    auto ends = [&](std::size_t from) {
        if (from >= text_.size()) return true;
        const char c = text_[from];
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\\' || c == '\f' ||
               c == '\v';
    };
    // The second word of "subject to", "such that" after blanks on the same line.
    auto second = [&](std::size_t from, const char* word) {
        std::size_t p = from;
        while (p < text_.size() && (text_[p] == ' ' || text_[p] == '\t')) ++p;
        if (p == from) return std::size_t(0);
        const std::size_t q = wordEnd(p);
        return sameWord(text_.substr(p, q - p), word) && ends(q) ? q : std::size_t(0);
    };
    std::size_t e = wordEnd(at);
    const std::string_view w = text_.substr(at, e - at);
    LpSection s = LpSection::kNone;
    if (sameWord(w, "minimize") || sameWord(w, "minimise") || sameWord(w, "minimum") ||
        sameWord(w, "min")) {
        s = LpSection::kMinimize;
    } else if (sameWord(w, "maximize") || sameWord(w, "maximise") || sameWord(w, "maximum") ||
               sameWord(w, "max")) {
        s = LpSection::kMaximize;
    } else if (sameWord(w, "st") || sameWord(w, "s.t.") || sameWord(w, "st.")) {
        s = LpSection::kSubjectTo;
    } else if (sameWord(w, "subject") || sameWord(w, "such")) {
        const std::size_t q = second(e, sameWord(w, "subject") ? "to" : "that");
        if (q == 0) return false;
        s = LpSection::kSubjectTo;
        e = q;
    } else if (sameWord(w, "bounds") || sameWord(w, "bound")) {
        s = LpSection::kBounds;
    } else if (sameWord(w, "generals") || sameWord(w, "general") || sameWord(w, "gen") ||
               sameWord(w, "integers") || sameWord(w, "integer") || sameWord(w, "int")) {
        s = LpSection::kGenerals;
    } else if (sameWord(w, "binaries") || sameWord(w, "binary") || sameWord(w, "bin")) {
        s = LpSection::kBinaries;
    } else if (sameWord(w, "semi") || sameWord(w, "semis") || sameWord(w, "semicontinuous")) {
        if (sameWord(w, "semi") && sameWord(text_.substr(e, 11), "-continuous")) e += 11;
        s = LpSection::kSemiContinuous;
    } else if (sameWord(w, "sos")) {
        s = LpSection::kSos;
    } else if (sameWord(w, "end")) {
        s = LpSection::kEnd;
    }
    if (s == LpSection::kNone || !ends(e)) return false;
    section = s;
    end = e;
    return true;
}

LpLexeme LpLexer::next() {
    // A UTF-8 byte order mark before the text is no part of it.
    if (pos_ == 0 && text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    skipBlanks();
    LpLexeme t;
    t.line = line_;
    t.first_on_line = line_start_;
    t.begin = pos_;
    line_start_ = false;
    if (pos_ >= text_.size()) {
        t.kind = LpToken::kEnd;
        t.end = pos_;
        return t;
    }
    const char c = text_[pos_];
    std::size_t end = pos_ + 1;
    if (t.first_on_line && nameStart(c) && keywordAt(pos_, t.section, end)) {
        t.kind = LpToken::kSection;
    } else if (nameStart(c)) {
        t.kind = LpToken::kName;
        while (end < text_.size() && nameByte(text_[end])) ++end;
    } else if (isDigit(c) || (c == '.' && pos_ + 1 < text_.size() && isDigit(text_[pos_ + 1]))) {
        t.kind = LpToken::kNumber;
        end = pos_;
        while (end < text_.size() && isDigit(text_[end])) ++end;
        if (end < text_.size() && text_[end] == '.') {
            ++end;
            while (end < text_.size() && isDigit(text_[end])) ++end;
        }
        // An exponent only when digits follow: "2e" is 2 and the name e.
        if (end < text_.size() && (text_[end] == 'e' || text_[end] == 'E')) {
            std::size_t p = end + 1;
            if (p < text_.size() && (text_[p] == '+' || text_[p] == '-')) ++p;
            if (p < text_.size() && isDigit(text_[p])) {
                while (p < text_.size() && isDigit(text_[p])) ++p;
                end = p;
            }
        }
    } else if (c == '+') {
        t.kind = LpToken::kPlus;
    } else if (c == '-') {
        t.kind = LpToken::kMinus;
    } else if (c == ':') {
        t.kind = LpToken::kColon;
    } else if (c == '<' || c == '>') {
        t.kind = c == '<' ? LpToken::kLess : LpToken::kGreater;
        if (end < text_.size() && text_[end] == '=') ++end;
    } else if (c == '=') {
        t.kind = LpToken::kEqual;
        if (end < text_.size() && (text_[end] == '<' || text_[end] == '>')) {
            t.kind = text_[end] == '<' ? LpToken::kLess : LpToken::kGreater;
            ++end;
        }
    } else {
        t.kind = LpToken::kOther;
    }
    t.end = end;
    t.text = text_.substr(pos_, end - pos_);
    pos_ = end;
    return t;
}

}  // namespace model
