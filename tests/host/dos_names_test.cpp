#include "host/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "support/show.h"

namespace {

using host::dos::dos_names;
using host::dos::is_short_name;
using host::dos::wildcard_match;

TEST(DosNames, ShortNameRules) {
    struct Case {
        const char* name;
        bool ok;
    } cases[] = {
        {"A.DAT", true},      {"README", true},           {"ABCDEFGH.TXT", true},
        {"ABCDEFGHI", false}, {"A.TEXT", false},          {"A.B.C", false},
        {".PROFILE", false},  {"A B.TXT", false},         {"A+B.TXT", false},
        {"A.", false},        {"LONGNA~1.TXT", true},     {"", false},
        {"X[1].DAT", false},  {"\x8F\xE0\xA8.TXT", true},  // CP866 Cyrillic is allowed
    };
    for (const Case& c : cases) EXPECT_EQ(is_short_name(c.name), c.ok) << c.name;
}

TEST(DosNames, HostNamesBecomeUpperCaseNamesOrStableAliases) {
    std::vector<std::string> host = {"readme",     "Long name.txt", "longname.txt",
                                     "задача.txt", "データ.dat",    ".profile",
                                     "a.b.c",      "README",        "very long file name"};
    std::vector<std::string> dos = dos_names(host);
    ASSERT_EQ(dos.size(), host.size());
    EXPECT_EQ(dos[0], "README~1");  // "README" sorts first and keeps the plain name
    EXPECT_EQ(dos[1], "LONGNA~1.TXT");
    EXPECT_EQ(dos[2], "LONGNAME.TXT");
    EXPECT_EQ(show(dos[3]), "ЗАДАЧА.TXT");
    EXPECT_EQ(dos[4], "___~1.DAT");  // characters CP866 lacks become "_"
    EXPECT_EQ(dos[5], "PROFIL~1");
    EXPECT_EQ(dos[6], "AB~1.C");
    EXPECT_EQ(dos[7], "README");
    EXPECT_EQ(dos[8], "VERYLO~1");
    // The same directory listed again (in another order) gives the same names.
    std::vector<std::string> again(host.rbegin(), host.rend());
    std::vector<std::string> dos2 = dos_names(again);
    for (std::size_t i = 0; i < host.size(); ++i) EXPECT_EQ(dos2[host.size() - 1 - i], dos[i]);
}

TEST(DosNames, AnAliasNeverTakesARealName) {
    auto dos = dos_names({"LONGNA~1.TXT", "long name.txt"});
    EXPECT_EQ(dos[0], "LONGNA~1.TXT");
    EXPECT_EQ(dos[1], "LONGNA~2.TXT");
}

// The aliases as the rule states it, for ASCII names where only those with a space need one:
// in the byte order of the host names, each takes the smallest number that no name given so
// far has, tried from 1 for every name.
std::vector<std::string> AliasesByTheRule(const std::vector<std::string>& host) {
    std::vector<std::size_t> order(host.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](auto a, auto b) { return host[a] < host[b]; });
    std::set<std::string> taken;
    std::vector<std::string> out(host.size());
    for (std::size_t i : order)
        if (host[i].find(' ') == std::string::npos) taken.insert(out[i] = host[i]);
    for (std::size_t i : order) {
        if (!out[i].empty()) continue;
        std::size_t dot = host[i].rfind('.');
        std::string base, ext = host::dos::to_upper(host[i].substr(dot + 1)).substr(0, 3);
        for (char c : host[i].substr(0, dot))
            if (c != ' ' && c != '.') base += host::dos::to_upper(c);
        for (int number = 1;; ++number) {
            std::string tail = "~" + std::to_string(number);
            std::string candidate = base.substr(0, 8 - tail.size()) + tail + "." + ext;
            if (taken.insert(candidate).second) {
                out[i] = candidate;
                break;
            }
        }
    }
    return out;
}

TEST(DosNames, EveryAliasTakesTheSmallestFreeNumber) {
    std::vector<std::string> host;
    // 150 names on one base (numbers of one, two and three digits), names that share only the
    // part a longer number keeps, other extensions, and real names that look like aliases.
    for (int i = 0; i < 150; ++i) host.push_back("report of week " + std::to_string(i) + ".txt");
    for (int i = 0; i < 15; ++i) host.push_back("reporx " + std::to_string(i) + ".txt");
    for (int i = 0; i < 12; ++i) host.push_back("repo " + std::to_string(i) + ".txt");
    for (int i = 0; i < 12; ++i) host.push_back("report of week " + std::to_string(i) + ".dat");
    for (const char* real : {"REPORT~3.TXT", "REPOR~12.TXT", "REPO~101.TXT", "REPORX~2.TXT"})
        host.push_back(real);
    std::vector<std::string> dos = dos_names(host);
    EXPECT_EQ(dos, AliasesByTheRule(host));
    std::set<std::string> unique(dos.begin(), dos.end());
    EXPECT_EQ(unique.size(), dos.size());
}

TEST(DosNames, WildcardsInEightPlusThreeForm) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.*", "A.DAT", true},     {"*.*", "README", true},    {"*", "README", true},
        {"*", "A.DAT", false},      {"*.DAT", "a.dat", true},   {"*.DAT", "A.TXT", false},
        {"?.DAT", "A.DAT", true},   {"?.DAT", "AB.DAT", false}, {"A?.DAT", "A.DAT", true},
        {"*", "..", true},          {"*.*", ".", true},         {"A*.T*", "ABC.TXT", true},
        {"B*.*", "ABC.TXT", false}, {"README", "readme", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wildcard_match(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(DosNames, CaseFoldingCoversCyrillic) {
    EXPECT_EQ(show(host::dos::to_upper("задача ёж"_cp866)), "ЗАДАЧА ЁЖ");
    EXPECT_EQ(show(host::dos::to_lower("ЗАДАЧА ЁЖ.TXT"_cp866)), "задача ёж.txt");
    EXPECT_TRUE(host::dos::same_name("Прим.DAT"_cp866, "ПРИМ.dat"_cp866));
}

}  // namespace
