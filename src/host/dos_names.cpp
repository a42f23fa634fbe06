#include "host/dos_names.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>

#include "host/cp866.h"

namespace host::dos {
namespace {

constexpr std::string_view kForbidden = "\"*+,/:;<=>?[\\]|";

bool forbidden(char c) {
    auto b = static_cast<std::uint8_t>(c);
    return b < 0x20 || c == ' ' || kForbidden.find(c) != std::string_view::npos;
}

// The 11-character form DOS compares: name padded to 8, extension padded to 3.
std::string fcb_form(std::string_view name) {
    std::string base, ext;
    if (name == "." || name == "..") {
        base = name;
    } else {
        auto dot = name.find('.');
        base = name.substr(0, dot);
        if (dot != std::string_view::npos) ext = name.substr(dot + 1);
    }
    base.resize(8, ' ');
    ext.resize(3, ' ');
    return base.substr(0, 8) + ext.substr(0, 3);
}

// A pattern part with "*" expanded to "?" up to `width`.
std::string expand(std::string_view part, std::size_t width) {
    std::string out;
    for (char c : part) {
        if (out.size() == width) break;
        if (c == '*') {
            out.resize(width, '?');
            break;
        }
        out += c;
    }
    out.resize(width, ' ');
    return out;
}

// The characters an alias may take from a host name part: spaces and dots dropped, letters
// upper-cased, forbidden characters and those CP866 lacks as "_".
std::string alias_chars(std::string_view host_part) {
    std::string cp = cp866::from_utf8(host_part, '_');
    std::string out;
    for (char c : cp) {
        if (c == ' ' || c == '.') continue;
        out += forbidden(c) ? '_' : to_upper(c);
    }
    return out;
}

// What an alias keeps of a host name: the characters of its base (cut to make room for the
// number) and of its extension.
struct AliasParts {
    std::string base, ext;
};

AliasParts alias_parts(std::string_view host_name) {
    std::string_view rest = host_name;
    while (!rest.empty() && rest.front() == '.') rest.remove_prefix(1);
    auto dot = rest.rfind('.');
    AliasParts parts;
    parts.base = alias_chars(rest.substr(0, dot));
    if (dot != std::string_view::npos) parts.ext = alias_chars(rest.substr(dot + 1)).substr(0, 3);
    if (parts.base.empty()) parts.base.assign(1, '_');
    return parts;
}

// The part of the base an alias with a number of `digits` digits keeps: the number takes the
// end of the 8 characters; a number longer than that keeps none.
std::string kept_base(const AliasParts& parts, std::size_t digits) {
    std::size_t tail = digits + 1;
    return parts.base.substr(0, tail < 8 ? std::min(parts.base.size(), 8 - tail) : 0);
}

std::string make_alias(const AliasParts& parts, int number) {
    std::string tail(1, '~');
    tail += std::to_string(number);
    std::string base = kept_base(parts, tail.size() - 1) + tail;
    return parts.ext.empty() ? base : base + "." + parts.ext;
}

}  // namespace

char to_upper(char c) {
    auto b = static_cast<std::uint8_t>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    if (b >= 0xA0 && b <= 0xAF) return static_cast<char>(b - 0x20);  // а..п
    if (b >= 0xE0 && b <= 0xEF) return static_cast<char>(b - 0x50);  // р..я
    if (b == 0xF1) return static_cast<char>(0xF0);                   // ё
    return c;
}

char to_lower(char c) {
    auto b = static_cast<std::uint8_t>(c);
    if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
    if (b >= 0x80 && b <= 0x8F) return static_cast<char>(b + 0x20);  // А..П
    if (b >= 0x90 && b <= 0x9F) return static_cast<char>(b + 0x50);  // Р..Я
    if (b == 0xF0) return static_cast<char>(0xF1);                   // Ё
    return c;
}

std::string to_upper(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = to_upper(c);
    return out;
}

std::string to_lower(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = to_lower(c);
    return out;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (to_upper(a[i]) != to_upper(b[i])) return false;
    return true;
}

bool is_short_name(std::string_view name) {
    auto dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false;
    for (std::string_view part : {base, ext})
        for (char c : part)
            if (forbidden(c) || c == '.') return false;
    return true;
}

std::vector<std::string> dos_names(const std::vector<std::string>& host_names) {
    std::vector<std::string> out(host_names.size());
    std::set<std::string> taken;  // upper-cased DOS names already given
    // Names are given in the byte order of the host names, so the result does not depend on
    // the order the host lists a folder in.
    std::vector<std::size_t> order(host_names.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return host_names[a] < host_names[b]; });
    std::vector<std::size_t> need_alias;
    for (std::size_t i : order) {
        const std::string& h = host_names[i];
        std::string cp = cp866::from_utf8(h, '\x01');  // \x01 marks a missing character
        std::string up = to_upper(cp);
        if (h != "." && h != ".." && is_short_name(cp) && !taken.count(up)) {
            out[i] = up;
            taken.insert(up);
        } else if (h == "." || h == "..") {
            out[i] = h;
        } else {
            need_alias.push_back(i);
        }
    }
    // Each alias takes the smallest number free at its turn. The aliases with numbers of d
    // digits are the same for every name whose base starts alike (as far as an alias of d
    // digits keeps it) and whose extension is the same; names only ever fill up, so the search
    // for such a name goes on from the number the last of its kind took. However many names
    // collide, every number is tried about once.
    std::unordered_map<std::string, int> next_number;
    for (std::size_t i : need_alias) {
        AliasParts parts = alias_parts(host_names[i]);
        for (int digits = 1, low = 1; out[i].empty(); ++digits, low *= 10) {
            std::string key = std::to_string(digits) + ':' + kept_base(parts, std::size_t(digits)) +
                              '.' + parts.ext;
            int& number = next_number.try_emplace(key, low).first->second;
            for (; number / 10 < low; ++number) {
                std::string alias = make_alias(parts, number);
                if (taken.insert(alias).second) {
                    out[i] = alias;
                    ++number;
                    break;
                }
            }
        }
    }
    return out;
}

bool wildcard_match(std::string_view pattern, std::string_view name) {
    std::string_view pbase = pattern, pext;
    auto dot = pattern.rfind('.');
    if (dot != std::string_view::npos) {
        pbase = pattern.substr(0, dot);
        pext = pattern.substr(dot + 1);
    }
    std::string want = expand(pbase, 8) + expand(pext, 3);
    std::string have = fcb_form(name);
    for (std::size_t i = 0; i < 11; ++i)
        if (want[i] != '?' && to_upper(want[i]) != to_upper(have[i])) return false;
    return true;
}

}  // namespace host::dos
