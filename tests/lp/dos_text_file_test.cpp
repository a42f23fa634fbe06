#include "lp/dos_text_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

using namespace lp;

namespace {

std::string ReadBack(const std::string& path) {
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char buf[65536];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    std::fclose(f);
    return text;
}

// Pieces of every length, line feeds anywhere (also at the edges of the stream's buffer):
// the file is the text with each "\n" as "\r\n", nothing lost, nothing repeated.
TEST(DosTextFile, LineFeedsBecomeCrLfAcrossBufferBoundaries) {
    const std::string path = ::testing::TempDir() + "/dos_text_file_test.txt";
    std::mt19937_64 rng(4);
    std::string expected;
    DosTextFile out;
    out.open(path.c_str());
    ASSERT_TRUE(out);
    for (int k = 0; k < 4000; ++k) {
        std::string piece(rng() % 300, 'a');
        for (char& c : piece) c = rng() % 7 == 0 ? '\n' : char('a' + rng() % 26);
        if (k % 3 == 0) {
            out << piece;
        } else {
            for (char c : piece) out.put(c);
        }
        for (char c : piece) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    out.close();
    ASSERT_TRUE(out);
    EXPECT_EQ(ReadBack(path), expected);
    std::remove(path.c_str());
}

}  // namespace
