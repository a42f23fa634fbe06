#include "host/dos_files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "host/console.h"
#include "host/dos_dir.h"
#include "host/dos_drives.h"
#include "host/dos_find.h"
#include "host/dos_path.h"
#include "host/hard_error.h"
#include "host/headless.h"
#include "host/machine.h"
#include "host/replacing_file.h"
#include "host/reset.h"
#include "support/show.h"
#include "support/temp_tree.h"

namespace {

using namespace host::dos;

struct DosTest : ::testing::Test {
    TempTree tree;
    char saved_cwd[4096];
    DosTest() {
        if (!::getcwd(saved_cwd, sizeof saved_cwd)) saved_cwd[0] = 0;
        tree.add("B.TXT");
        tree.add("a.dat", "problem");
        tree.add("README");
        tree.add(".secret");
        tree.add("SUB/inner.dat");
        tree.add("Long file name.txt", "long");
        tree.add("with space.dat", "spaced");
        tree.add("задача.txt", "cyrillic");
        reset_drives("D=" + tree.root.string(), tree.root.string());
    }
    ~DosTest() override {
        if (saved_cwd[0] && ::chdir(saved_cwd) != 0) ADD_FAILURE() << "cannot restore cwd";
        host::reset();
    }
    static std::vector<std::string> find_all(const std::string& pattern, int attrib) {
        std::vector<std::string> names;
        ffblk f;
        for (int r = findfirst(pattern, &f, attrib); r == 0; r = findnext(&f))
            names.push_back(show(f.ff_name));
        return names;
    }
};

TEST_F(DosTest, StartsOnTheDriveHoldingTheWorkingDirectory) {
    EXPECT_EQ(getdisk(), 3);
    EXPECT_EQ(drive_count(), 4);
    EXPECT_EQ(current_directory(), "D:\\");
    reset_drives("D=" + tree.root.string(), (tree.root / "SUB").string());
    EXPECT_EQ(current_directory(), "D:\\SUB");
    reset_drives("", "/usr");
    EXPECT_EQ(getdisk(), 2);
    EXPECT_EQ(drive_count(), 3);
    EXPECT_EQ(current_directory(), "C:\\USR");
}

TEST_F(DosTest, DrivesComeFromTheEnvironment) {
    ::setenv("TABULON_DRIVES", ("e=" + (tree.root / "SUB").string() + ";junk;Q").c_str(), 1);
    reset_drives();
    ::unsetenv("TABULON_DRIVES");
    EXPECT_EQ(drive_count(), 5);
    EXPECT_TRUE(mounted(4));
    EXPECT_FALSE(mounted(3));
    EXPECT_EQ(mount_root(2), "/");
    EXPECT_EQ(find_all("E:\\*.*", 0), std::vector<std::string>{"INNER.DAT"});
}

TEST_F(DosTest, RelativeMountsAreFixedAtMountTime) {
    ASSERT_EQ(::chdir(tree.root.c_str()), 0);
    mount('F', "SUB");
    ASSERT_EQ(host::dos::chdir("C:\\"), 0);
    setdisk(2);  // the host working directory moves to "/"
    EXPECT_EQ(mount_root(5), (tree.root / "SUB").string());
    EXPECT_EQ(find_all("F:\\*.*", 0), std::vector<std::string>{"INNER.DAT"});
}

TEST_F(DosTest, SelectingADriveBeyondTheCountChangesNothing) {
    EXPECT_EQ(setdisk(9), 4);
    EXPECT_EQ(getdisk(), 3);
    EXPECT_EQ(setdisk(2), 4);
    EXPECT_EQ(getdisk(), 2);
}

TEST_F(DosTest, EachDriveKeepsItsOwnDirectory) {
    ASSERT_EQ(host::dos::chdir("sub"), 0);
    ASSERT_EQ(host::dos::chdir("C:\\usr"), 0);  // another drive: the current one stays
    EXPECT_EQ(current_directory(), "D:\\SUB");
    EXPECT_EQ(current_directory(2), "C:\\USR");
    EXPECT_EQ(host::dos::chdir("\\NOWHERE"), -1);
    EXPECT_EQ(host::dos::chdir(".."), 0);
    EXPECT_EQ(current_directory(), "D:\\");
    EXPECT_EQ(host::dos::chdir("Q:\\"), -1);
}

TEST_F(DosTest, FindObeysPatternAndAttributeMask) {
    using V = std::vector<std::string>;
    EXPECT_EQ(find_all("*.*", 0x27), (V{"SECRET~1", "B.TXT", "LONGFI~1.TXT", "README", "A.DAT",
                                        "WITHSP~1.DAT", "ЗАДАЧА.TXT"}));
    EXPECT_EQ(find_all("*.*", 0),
              (V{"B.TXT", "LONGFI~1.TXT", "README", "A.DAT", "WITHSP~1.DAT", "ЗАДАЧА.TXT"}));
    EXPECT_EQ(find_all("*.DAT", 0x37), (V{"A.DAT", "WITHSP~1.DAT"}));
    EXPECT_EQ(find_all("*", 0x37), (V{"SECRET~1", "README", "SUB"}));
    EXPECT_EQ(find_all("d:\\sub\\*.*", 0x37), (V{".", "..", "INNER.DAT"}));
    EXPECT_EQ(find_all("\\NOWHERE\\*.*", 0x37), V{});
}

TEST_F(DosTest, AttributesFollowTheHostFile) {
    tree.add("locked.txt");
    std::filesystem::permissions(tree.root / "locked.txt", std::filesystem::perms::owner_read);
    struct Case {
        const char* pattern;
        int attr;
    } cases[] = {{"SUB", 0x10}, {"A.DAT", 0x20}, {"SECRET~1", 0x22}, {"LOCKED.TXT", 0x21}};
    for (const Case& c : cases) {
        ffblk f;
        ASSERT_EQ(findfirst(c.pattern, &f, 0x37), 0) << c.pattern;
        // Running as root makes every file writable; the read-only bit is then not expected.
        int expected = ::geteuid() == 0 ? c.attr & ~0x01 : c.attr;
        EXPECT_EQ(f.ff_attrib, expected) << c.pattern;
    }
}

TEST_F(DosTest, EveryFormOfANameOpensTheSameFile) {
    std::string d = "D:\\";
    struct Case {
        std::string name;
        std::string content;
    } cases[] = {
        {"D:\\A.DAT", "problem"},
        {"a.dat", "problem"},
        {"d:/a.dat", "problem"},
        {"D:\\LONGFI~1.TXT", "long"},
        {"Long file name.txt", "long"},
        {(tree.root / "with space.dat").string(), "spaced"},
        {"D:\\WITHSP~1.DAT", "spaced"},
        {"D:\\ЗАДАЧА.TXT"_cp866, "cyrillic"},
        {"задача.txt"_cp866, "cyrillic"},
        {"задача.txt", "cyrillic"},  // a UTF-8 host name as typed on the command line
        {"D:\\SUB\\..\\SUB\\INNER.DAT", "x"},
    };
    for (const Case& c : cases) {
        std::ifstream in;
        ASSERT_TRUE(host::dos::open(in, c.name)) << c.name;
        std::string text(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(text, c.content) << c.name;
    }
    std::ifstream none;
    EXPECT_FALSE(host::dos::open(none, "D:\\NOSUCH\\A.DAT"));
    EXPECT_FALSE(host::dos::open(none, "Q:\\A.DAT"));
}

// An exact host path needs no listing of its folder; a DOS name does.
TEST_F(DosTest, AnExactHostPathOpensWithoutListingItsFolder) {
    for (std::string name :
         {(tree.root / "a.dat").string(), std::string("a.dat"), std::string("SUB/inner.dat")}) {
        std::uint64_t before = read_dir_count();
        std::FILE* f = host::dos::fopen(name, "rb");
        ASSERT_NE(f, nullptr) << name;
        std::fclose(f);
        EXPECT_EQ(read_dir_count(), before) << name;
    }
    std::uint64_t before = read_dir_count();
    std::ifstream in;
    EXPECT_TRUE(host::dos::open(in, "D:\\A.DAT"));
    EXPECT_GT(read_dir_count(), before);
}

// 20,000 names that all need an alias of the same base: every one resolves to its own file
// (the alias numbers run to five digits), in about linear time.
TEST_F(DosTest, AFolderOfTwentyThousandCollidingNames) {
    constexpr int kNames = 20000;
    for (int i = 0; i < kNames; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "BIG/long file name number %05d.txt", i);
        tree.add(name, std::to_string(i));
    }
    const struct {
        const char* dos;
        int file;
    } cases[] = {{"D:\\BIG\\LONGFI~1.TXT", 0},   {"D:\\BIG\\LONGFI~9.TXT", 8},
                 {"D:\\BIG\\LONGF~10.TXT", 9},   {"D:\\BIG\\LONG~100.TXT", 99},
                 {"D:\\BIG\\LON~1000.TXT", 999}, {"D:\\BIG\\LO~20000.TXT", kNames - 1}};
    for (const auto& c : cases) {
        std::ifstream in;
        ASSERT_TRUE(host::dos::open(in, c.dos)) << c.dos;
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::to_string(c.file))
            << c.dos;
    }
    // A new file in that folder: the output path lists the folder once, to find a name that
    // differs only in case.
    std::FILE* f = host::dos::fopen("D:\\BIG\\TABULON.RES", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists(tree.root / "BIG" / "TABULON.RES"));
}

// Drawing is limited to about 30 frames a second while a computation writes; before an
// operation that may block, the page is shown as it stands, whatever the limit says.
TEST_F(DosTest, ThePageIsShownBeforeAListingOrAnOpen) {
    host::HeadlessBackend hb;
    const struct {
        const char* what;
        std::function<void()> operation;
    } cases[] = {
        {"findfirst", [] { find_all("D:\\*.*", 0x3F); }},
        {"open for reading",
         [] {
             std::ifstream in;
             host::dos::open(in, "D:\\A.DAT");
         }},
        {"the reader's open",
         [&] {
             host::ReadOpen result;
             ::close(host::dos::open_regular((tree.root / "a.dat").string(), result));
         }},
        {"a results file",
         [&] {
             host::ReplacingFile out;
             ASSERT_NE(out.open((tree.root / "NEW.RES").string()), nullptr);
             out.abandon();
         }},
    };
    for (const auto& c : cases) {
        host::present();
        console::cputs("x");  // within the limit: not shown yet
        const int before = hb.presents();
        c.operation();
        EXPECT_GT(hb.presents(), before) << c.what;
    }
}

// A directory is no file: every way of opening one fails, as on DOS, in every form of its name.
TEST_F(DosTest, DirectoriesDoNotOpenAsFiles) {
    for (std::string name : {std::string("SUB"), std::string("D:\\SUB"), std::string(".."),
                             std::string("D:\\"), (tree.root / "SUB").string()}) {
        std::ifstream in;
        EXPECT_FALSE(host::dos::open(in, name)) << name;
        std::ofstream out;
        EXPECT_FALSE(host::dos::open(out, name)) << name;
        errno = 0;
        EXPECT_EQ(host::dos::fopen(name, "rb"), nullptr) << name;
        EXPECT_NE(errno, 0) << name;
        EXPECT_EQ(host::dos::fopen(name, "w"), nullptr) << name;
    }
    EXPECT_TRUE(std::filesystem::is_directory(tree.root / "SUB"));
}

TEST_F(DosTest, NewFilesAreCreatedInTheCurrentDosDirectory) {
    ASSERT_EQ(host::dos::chdir("SUB"), 0);
    std::FILE* f = host::dos::fopen("TABULON.RES", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("results", f);
    std::fclose(f);
    EXPECT_EQ(tree.read("SUB/TABULON.RES"), "results");
    f = host::dos::fopen("D:\\Отчёт.txt"_cp866, "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(std::filesystem::exists(tree.root / "Отчёт.txt"));
    EXPECT_EQ(host::dos::fopen("D:\\NOSUCH\\X.RES", "w"), nullptr);
    EXPECT_FALSE(std::filesystem::exists("D:\\NOSUCH\\X.RES"));
}

// A drive without a medium: the handler is asked, retry repeats the call, ignore fails it.
std::vector<int> calls;
char mount_on_retry[4096];
int answer_retry_once(int errval, int ax, int, int) {
    calls.push_back(errval * 256 + (ax & 0xFF));
    if (calls.size() == 1) {
        mount('A', mount_on_retry);
        return host::kHardRetry;
    }
    return host::kHardIgnore;
}
int answer_ignore(int errval, int ax, int, int) {
    calls.push_back(errval * 256 + (ax & 0xFF));
    return host::kHardIgnore;
}

TEST_F(DosTest, UnmountedDrivesAreNotReady) {
    calls.clear();
    host::harderr(answer_ignore);
    EXPECT_EQ(find_all("A:\\*.*", 0x37), std::vector<std::string>{});
    EXPECT_EQ(host::dos::chdir("B:\\"), -1);
    EXPECT_EQ(calls, (std::vector<int>{0x0200, 0x0201}));  // code 2, drives A and B
    EXPECT_EQ(current_directory(0), "A:\\");               // the current directory needs no medium
    std::snprintf(mount_on_retry, sizeof mount_on_retry, "%s", (tree.root / "SUB").c_str());
    calls.clear();
    host::harderr(answer_retry_once);
    EXPECT_EQ(find_all("A:*.*", 0x27), std::vector<std::string>{"INNER.DAT"});
    EXPECT_EQ(calls, std::vector<int>{0x0200});
    mount('A', "");
}

}  // namespace
