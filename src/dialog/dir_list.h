// Directory listing for the file dialog: the current directory as a menu of 14-byte entry
// slots (name, then the DOS attribute byte at byte 13), its order, column layout and display
// form, path joining and shortening, changing drive and directory at once, and the drive
// menu.
#pragma once

#include <cstdint>

#include "dialog/menu.h"
#include "dialog/window.h"

namespace dialog {

inline constexpr int kEntrySize = 14;
inline constexpr std::uint8_t kKindMark = 0x22;  // the drive item and the HERE item
inline constexpr std::uint8_t kKindDots = 0x43;  // "." and ".."
inline constexpr std::uint8_t kKindDir = 0x63;   // other directories
inline constexpr std::uint8_t kKindFile = 0x0C;  // files matching the mask

// The list of the current directory for `mask` ("..." lists directories for choosing one);
// its `current` is the item to start on. Release it with CloseMenu.
MenuRec* dirload(const char* mask);
int FileSort(const MenuItem* a, const MenuItem* b);
// 2 when the current directory has a ".." entry, else 0.
int RootDir();
// Slot positions of the column layout of `win` for the first items of `menu`.
void MenuLock_file(MenuRec* menu, const WinRec* win);
// The 12-character display form of an entry (plus NUL and attribute) into `cell`.
char* FileAlign(const char* entry, char* cell);
// The name back from a display form, in place.
char* FilePress(char* cell);
// dirpath and name joined by one backslash; a new string the caller frees with delete[].
char* FullName(const char* dirpath, const char* name);
// The same into `dirpath` (which must have room); an empty dirpath gives `name`.
char* FullName1(char* dirpath, const char* name);
// `text` shortened to `width` characters as "C:\..." and its end; empty below 6.
char* PressPath(const char* text, char* dst, int width);
// Makes `path` (with an optional drive prefix) the current drive and directory: 0 or 1.
int ChangeCurrent(const char* path);
// The drive menu in `win` (placed at its own top-left corner); the chosen drive, 0 = A:,
// or the current one on Esc.
int SelDrive(WinRec* win, const char* title, std::uint8_t attr, int horizontal);

}  // namespace dialog
