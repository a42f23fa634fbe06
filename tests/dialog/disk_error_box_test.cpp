#include "dialog/disk_error_box.h"

#include "dialog_fixture.h"
#include "host/machine.h"

namespace {

using namespace dialog;
using DiskErrorTest = DialogTest;

std::vector<host::Cell> page() {
    return {host::video_page(), host::video_page() + 80 * 25};
}
bool same(const std::vector<host::Cell>& a, const std::vector<host::Cell>& b) {
    return std::equal(a.begin(), a.end(), b.begin(),
                      [](auto x, auto y) { return x.ch == y.ch && x.attr == y.attr; });
}

std::string line(const std::string& middle, int left_pad, int right_pad) {
    return "║" + std::string(left_pad, ' ') + middle + std::string(right_pad, ' ') + "║";
}

TEST_F(DiskErrorTest, BoxNamesTheDriveAndTheErrorAndPutsTheScreenBack) {
    for (int row = 1; row <= 25; ++row) {
        console::gotoxy(1, row);
        console::textattr(0x10 + row);
        console::cprintf("%02d row of text under the box, with its own colours, to the end..", row);
    }
    auto before = page();
    hb.then([&] {
        EXPECT_EQ(text(20, 8, 42), "╔════════════════ Извините ══════════════╗");
        // "  Диск  A не готов !!!" is 22 characters: it starts at column 41 - 11 = 30.
        EXPECT_EQ(text(20, 9, 42), line("  Диск  A не готов !!!", 9, 9));
        EXPECT_EQ(text(20, 10, 42), line("Abort    Retry", 13, 13));
        EXPECT_EQ(text(20, 11, 42), "╚════════════════════════════════════════╝");
        EXPECT_EQ(host::screen_attr(34, 10), 0x30);
        EXPECT_EQ(host::screen_attr(43, 10), 0x4F);
        EXPECT_EQ(host::screen_attr(30, 9), 0x4F);
    });
    press(keys::kRight).hb.then([&] {
        EXPECT_EQ(host::screen_attr(38, 10), 0x4F);
        EXPECT_EQ(host::screen_attr(47, 10), 0x30);
    });
    enter();
    EXPECT_EQ(error_handler(2, 0x0000, 0, 0), 1);
    EXPECT_EQ(disk_error, 0);
    EXPECT_TRUE(same(page(), before));
}

TEST_F(DiskErrorTest, KeysChooseAbortOrRetry) {
    struct Case {
        std::vector<std::pair<std::uint8_t, std::uint8_t>> keys;  // scan, character
        int answer;
    } cases[] = {
        {{{keys::kEnter, 13}}, 0},
        {{{0x13, 'r'}}, 1},
        {{{0x13, 'R'}}, 1},
        {{{keys::kRight, 0}, {0x1E, 'a'}}, 0},
        {{{keys::kRight, 0}, {keys::kEsc, 27}}, 0},
        {{{keys::kRight, 0}, {keys::kEnter, 13}}, 1},
        {{{keys::kRight, 0}, {keys::kRight, 0}, {keys::kEnter, 13}}, 0},
        {{{keys::kDown, 0}, {keys::kEnter, 13}}, 1},
        {{{keys::kEnd, 0}, {keys::kEnter, 13}}, 1},
        {{{keys::kEnd, 0}, {keys::kHome, 0}, {keys::kEnter, 13}}, 0},
        {{{0x2D, 'x'}, {keys::kF1, 0}, {keys::kEnter, 13}}, 0},
    };
    for (const Case& c : cases) {
        for (auto [scan, ch] : c.keys) press(scan, ch);
        disk_error = 7;
        EXPECT_EQ(error_handler(2, 1, 0, 0), c.answer) << c.keys.size() << " keys";
        EXPECT_EQ(disk_error, c.answer ? 0 : 1);
    }
}

TEST_F(DiskErrorTest, MessagesByCode) {
    struct Case {
        int code, ax;
        const char* line;
    } cases[] = {
        {0, 1, "  Диск  B защищен от записи !!!"},
        {11, 3, "  Диск  D - ошибка чтения !!!"},
        {12, 2, "  Диск  C - общий сбой !!!"},
        {13, 0, "  Диск  A "},
        {9, 0x8000, "Драйвер * - нет бумаги в принтере !!!"},
    };
    for (const Case& c : cases) {
        hb.then([&] {
            std::string row = text(21, 9, 40);
            std::string expected = c.line;
            EXPECT_NE(row.find(expected), std::string::npos) << row;
        });
        enter();
        EXPECT_EQ(error_handler(c.code, c.ax, 0, 0), 0);
    }
}

}  // namespace
