#include "host/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<host::KeyPress> presses(std::string_view bytes, bool flush = true) {
    host::InputDecoder d;
    std::vector<host::KeyPress> out;
    auto emit = [&](const host::KeyPress& k) { out.push_back(k); };
    for (char c : bytes) d.feed(static_cast<unsigned char>(c), emit);
    if (flush) d.flush(emit);
    return out;
}

// The scan code bytes the machine's keyboard produces for terminal input.
std::vector<int> scan_bytes(std::string_view bytes) {
    std::vector<int> out;
    for (auto& k : presses(bytes))
        for (auto& e : host::scan_events_for(k)) out.push_back(e.byte);
    return out;
}

std::string hex(const std::vector<int>& v) {
    std::string s;
    char buf[4];
    for (int b : v) {
        std::snprintf(buf, sizeof buf, "%02X ", b);
        s += buf;
    }
    return s;
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<int> scan;
};

TEST(InputDecoder, TerminalBytesBecomeScanCodes) {
    const Case cases[] = {
        {"a", "a", {0x1E, 0x9E}},
        {"A", "A", {0x2A, 0x1E, 0x9E, 0xAA}},
        {"Enter", "\r", {0x1C, 0x9C}},
        {"Tab", "\t", {0x0F, 0x8F}},
        {"Backspace", "\x7f", {0x0E, 0x8E}},
        {"space", " ", {0x39, 0xB9}},
        {"Esc alone", "\x1b", {0x01, 0x81}},
        {"Esc Esc", "\x1b\x1b", {0x01, 0x81, 0x01, 0x81}},
        // Function keys in their xterm, VT220 and Linux console forms.
        {"F1 SS3", "\x1bOP", {0x3B, 0xBB}},
        {"F4 SS3", "\x1bOS", {0x3E, 0xBE}},
        {"F1 CSI 11~", "\x1b[11~", {0x3B, 0xBB}},
        {"F5", "\x1b[15~", {0x3F, 0xBF}},
        {"F6", "\x1b[17~", {0x40, 0xC0}},
        {"F10", "\x1b[21~", {0x44, 0xC4}},
        {"F11", "\x1b[23~", {0x57, 0xD7}},
        {"F12", "\x1b[24~", {0x58, 0xD8}},
        {"F1 linux", "\x1b[[A", {0x3B, 0xBB}},
        {"F5 linux", "\x1b[[E", {0x3F, 0xBF}},
        {"Shift+F1", "\x1b[1;2P", {0x2A, 0x3B, 0xBB, 0xAA}},
        {"Shift+F1 old SS3", "\x1bO2P", {0x2A, 0x3B, 0xBB, 0xAA}},
        {"Ctrl+F5", "\x1b[15;5~", {0x1D, 0x3F, 0xBF, 0x9D}},
        {"Alt+F10", "\x1b[21;3~", {0x38, 0x44, 0xC4, 0xB8}},
        // Grey keys carry E0h.
        {"Up", "\x1b[A", {0xE0, 0x48, 0xE0, 0xC8}},
        {"Up SS3", "\x1bOA", {0xE0, 0x48, 0xE0, 0xC8}},
        {"Down", "\x1b[B", {0xE0, 0x50, 0xE0, 0xD0}},
        {"Right", "\x1b[C", {0xE0, 0x4D, 0xE0, 0xCD}},
        {"Left", "\x1b[D", {0xE0, 0x4B, 0xE0, 0xCB}},
        {"Home CSI H", "\x1b[H", {0xE0, 0x47, 0xE0, 0xC7}},
        {"Home SS3 H", "\x1bOH", {0xE0, 0x47, 0xE0, 0xC7}},
        {"Home 1~", "\x1b[1~", {0xE0, 0x47, 0xE0, 0xC7}},
        {"Home 7~", "\x1b[7~", {0xE0, 0x47, 0xE0, 0xC7}},
        {"End CSI F", "\x1b[F", {0xE0, 0x4F, 0xE0, 0xCF}},
        {"End SS3 F", "\x1bOF", {0xE0, 0x4F, 0xE0, 0xCF}},
        {"End 4~", "\x1b[4~", {0xE0, 0x4F, 0xE0, 0xCF}},
        {"End 8~", "\x1b[8~", {0xE0, 0x4F, 0xE0, 0xCF}},
        {"Ins", "\x1b[2~", {0xE0, 0x52, 0xE0, 0xD2}},
        {"Del", "\x1b[3~", {0xE0, 0x53, 0xE0, 0xD3}},
        {"PgUp", "\x1b[5~", {0xE0, 0x49, 0xE0, 0xC9}},
        {"PgDn", "\x1b[6~", {0xE0, 0x51, 0xE0, 0xD1}},
        {"Shift+Up", "\x1b[1;2A", {0x2A, 0xE0, 0x48, 0xE0, 0xC8, 0xAA}},
        {"Ctrl+Left", "\x1b[1;5D", {0x1D, 0xE0, 0x4B, 0xE0, 0xCB, 0x9D}},
        {"Ctrl+Shift+End", "\x1b[1;6F", {0x2A, 0x1D, 0xE0, 0x4F, 0xE0, 0xCF, 0x9D, 0xAA}},
        {"Alt+Ctrl+Del", "\x1b[3;7~", {0x1D, 0x38, 0xE0, 0x53, 0xE0, 0xD3, 0xB8, 0x9D}},
        {"Shift+Tab", "\x1b[Z", {0x2A, 0x0F, 0x8F, 0xAA}},
        // Alt as Esc before the key; Ctrl+letter as control bytes.
        {"Alt+x", "\x1bx", {0x38, 0x2D, 0xAD, 0xB8}},
        {"Alt+X", "\x1bX", {0x2A, 0x38, 0x2D, 0xAD, 0xB8, 0xAA}},
        {"Alt+Enter", "\x1b\r", {0x38, 0x1C, 0x9C, 0xB8}},
        {"Ctrl+A", "\x01", {0x1D, 0x1E, 0x9E, 0x9D}},
        {"Ctrl+Z", "\x1a", {0x1D, 0x2C, 0xAC, 0x9D}},
        {"Alt+Ctrl+B", "\x1b\x02", {0x1D, 0x38, 0x30, 0xB0, 0xB8, 0x9D}},
        // UTF-8 Cyrillic on the Russian layout.
        {"й", "й", {0x10, 0x90}},
        {"Й", "Й", {0x2A, 0x10, 0x90, 0xAA}},
        {"ё", "ё", {0x29, 0xA9}},
        {"Alt+ф",
         "\x1b"
         "ф",
         {0x38, 0x1E, 0x9E, 0xB8}},
        // Keys that follow a sequence directly are not lost.
        {"Up then a", "\x1b[Aa", {0xE0, 0x48, 0xE0, 0xC8, 0x1E, 0x9E}},
        {"F12 then Esc", "\x1b[24~\x1b", {0x58, 0xD8, 0x01, 0x81}},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(scan_bytes(c.bytes)), hex(c.scan)) << c.what;
}

TEST(InputDecoder, BiosCharacterOfTheKey) {
    struct CharCase {
        const char* what;
        std::string bytes;
        std::uint8_t scan, ascii;
    } cases[] = {
        {"a", "a", 0x1E, 'a'},       {"Enter", "\r", 0x1C, 0x0D}, {"й", "й", 0x10, 0xA9},
        {"Я", "Я", 0x2C, 0x9F},      {"F1", "\x1bOP", 0x3B, 0},   {"Up", "\x1b[A", 0x48, 0},
        {"Ctrl+C", "\x03", 0x2E, 3}, {"Esc", "\x1b", 0x01, 0x1B}, {"Backspace ^H", "\b", 0x0E, 8},
    };
    for (const auto& c : cases) {
        auto got = presses(c.bytes);
        ASSERT_EQ(got.size(), 1u) << c.what;
        EXPECT_EQ(got[0].scan, c.scan) << c.what;
        EXPECT_EQ(got[0].ascii, c.ascii) << c.what;
    }
}

TEST(InputDecoder, UnknownSequencesAreSwallowedWhole) {
    const Case cases[] = {
        {"unknown tilde number", "\x1b[99~", {}},
        {"mouse report", "\x1b[<0;10;5M", {}},
        {"focus in", "\x1b[I", {}},
        {"private reply", "\x1b[?1;2c", {}},
        {"unknown SS3", "\x1bOz", {}},
        {"unknown linux", "\x1b[[Z", {}},
        {"unknown, then a key", "\x1b[200~b", {0x30, 0xB0}},
        {"very long parameters", "\x1b[" + std::string(200, '1') + "~c", {0x2E, 0xAE}},
        {"broken UTF-8", "\xd0z", {0x2C, 0xAC}},
        {"Esc inside a sequence starts anew", "\x1b[1;\x1b[B", {0xE0, 0x50, 0xE0, 0xD0}},
    };
    for (const auto& c : cases) EXPECT_EQ(hex(scan_bytes(c.bytes)), hex(c.scan)) << c.what;
}

TEST(InputDecoder, PartialSequenceWaitsForFlush) {
    host::InputDecoder d;
    std::vector<host::KeyPress> out;
    auto emit = [&](const host::KeyPress& k) { out.push_back(k); };
    d.feed(0x1B, emit);
    EXPECT_TRUE(d.pending());
    EXPECT_TRUE(out.empty());
    d.feed('[', emit);
    d.feed('1', emit);
    EXPECT_TRUE(out.empty());
    d.feed('5', emit);
    d.feed('~', emit);
    ASSERT_EQ(out.size(), 1u);  // a sequence split across reads is still one key
    EXPECT_EQ(out[0].scan, 0x3F);
    EXPECT_FALSE(d.pending());

    // Half a UTF-8 character is kept until its second byte comes.
    d.feed(0xD0, emit);
    EXPECT_TRUE(d.pending());
    d.feed(0xB9, emit);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].ascii, 0xA9);

    // An unfinished sequence flushed by the timeout gives no key.
    d.feed(0x1B, emit);
    d.feed('[', emit);
    d.feed('2', emit);
    d.flush(emit);
    EXPECT_EQ(out.size(), 2u);
    EXPECT_FALSE(d.pending());
}

TEST(InputDecoder, EscapeIntroducerAloneIsAltOfItsCharacter) {
    auto bracket = presses("\x1b[");
    ASSERT_EQ(bracket.size(), 1u);
    EXPECT_EQ(bracket[0].scan, 0x1A);
    EXPECT_EQ(bracket[0].mods, host::kModAlt);
    auto letter_o = presses("\x1bO");
    ASSERT_EQ(letter_o.size(), 1u);
    EXPECT_EQ(letter_o[0].scan, 0x18);
    EXPECT_EQ(letter_o[0].mods, host::kModAlt | host::kModShift);
}

}  // namespace
