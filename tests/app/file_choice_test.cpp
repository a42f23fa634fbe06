#include "app/file_choice.h"

#include <cstring>

#include "dialog/dialog_fixture.h"
#include "host/cursor_shapes.h"
#include "host/dos_files.h"
#include "host/machine.h"

namespace {

namespace shape = host::cursor_shape;

using namespace dialog;

// The file window of SelFile: columns 20..59, rows 2..21, three columns of 18 cells.
struct SelFileTest : DialogTest {
    static std::string slot(int s) { return text(21 + 13 * (s / 18), 3 + s % 18, 12); }
    static int slot_attr(int s) { return host::screen_attr(21 + 13 * (s / 18), 3 + s % 18); }
    // The title in the top border, without the border line and the column junctions.
    static std::string title() {
        std::string row = text(21, 2, 38), out;
        for (std::size_t i = 0; i < row.size();) {
            if (row.compare(i, 3, "═") == 0 || row.compare(i, 3, "╤") == 0) {
                i += 3;
            } else {
                out += row[i++];
            }
        }
        return out;
    }
    std::string path, mask = "*.*";
    int run(FileCallback view = nullptr, FileCallback help = nullptr) {
        return SelFile(path, mask, view, help);
    }
};

std::vector<std::string> seen;
int answer = 15;
std::uint8_t record(char* entry) {
    seen.push_back(show(entry));
    return static_cast<std::uint8_t>(answer);
}
std::uint8_t new_mask(char* entry) {
    std::strcpy(entry, "*.TXT");
    return 6;
}

TEST_F(SelFileTest, AFileInTheStartingDirectoryComesBackAsItsBareName) {
    tree.add("a.dat", "problem");
    tree.add("SUB/b.dat");
    std::vector<host::Cell> before(host::video_page(), host::video_page() + 80 * 25);
    hb.pause(1000).then([&] {  // once the window has grown and the list is drawn
        EXPECT_EQ(title(), "D:\\*.*");
        EXPECT_EQ(text(37, 2, 6), "D:\\*.*");  // centred
        EXPECT_EQ(slot(0), " ** DISK ** ");
        EXPECT_EQ(slot(1), "SUB         ");
        EXPECT_EQ(slot(2), "a        dat");
        EXPECT_EQ(slot_attr(0), 0x34);
        EXPECT_EQ(slot_attr(1), 0x1F);
        EXPECT_EQ(text(33, 2, 1), "╤");
        EXPECT_EQ(text(33, 10, 1), "│");
        EXPECT_EQ(text(46, 21, 1), "╧");
    });
    press(keys::kDown).press(keys::kDown).enter();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(path, "a.dat");
    EXPECT_EQ(mask, "a.dat");
    std::vector<host::Cell> after(host::video_page(), host::video_page() + 80 * 25);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin(),
                           [](auto a, auto b) { return a.ch == b.ch && a.attr == b.attr; }));
    std::ifstream in;
    ASSERT_TRUE(host::dos::open(in, path));
}

TEST_F(SelFileTest, AFileElsewhereComesBackWithItsDirectory) {
    tree.add("a.dat");
    tree.add("SUB/b.dat", "inner");
    press(keys::kDown).enter();  // into SUB
    hb.then([&] {
        EXPECT_EQ(title(), "D:\\SUB\\*.*");
        EXPECT_EQ(slot(1), "\\           ");
        EXPECT_EQ(slot(2), "..          ");
        EXPECT_EQ(slot_attr(2), 0x34);  // the parent entry is current
    });
    press(keys::kDown).enter();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(path, "D:\\SUB\\b.dat");
    EXPECT_EQ(host::dos::current_directory(), "D:\\");
    std::ifstream in;
    ASSERT_TRUE(host::dos::open(in, path));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "inner");
}

TEST_F(SelFileTest, StartsInTheGivenDirectory) {
    tree.add("SUB/b.dat");
    path = "D:\\SUB";
    press(keys::kDown).enter();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(path, "D:\\SUB\\b.dat");
    path = "d:\\sub\\";  // any case, with a trailing backslash
    press(keys::kDown).enter();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(path, "D:\\SUB\\b.dat");
}

TEST_F(SelFileTest, ComingBackFromASubdirectoryHighlightsIt) {
    for (const char* f : {"ALPHA/", "SUB/", "ZED/", "a.dat"}) tree.add(f);
    press(keys::kDown).press(keys::kDown).enter();  // into SUB
    enter();                                        // ".." is current
    hb.then([&] {
        EXPECT_EQ(title(), "D:\\*.*");
        EXPECT_EQ(slot(2), "SUB         ");
        EXPECT_EQ(slot_attr(2), 0x34);
        EXPECT_EQ(slot_attr(0), 0x1F);
    });
    esc();
    EXPECT_EQ(run(), 0);
}

TEST_F(SelFileTest, HomeGoesToTheParentInASubdirectoryAndToTheDriveInARoot) {
    for (const char* f : {"SUB/x.dat", "SUB/y.dat", "a.dat", "b.dat"}) tree.add(f);
    press(keys::kDown).press(keys::kDown).press(keys::kHome).hb.then([&] {
        EXPECT_EQ(slot_attr(0), 0x34);
        EXPECT_EQ(slot_attr(2), 0x1F);
    });
    press(keys::kDown).enter();  // into SUB
    press(keys::kDown).press(keys::kDown).press(keys::kHome).hb.then([&] {
        EXPECT_EQ(slot_attr(2), 0x34);  // ".."
        EXPECT_EQ(slot_attr(4), 0x1F);
    });
    press(keys::kUp).enter();  // the backslash entry: the root
    hb.then([&] { EXPECT_EQ(title(), "D:\\*.*"); });
    esc();
    EXPECT_EQ(run(), 0);
}

TEST_F(SelFileTest, EscRestoresTheStartingDirectoryAndTheCursor) {
    tree.add("SUB/DEEP/");
    ASSERT_EQ(ChangeCurrent("D:\\SUB"), 0);
    const std::uint16_t shape = host::bios_cursor_shape();
    press(keys::kDown).enter();  // into DEEP
    hb.then([&] {
        EXPECT_EQ(title(), "D:\\SUB\\DEEP\\*.*");
        EXPECT_NE(host::bios_cursor_shape() & shape::kOff, 0);  // hidden while browsing
    });
    esc();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(path, "D:\\SUB\\DEEP");  // the directory shown last
    EXPECT_EQ(host::dos::current_directory(), "D:\\SUB");
    EXPECT_EQ(host::bios_cursor_shape(), shape);
    EXPECT_EQ(cursor(shape::kReport), 1);
}

TEST_F(SelFileTest, FunctionKeysRunTheirCallbacksOnTheCurrentEntry) {
    tree.add("a.dat");
    tree.add("b.dat");
    seen.clear();
    answer = 15;
    press(keys::kDown).press(keys::kDown).press(keys::kF3).press(keys::kF2).press(keys::kF1);
    hb.then([&] {
        EXPECT_EQ(slot_attr(2), 0x34);  // browsing goes on on the same entry
        EXPECT_EQ(seen, (std::vector<std::string>{"b.dat", "b.dat"}));
    });
    enter();
    EXPECT_EQ(run(record, record), 1);
    EXPECT_EQ(path, "b.dat");
    EXPECT_EQ(seen.size(), 2u);  // F2 has no callback
}

TEST_F(SelFileTest, CallbackAnswersCancelRebuildOrChangeTheMask) {
    tree.add("a.dat");
    tree.add("n.txt");
    std::string mask_out = "*.*";
    LocWindow(&wtf, 40, 12, 40, 20, 5);
    press(keys::kF4).hb.then([&] {
        EXPECT_EQ(title(), "D:\\*.TXT");
        EXPECT_EQ(slot(1), "n        txt");
        EXPECT_EQ(slot(2), "            ");
    });
    esc();
    std::string start;
    EXPECT_EQ(SelectFile(&wtf, 0x34, &wdf, 0x1E, start, mask_out, 4, new_mask, 0), -1);
    EXPECT_EQ(mask_out, "*.TXT");
    EXPECT_EQ(start, "D:\\");

    seen.clear();
    answer = 5;
    tree.add("c.dat");  // appears when the list is rebuilt
    press(keys::kF5).hb.then([&] { EXPECT_EQ(slot(2), "c        dat"); });
    answer = 0xFF;  // negative: cancel
    press(keys::kF5);
    mask_out = "*.*";
    int calls = 0;
    static int* counter;
    counter = &calls;
    auto twice = [](char*) -> std::uint8_t { return ++*counter == 1 ? 5 : 0xFF; };
    EXPECT_EQ(SelectFile(&wtf, 0x34, &wdf, 0x1E, start, mask_out, 5, +twice, 0), -1);
    EXPECT_EQ(calls, 2);
}

TEST_F(SelFileTest, PagesOfFiftyFourEntriesScrollByPageAndByColumn) {
    for (int i = 100; i < 199; ++i) tree.add("F" + std::to_string(i) + ".DAT");
    LocWindow(&wtf, 40, 12, 40, 20, 5);
    OpenWindow(&wtf);
    MenuRec* list = dirload("*.*");
    ASSERT_EQ(list->count, 100);
    list->curattr = 0x34;
    MenuLock_file(list, &wtf);
    FileCallback table[10] = {};
    auto item = [](int i) { return "f" + std::to_string(99 + i) + "     dat"; };
    press(keys::kEnd).hb.then([&] {
        EXPECT_EQ(list->current, 99);
        EXPECT_EQ(slot(0), item(46));  // the page starts at 46
        EXPECT_EQ(slot(53), item(99));
        EXPECT_EQ(slot_attr(53), 0x34);
    });
    press(keys::kHome).press(keys::kPgDn).hb.then([&] {
        EXPECT_EQ(list->current, 54);
        EXPECT_EQ(slot(0), item(46));
        EXPECT_EQ(slot_attr(8), 0x34);
    });
    press(keys::kPgUp).hb.then([&] {
        EXPECT_EQ(list->current, 0);
        EXPECT_EQ(slot(0), " ** DISK ** ");
        EXPECT_EQ(slot_attr(0), 0x34);
        EXPECT_EQ(slot_attr(8), 0x1F);
    });
    press(keys::kRight).press(keys::kRight).hb.then([&] {
        EXPECT_EQ(list->current, 36);
        EXPECT_EQ(slot(0), " ** DISK ** ");
    });
    press(keys::kRight).hb.then([&] {  // beyond the rightmost column: one column on
        EXPECT_EQ(list->current, 54);
        EXPECT_EQ(slot(0), item(18));
        EXPECT_EQ(slot_attr(36), 0x34);
    });
    press(keys::kLeft).press(keys::kLeft).press(keys::kLeft).hb.then([&] {
        EXPECT_EQ(list->current, 0);
        EXPECT_EQ(slot(0), " ** DISK ** ");
    });
    press(keys::kUp).press(keys::kDown).press(keys::kDown);
    esc();
    EXPECT_EQ(MenuExec_file(list, &wtf, table), -1);
    EXPECT_EQ(list->current, 2);
    CloseMenu(list);
    CloseWindow(&wtf);
}

TEST_F(SelFileTest, EveryFileOfALongDirectoryIsReachedAndChosen) {
    for (int i = 1000; i < 1320; ++i) tree.add("F" + std::to_string(i) + ".DAT");
    press(keys::kEnd).hb.then([&] {
        EXPECT_EQ(slot(53), "f1319    dat");  // the 320th file, on the last page
        EXPECT_EQ(slot_attr(53), 0x34);
        EXPECT_EQ(slot(0), "f1266    dat");
    });
    press(keys::kPgUp).hb.then([&] { EXPECT_EQ(slot_attr(53), 0x34); });
    press(keys::kEnd).enter();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(path, "f1319.dat");
}

TEST_F(SelFileTest, ADriveThatIsNotReadyLeavesOnlyTheDriveItemAfterAbort) {
    tree.add("a.dat");
    tree.add("SUB/inner.dat");
    std::vector<host::Cell> under;
    enter();  // the drive item: the drive menu opens over the list
    hb.then([&] {
        EXPECT_EQ(text(22, 3, 14), "╔═══ Диск ═══╗");
        EXPECT_EQ(host::screen_attr(32, 4), 0x1E);  // D is current
    });
    press(keys::kLeft).press(keys::kLeft).press(keys::kLeft).enter();  // A
    hb.then([&] {
        EXPECT_EQ(text(30, 9, 22), "  Диск  A не готов !!!");
        EXPECT_EQ(host::screen_attr(34, 10), 0x30);
    });
    enter();  // Abort
    hb.then([&] {
        EXPECT_EQ(disk_error, 1);
        EXPECT_EQ(title(), "A:\\*.*");
        EXPECT_EQ(slot(0), " ** DISK ** ");
        EXPECT_EQ(slot(1), "            ");
        EXPECT_EQ(text(20, 9, 42).find("Диск  A"), std::string::npos);  // the box is gone
    });
    press(keys::kHome).enter();  // another drive: the error is forgotten
    press(keys::kRight).press(keys::kRight).press(keys::kRight).enter();  // A -> D
    hb.then([&] {
        EXPECT_EQ(disk_error, 0);
        EXPECT_EQ(title(), "D:\\*.*");
        EXPECT_EQ(slot(2), "a        dat");
    });
    enter();                                                                // the drive item again
    press(keys::kLeft).press(keys::kLeft).press(keys::kLeft).enter();       // A
    hb.then([&] { host::dos::mount('A', (tree.root / "SUB").string()); });  // a disk goes in
    press(0x13, 'r');
    hb.then([&] {
        EXPECT_EQ(disk_error, 0);
        EXPECT_EQ(title(), "A:\\*.*");
        EXPECT_EQ(slot(1), "inner    dat");
    });
    press(keys::kDown).enter();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(path, "A:\\inner.dat");
    EXPECT_EQ(host::dos::current_directory(), "D:\\");
}

TEST_F(SelFileTest, EscInTheDriveMenuKeepsTheDrive) {
    tree.add("a.dat");
    enter();
    press(keys::kLeft);
    esc();
    hb.then([&] {
        EXPECT_EQ(title(), "D:\\*.*");
        EXPECT_EQ(slot(1), "a        dat");
        EXPECT_EQ(slot_attr(0), 0x34);
    });
    esc();
    EXPECT_EQ(run(), 0);
}

TEST_F(SelFileTest, AMissingStartDirectoryIsReported) {
    tree.add("a.dat");
    path = "D:\\NOPE";
    hb.pause(10).then([&] {
        EXPECT_NE(text(1, 10, 80).find("Нет такой директории:"), std::string::npos);
        EXPECT_NE(text(1, 11, 80).find("D:\\NOPE"), std::string::npos);
    });
    esc();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(host::dos::current_directory(), "D:\\");
    // Any other key: the drive menu, then the listing of the drive chosen.
    path = "D:\\NOPE";
    hb.pause(10);
    press(0x39, ' ');
    enter();  // D in the drive menu
    press(keys::kDown).enter();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(path, "a.dat");
}

TEST_F(SelFileTest, HostNamesDosCannotShowAreListedUnderAliasesAndOpenThroughThem) {
    tree.add("Long file name.txt", "long");
    tree.add("with space.dat", "spaced");
    tree.add("задача.txt", "cyrillic");
    hb.pause(1000).then([&] {
        EXPECT_EQ(slot(1), "withsp~1 dat");  // extensions first, then names
        EXPECT_EQ(slot(2), "longfi~1 txt");
        EXPECT_EQ(slot(3), "задача   txt");
    });
    struct Case {
        int downs;
        const char* name;
        const char* content;
    } cases[] = {
        {1, "withsp~1.dat", "spaced"}, {2, "longfi~1.txt", "long"}, {3, "задача.txt", "cyrillic"}};
    for (const Case& c : cases) {
        for (int i = 0; i < c.downs; ++i) press(keys::kDown);
        enter();
        path.clear();
        mask = "*.*";
        ASSERT_EQ(run(), 1);
        EXPECT_EQ(show(path), c.name);
        for (std::string name : {path, host::dos::to_upper(path), "D:\\" + path}) {
            std::ifstream in;
            ASSERT_TRUE(host::dos::open(in, name)) << show(name);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
        }
    }
}

}  // namespace
