// Every section of the help file, shown through the viewer, holds every line of its source:
// a text line that began with its label's first letter would end the section early.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "host/console.h"
#include "host/headless.h"
#include "support/show.h"
#include "vlwm/vlwm.h"

using namespace vlwm;

namespace {

// The lines of `label`'s section in the UTF-8 source: after the label line, up to the next
// line that starts with the label's first character.
std::vector<std::string> source_section(const std::string& label) {
    std::ifstream in(TABULON_HELP_SOURCE);
    std::vector<std::string> lines;
    std::string line;
    bool inside = false;
    const std::string first = label.substr(0, label[0] & 0x80 ? 2 : 1);  // one UTF-8 letter
    while (std::getline(in, line)) {
        if (inside) {
            if (line.rfind(first, 0) == 0) break;
            lines.push_back(rstrip(line));
        } else if (line.rfind(label, 0) == 0) {
            inside = true;
        }
    }
    return lines;
}

// The section as the viewer shows it in a full 80 × 50 window: the first page, then the row
// that each Down brings in at the bottom.
std::vector<std::string> viewer_section(const std::string& label, std::size_t expected) {
    host::HeadlessBackend hb(50);
    StartMonitor();
    std::vector<std::string> shown;
    const int rows = 48;
    hb.then([&] {
        for (int r = 2; r <= 1 + rows; ++r) shown.push_back(rstrip(host::screen_text(2, r, 78)));
    });
    for (std::size_t k = rows; k < expected; ++k) {
        hb.key(kDown, 0, 0, true);
        hb.then([&] { shown.push_back(rstrip(host::screen_text(2, 1 + rows, 78))); });
    }
    hb.key(kEsc, 0x1B);
    {
        VLWIN w(0x1F);
        w.Open(0, 0);
        const std::string cp = cp866::from_utf8(label);
        TextShow(TABULON_TEST_HELP_FILE, cp.c_str());
    }
    FinishMonitor();
    while (shown.size() > expected && shown.back().empty()) shown.pop_back();  // rows below
    return shown;
}

TEST(HelpFile, EverySectionShowsAllItsLines) {
    for (const char* label : {"Главное меню", "SelFile - взять файл с данными", "Nothing",
                              "Описание_Метода", "About"}) {
        auto expected = source_section(label);
        ASSERT_GT(expected.size(), 10u) << label;
        auto shown = viewer_section(label, expected.size());
        EXPECT_EQ(shown, expected) << label;
    }
}

TEST(HelpFile, LinesFitTheHelpWindow) {
    // The help window's viewer is 58 columns wide (62 less border and margins).
    std::ifstream in(TABULON_HELP_SOURCE);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number)
        if (line.empty() || line[0] != '#') {
            EXPECT_LE(cp866::from_utf8(line).size(), 58u) << "line " << number;
        }
}

}  // namespace
