#include "host/cp866.h"

#include <gtest/gtest.h>

TEST(Cp866, LiteralIsConvertedAtCompileTime) {
    constexpr const char* s = "Тихо! ║═"_cp866;
    EXPECT_EQ(std::string(s), std::string("\x92\xA8\xE5\xAE! \xBA\xCD"));
}

TEST(Cp866, RoundTripOfEveryUpperByte) {
    for (int b = 0x80; b < 0x100; ++b) {
        std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp866::from_utf8(cp866::to_utf8(one)), one) << b;
    }
}

TEST(Cp866, MissingCharacterBecomesReplacement) {
    EXPECT_EQ(cp866::from_utf8("a€b"), "a_b");
    EXPECT_EQ(cp866::to_utf8("\x48\xA0\xA6"), "Hаж");
}

TEST(Cp866, ControlBytesShowAsGlyphs) {
    EXPECT_EQ(cp866::glyph(0x01), U'☺');
    EXPECT_EQ(cp866::glyph(0x1E), U'▲');
    EXPECT_EQ(cp866::glyph(' '), U' ');
}
