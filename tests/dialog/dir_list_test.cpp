#include "dialog/dir_list.h"

#include <cstring>
#include <memory>

#include "dialog_fixture.h"

namespace {

using namespace dialog;
using DirListTest = DialogTest;
using Names = std::vector<std::string>;

struct List {
    MenuRec* m;
    explicit List(const char* mask) : m(dirload(mask)) {}
    ~List() { CloseMenu(m); }
    MenuRec* operator->() const { return m; }
};

std::string display(const MenuItem& item) {
    char cell[kEntrySize];
    return show(FileAlign(item.text, cell));
}

TEST_F(DirListTest, RootListsDirectoriesThenFilesWithTheDriveItemCurrent) {
    for (const char* f : {"B.TXT", "A.DAT", "README", "SUB/"}) tree.add(f);
    List list("*.*");
    EXPECT_EQ(names(list.m), (Names{" ** DISK ** ", "SUB", "readme", "a.dat", "b.txt"}));
    EXPECT_EQ(list->current, 0);
    EXPECT_EQ(list->items[0].kind, kKindMark);
    EXPECT_EQ(list->items[1].kind, kKindDir);
    EXPECT_EQ(list->items[2].kind, kKindFile);
    EXPECT_EQ(display(list->items[0]), " ** DISK ** ");
    EXPECT_EQ(display(list->items[1]), "SUB         ");
    EXPECT_EQ(display(list->items[3]), "a        dat");
}

TEST_F(DirListTest, SubdirectoryKeepsDotEntriesFirstAndStartsOnTheParent) {
    for (const char* f : {"SUB/X.B", "SUB/Y.A", "SUB/INNER/", "SUB/NOEXT"}) tree.add(f);
    ASSERT_EQ(ChangeCurrent("D:\\SUB"), 0);
    EXPECT_EQ(RootDir(), 2);
    List list("*.*");
    EXPECT_EQ(names(list.m), (Names{" ** DISK ** ", ".", "..", "INNER", "noext", "y.a", "x.b"}));
    EXPECT_EQ(list->current, 2);
    EXPECT_EQ(list->items[1].kind, kKindDots);
    EXPECT_EQ(list->items[2].kind, kKindDots);
    EXPECT_EQ(display(list->items[1]), "\\           ");
    EXPECT_EQ(display(list->items[2]), "..          ");
    ASSERT_EQ(ChangeCurrent("\\"), 0);
    EXPECT_EQ(RootDir(), 0);
}

TEST_F(DirListTest, OrderPutsDirectoriesFirstThenNamesWithoutExtensionThenByExtension) {
    struct Case {
        const char* a;
        int attr_a;
        const char* b;
        int attr_b;
        int sign;
    } cases[] = {
        {"y.a", 0x20, "x.b", 0x20, -1}, {"zz", 0x20, "a.a", 0x20, -1},
        {"ZZ", 0x10, "a", 0x20, -1},    {"b.dat", 0x20, "a.dat", 0x20, 1},
        {"a", 0x20, "a", 0x20, 0},      {"SUB", 0x10, "SUA", 0x10, 1},
    };
    for (const Case& c : cases) {
        char ea[kEntrySize] = {}, eb[kEntrySize] = {};
        std::strcpy(ea, c.a);
        std::strcpy(eb, c.b);
        ea[13] = static_cast<char>(c.attr_a);
        eb[13] = static_cast<char>(c.attr_b);
        MenuItem ia{}, ib{};
        ia.text = ea;
        ib.text = eb;
        int r = FileSort(&ia, &ib);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST_F(DirListTest, HiddenEntriesShowTheShadeAndAnUpperCaseInitial) {
    char entry[kEntrySize] = "secret.sys";
    entry[13] = 0x22;
    char cell[kEntrySize];
    EXPECT_EQ(show(FileAlign(entry, cell)), "Secret  ░sys");
    EXPECT_STREQ(FilePress(cell), "secret.sys");
    // A host dot-file is hidden and listed under its alias.
    tree.add(".profile");
    List list("*.*");
    ASSERT_EQ(list->count, 2);
    EXPECT_EQ(show(list->items[1].text), "profil~1");
    EXPECT_EQ(display(list->items[1]), "Profil~1░   ");
    char dir[kEntrySize] = "cache";
    dir[13] = 0x12;
    EXPECT_EQ(show(FileAlign(dir, cell)), "CACHE   ░   ");
    EXPECT_STREQ(FilePress(cell), "CACHE");
}

TEST_F(DirListTest, AfterADiskErrorOnlyTheDriveItemIsListed) {
    tree.add("A.DAT");
    tree.add("SUB/");
    disk_error = 1;
    {
        List list("*.*");
        EXPECT_EQ(names(list.m), Names{" ** DISK ** "});
        EXPECT_EQ(list->current, 0);
    }
    List dirs("...");
    EXPECT_EQ(names(dirs.m), (Names{" ** DISK ** ", "─** HERE **─"}));
    EXPECT_EQ(dirs->current, 0);
}

TEST_F(DirListTest, DirectoryModeOffersHereOnlyWhereThereIsNoFile) {
    tree.add("SUB/");
    tree.add("ALPHA/");
    {
        List dirs("...");
        EXPECT_EQ(names(dirs.m), (Names{" ** DISK ** ", "ALPHA", "SUB", "─** HERE **─"}));
        EXPECT_EQ(dirs->items[3].kind, kKindMark);
    }
    tree.add("A.DAT");  // files are listed too, so that the user sees where he is
    List dirs("...");
    EXPECT_EQ(names(dirs.m), (Names{" ** DISK ** ", "ALPHA", "SUB", "a.dat"}));
}

TEST_F(DirListTest, ListsHoldEveryEntry) {
    for (int i = 0; i < 320; ++i) tree.add("F" + std::to_string(1000 + i) + ".DAT");
    for (int i = 0; i < 5; ++i) tree.add("D" + std::to_string(i) + "/");
    List list("*.*");
    ASSERT_EQ(list->count, 1 + 5 + 320);
    EXPECT_EQ(show(list->items[5].text), "D4");
    EXPECT_EQ(show(list->items[6].text), "f1000.dat");
    EXPECT_EQ(show(list->items[325].text), "f1319.dat");
}

TEST_F(DirListTest, PressPathKeepsTheDriveAndTheEnd) {
    const std::string path = "C:\\PROJECTS\\LINEAR\\PROBLEMS\\TRANSPORT\\WINTER\\2024A";
    ASSERT_EQ(path.size(), 50u);
    char dst[64];
    EXPECT_EQ(std::string(PressPath(path.c_str(), dst, 38)), "C:\\..." + path.substr(18));
    EXPECT_EQ(std::strlen(dst), 38u);
    EXPECT_STREQ(PressPath(path.c_str(), dst, 6), "C:\\...");
    EXPECT_STREQ(PressPath(path.c_str(), dst, 5), "");
    EXPECT_STREQ(PressPath(path.c_str(), dst, 7), "C:\\...A");
    EXPECT_STREQ(PressPath("C:\\SHORT", dst, 38), "C:\\SHORT");
}

TEST_F(DirListTest, FullNameJoinsWithOneBackslash) {
    struct Case {
        const char *dir, *name, *joined;
    } cases[] = {{"D:\\SUB", "a.dat", "D:\\SUB\\a.dat"},
                 {"D:\\", "a.dat", "D:\\a.dat"},
                 {"D:/x/", "a.dat", "D:/x/a.dat"},
                 {"", "a.dat", "a.dat"}};
    for (const Case& c : cases) {
        std::unique_ptr<char[]> joined(FullName(c.dir, c.name));
        EXPECT_STREQ(joined.get(), c.joined);
        char buf[64];
        std::strcpy(buf, c.dir);
        EXPECT_STREQ(FullName1(buf, c.name), c.joined);
    }
}

TEST_F(DirListTest, ChangeCurrentRefusesDrivesBeyondTheCount) {
    tree.add("SUB/");
    host::dos::mount('E', (tree.root / "SUB").string());
    ASSERT_EQ(host::dos::drive_count(), 5);
    EXPECT_EQ(ChangeCurrent("Q:\\"), 1);
    EXPECT_EQ(host::dos::getdisk(), 3);
    EXPECT_EQ(ChangeCurrent("F:\\"), 1);
    EXPECT_EQ(host::dos::getdisk(), 3);
    EXPECT_EQ(ChangeCurrent("e:\\"), 0);
    EXPECT_EQ(host::dos::current_directory(), "E:\\");
    EXPECT_EQ(ChangeCurrent("D:\\SUB\\"), 0);
    EXPECT_EQ(host::dos::current_directory(), "D:\\SUB");
    EXPECT_EQ(ChangeCurrent("C:\\NO\\SUCH\\PLACE"), 1);
    EXPECT_EQ(host::dos::getdisk(), 2);  // the drive stays selected
}

TEST_F(DirListTest, DriveMenuInARowWrapsAndEscKeepsTheCurrentDrive) {
    WinRec w{0x31, 2, 0x31, 9, ' ', -1};
    w.left = 22, w.top = 3;
    press(keys::kLeft).hb.then([&] {
        EXPECT_EQ(text(22, 3, 14), "╔═══ Диск ═══╗");
        EXPECT_EQ(text(22, 4, 14), "║ A  B  C  D ║");
        EXPECT_EQ(host::screen_attr(29, 4), 0x1E);  // from D (current) one to the left: C
        EXPECT_EQ(host::screen_attr(32, 4), 0x31);
    });
    esc();
    EXPECT_EQ(SelDrive(&w, " Диск "_cp866, 0x1E, 1), 3);
    EXPECT_EQ(text(22, 4, 14), "              ");
    press(keys::kRight).press(keys::kRight).press(keys::kUp);  // D -> A -> B -> A
    enter();
    EXPECT_EQ(SelDrive(&w, " Диск "_cp866, 0x1E, 1), 0);
    press(keys::kDown);  // D -> A
    enter();
    EXPECT_EQ(SelDrive(&w, " Диск "_cp866, 0x1E, 0), 0);
}

}  // namespace
