#include "host/replacing_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_tree.h"

namespace {

using host::ReplacingFile;

std::size_t Entries(const std::filesystem::path& dir) {
    return std::size_t(std::distance(std::filesystem::directory_iterator(dir), {}));
}

bool Write(ReplacingFile& out, const std::string& target, const char* text) {
    std::FILE* f = out.open(target);
    return f && std::fputs(text, f) >= 0;
}

TEST(ReplacingFile, TheOldFileStaysUntilTheNewOneIsComplete) {
    TempTree tree;
    tree.add("R.RES", "old");
    const std::string target = (tree.root / "R.RES").string();
    ::chmod(target.c_str(), 0640);
    ReplacingFile out;
    ASSERT_TRUE(Write(out, target, "new"));
    EXPECT_EQ(tree.read("R.RES"), "old");  // the new text is beside it
    EXPECT_EQ(Entries(tree.root), 2u);
    // A write that failed: the old file stays, nothing is left beside it.
    EXPECT_FALSE(out.commit(true));
    EXPECT_EQ(tree.read("R.RES"), "old");
    EXPECT_EQ(Entries(tree.root), 1u);
    // Abandoned: the same.
    ASSERT_TRUE(Write(out, target, "new"));
    out.abandon();
    EXPECT_EQ(tree.read("R.RES"), "old");
    EXPECT_EQ(Entries(tree.root), 1u);
    // Complete: it takes the old one's place and its permissions.
    ASSERT_TRUE(Write(out, target, "new"));
    EXPECT_TRUE(out.commit());
    EXPECT_EQ(tree.read("R.RES"), "new");
    EXPECT_EQ(Entries(tree.root), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(ReplacingFile, ALinkKeepsPointingAtTheFileItNames) {
    TempTree tree;
    tree.add("real/R.RES", "old");
    std::filesystem::create_symlink(tree.root / "real" / "R.RES", tree.root / "LINK.RES");
    ReplacingFile out;
    ASSERT_TRUE(Write(out, (tree.root / "LINK.RES").string(), "new"));
    EXPECT_TRUE(out.commit());
    EXPECT_TRUE(std::filesystem::is_symlink(tree.root / "LINK.RES"));
    EXPECT_EQ(tree.read("real/R.RES"), "new");
}

TEST(ReplacingFile, NewFilesAndFoldersThatCannotTakeOne) {
    TempTree tree;
    tree.add("SUB/");
    ReplacingFile out;
    ASSERT_TRUE(Write(out, (tree.root / "NEW.RES").string(), "text"));
    EXPECT_TRUE(out.commit());
    EXPECT_EQ(tree.read("NEW.RES"), "text");
    EXPECT_EQ(out.open((tree.root / "SUB").string()), nullptr);
    EXPECT_EQ(out.open((tree.root / "NOSUCH" / "X.RES").string()), nullptr);
}

}  // namespace
