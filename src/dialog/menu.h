// The dialog layer's menu engine: menus of items placed anywhere on the screen, linked to
// their left, right, upper and lower neighbours by position, and run with the cursor keys,
// Enter, Esc, optional hot letters, comment line, function keys and colour cycling.
//
// Items are appended one menu at a time (Menu_Count is the single cursor of the menu under
// construction). A menu from CreateMenu is one heap block with its items and text area;
// OpenMenu gives a caller's record an item array. CloseMenu frees either.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dialog {

struct CycleRec {
    std::uint8_t x, y, width, height;
    std::int8_t dir;   // 1 or -1 moves the colours, anything else keeps them
    std::int8_t part;  // > 0 foreground, else background
    std::uint8_t ncolors;
    const std::uint8_t* colors;  // the caller's list, not copied
    std::uint8_t phase;
};

// One slot of a menu. Form entries (Enter) use the same slot with the form_ fields.
struct MenuItem {
    char* text;
    std::uint8_t x;
    std::uint16_t y;
    std::uint8_t left, up, right, down;
    std::uint8_t hot;
    char* comment;
    std::uint8_t kind;  // the owner's tag; the engine does not read it
    void* form_data[3];
    std::uint16_t form_value;
    std::uint8_t form_type;
    void* form_check;
};

inline constexpr std::uint16_t kOwnBlock = 0x8000;
inline constexpr std::uint16_t kFixedWidth = 0x4000;

struct MenuRec {
    MenuItem* items;
    std::int32_t count;
    std::uint16_t flags;  // kOwnBlock, kFixedWidth, bits 0..9 enable F1..F10
    std::uint8_t curattr, altattr;
    std::uint8_t hotkeys;
    std::uint8_t commattr, commx, commy;
    CycleRec* cycle;
    std::int32_t current;
};

extern std::int32_t Menu_Count;

// MenuExec results besides the F-keys (-1 .. -10).
inline constexpr int kMenuExecEnter = 0;
inline constexpr int kMenuExecEsc = -11;

MenuRec* CreateMenu(std::int32_t nitems, std::size_t textsize);
void OpenMenu(MenuRec* menu, std::int32_t nitems);
void MenuColor(MenuRec* menu, std::uint8_t curattr, std::uint8_t altattr);
void MenuComment(MenuRec* menu, std::uint8_t x, std::uint8_t y, std::uint8_t attr);
void MenuFormat(MenuRec* menu, int fixed);
// Function keys 1..10 to report, ended by 0 (other numbers are skipped).
void MenuKeys(MenuRec* menu, ...);
// Appends an item at (column, row) of the current text window.
void Item(MenuRec* menu, int x, int y, char* text, char* comment);
void CopyItem(MenuRec* menu, int x, int y, const char* text, const char* comment);
void CopyItem1(MenuRec* menu, int x, int y, int fieldwidth, const char* text, const char* comment);
void Enter(MenuRec* menu, int x, int y, void* p1, void* p2, void* p3, std::uint8_t type,
           std::uint16_t value, void* check);
void CloseMenu(MenuRec* menu);
void MenuLink(MenuRec* menu);
int MenuExec(MenuRec* menu);

CycleRec* CreateCG(std::int8_t dir, std::int8_t part, const std::uint8_t* colors);
void ColGo(CycleRec* cycle);

}  // namespace dialog
