#include "vlwm/section.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace vlwm;

namespace {

struct Text {
    std::FILE* file = std::tmpfile();
    explicit Text(const std::string& bytes) {
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::rewind(file);
    }
    ~Text() { std::fclose(file); }
};

std::vector<std::string> read(const std::string& bytes, const char* label, int width = 62,
                              SectionRead expected = SectionRead::kOk) {
    Text t(bytes);
    std::vector<std::string> lines;
    EXPECT_EQ(ReadSection(t.file, label, width, lines), expected);
    return lines;
}

using Lines = std::vector<std::string>;

TEST(SectionTest, SectionRunsToTheNextLineWithTheLabelsFirstByte) {
    const std::string help = "About\nline one\nline two\nAnother section\nnot shown\n";
    EXPECT_EQ(read(help, "About"), (Lines{"line one", "line two"}));
    // The label matches a prefix of the heading line.
    EXPECT_EQ(read("xx\nAbout the program\nbody\n", "About"), (Lines{"body"}));
    // The first heading that matches wins; the section ends at the end of the file.
    EXPECT_EQ(read("Ab\nAbout\n1\nAbout\n2\n", "About"), (Lines{"1"}));
    EXPECT_EQ(read("Nothing\nlast\nno line end", "Nothing"), (Lines{"last", "no line end"}));
}

TEST(SectionTest, WholeFileWithoutALabel) {
    const std::string text = "About\nA\n\nb\n";
    EXPECT_EQ(read(text, nullptr), (Lines{"About", "A", "", "b"}));
    EXPECT_EQ(read(text, ""), (Lines{"About", "A", "", "b"}));
    EXPECT_EQ(read("", nullptr), Lines{});
}

TEST(SectionTest, MissingLabel) {
    read("About\ntext\n", "Nothing", 62, SectionRead::kNoLabel);
    read("", "About", 62, SectionRead::kNoLabel);
}

TEST(SectionTest, LineEndsAndTheEndOfFileMark) {
    EXPECT_EQ(read("one\r\n\r\ntwo\r\nend\x1A", nullptr), (Lines{"one", "", "two", "end"}));
    // Each at most once, in the order mark, LF, CR.
    EXPECT_EQ(read("a\r\r\nb\n\n", nullptr), (Lines{"a\r", "b", ""}));
}

TEST(SectionTest, LinesAreCutToTheWidthAndReadInPiecesOf511) {
    EXPECT_EQ(read(std::string(100, 'x') + "\n", nullptr, 62), Lines{std::string(62, 'x')});
    const Lines pieces = read(std::string(511, 'a') + std::string(20, 'b') + "\n", nullptr, 600);
    EXPECT_EQ(pieces, (Lines{std::string(511, 'a'), std::string(20, 'b')}));
}

TEST(SectionTest, LongTextIsReadToItsEnd) {
    std::string text;
    for (int i = 1; i <= 3000; ++i)
        text += "row " + std::to_string(i) + std::string(40, '.') + "\r\n";
    ASSERT_GT(text.size(), 64000u);
    const Lines lines = read(text, nullptr);
    ASSERT_EQ(lines.size(), 3000u);
    EXPECT_EQ(lines.back(), "row 3000" + std::string(40, '.'));
}

}  // namespace
