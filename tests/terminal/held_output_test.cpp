#include "host/terminal/held_output.h"

#include <gtest/gtest.h>

#include <string>

#include "host/cp866.h"
#include "host/terminal/terminal_backend.h"

namespace {

std::string converted(const std::string& line) {
    std::string out(3 * line.size(), '\0');
    out.resize(host::terminal::held::line_to_utf8(line.data(), line.size(), out.data()));
    return out;
}

TEST(HeldOutput, ProgramTextsAreCp866) {
    EXPECT_EQ(converted("Нет памяти для матрицы\n"_cp866), "Нет памяти для матрицы\n");
    EXPECT_EQ(converted("╔══╗ ░▒▓ №\n"_cp866), "╔══╗ ░▒▓ №\n");
    EXPECT_EQ(converted("plain ASCII stays\n"), "plain ASCII stays\n");
    EXPECT_EQ(converted(""), "");
}

TEST(HeldOutput, LinesAlreadyInUtf8PassUnchanged) {
    EXPECT_EQ(converted("Нет такого файла или каталога\n"), "Нет такого файла или каталога\n");
    EXPECT_EQ(converted("a “quoted” name — ok\n"), "a “quoted” name — ok\n");
    // CP866 words that happen to be valid UTF-8 (of no script one would print) stay CP866.
    EXPECT_EQ(converted("ран\n"_cp866), "ран\n");
    EXPECT_EQ(converted("тот ряд\n"_cp866), "тот ряд\n");
    // An overlong form is not UTF-8.
    EXPECT_EQ(converted("\xE0\x80\xA0"), "рАа");
}

TEST(TerminalRows, LargestModeThatFits) {
    using host::terminal::rows_for_terminal;
    EXPECT_EQ(rows_for_terminal(24), 0);
    EXPECT_EQ(rows_for_terminal(25), 25);
    EXPECT_EQ(rows_for_terminal(42), 25);
    EXPECT_EQ(rows_for_terminal(43), 43);
    EXPECT_EQ(rows_for_terminal(49), 43);
    EXPECT_EQ(rows_for_terminal(50), 50);
    EXPECT_EQ(rows_for_terminal(120), 50);
}

}  // namespace
