// The one table of key codes: the scan codes (set 1 make codes) of the keys the program
// names, the modifier and lock keys' codes, the bits of the byte stream, and the characters
// the BIOS gives for Enter and Esc. A key's break code is its make code with kBreak set.
#pragma once

#include <cstdint>

namespace host::keys {

inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kEquals = 0x0D;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kCtrl = 0x1D;
inline constexpr std::uint8_t kLeftShift = 0x2A;
inline constexpr std::uint8_t kBackslash = 0x2B;
inline constexpr std::uint8_t kSlash = 0x35;
inline constexpr std::uint8_t kRightShift = 0x36;
inline constexpr std::uint8_t kGreyStar = 0x37;
inline constexpr std::uint8_t kAlt = 0x38;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kCapsLock = 0x3A;
inline constexpr std::uint8_t kF1 = 0x3B;
inline constexpr std::uint8_t kF2 = 0x3C;
inline constexpr std::uint8_t kF3 = 0x3D;
inline constexpr std::uint8_t kF4 = 0x3E;
inline constexpr std::uint8_t kF5 = 0x3F;
inline constexpr std::uint8_t kF6 = 0x40;
inline constexpr std::uint8_t kF7 = 0x41;
inline constexpr std::uint8_t kF8 = 0x42;
inline constexpr std::uint8_t kF9 = 0x43;
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kNumLock = 0x45;
inline constexpr std::uint8_t kScrollLock = 0x46;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPgUp = 0x49;
inline constexpr std::uint8_t kGreyMinus = 0x4A;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kCentre = 0x4C;  // keypad 5
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kGreyPlus = 0x4E;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPgDn = 0x51;
inline constexpr std::uint8_t kIns = 0x52;
inline constexpr std::uint8_t kDel = 0x53;
inline constexpr std::uint8_t kF11 = 0x57;
inline constexpr std::uint8_t kF12 = 0x58;

inline constexpr std::uint8_t kBreak = 0x80;   // set in a key's break code
inline constexpr std::uint8_t kPrefix = 0xE0;  // comes before the codes of grey keys
inline constexpr std::uint8_t kAltReleased = kAlt | kBreak;

// The characters of Enter and Esc, as getch gives them.
inline constexpr int kEnterChar = 0x0D;
inline constexpr int kEscChar = 0x1B;

// F1..F10 are consecutive: key n (1..10) is kF1 + n - 1.
constexpr bool is_f1_to_f10(int scan) {
    return scan >= kF1 && scan <= kF10;
}

}  // namespace host::keys
