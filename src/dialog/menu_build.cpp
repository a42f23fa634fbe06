// Building and releasing menus of the dialog layer.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <new>

#include "dialog/menu.h"
#include "dialog/message_box.h"
#include "dialog/window.h"
#include "host/console.h"
#include "host/cp866.h"

namespace dialog {

std::int32_t Menu_Count = 0;

namespace {

// The slot to fill next, or null when the menu is full; the item's screen position from
// (column, row) of the current text window.
MenuItem* next_slot(MenuRec* menu, int x, int y) {
    if (!menu || !menu->items || Menu_Count >= menu->count) return nullptr;
    console::text_info ti;
    console::gettextinfo(&ti);
    MenuItem* item = &menu->items[Menu_Count];
    item->x = static_cast<std::uint8_t>(x + ti.winleft - 1);
    item->y = static_cast<std::uint16_t>(y + ti.wintop - 1);
    return item;
}

// Copies at most `room` - 1 bytes of `src` and a NUL.
void put_text(char* at, const char* src, std::size_t room) {
    std::size_t n = std::min(std::strlen(src), room - 1);
    std::memcpy(at, src, n);
    at[n] = '\0';
}

// Stores text (and comment) at the slot's free position: `slot` bytes each when given, else
// their own lengths; the next slot's text starts past them.
void copy_into(MenuRec* menu, MenuItem* item, const char* text, const char* comment, int slot) {
    char* at = item->text;
    std::size_t tlen = slot > 0 ? std::size_t(slot) : std::strlen(text) + 1;
    put_text(at, text, tlen);
    at += tlen;
    item->comment = nullptr;
    if (comment) {
        std::size_t clen = slot > 0 ? std::size_t(slot) : std::strlen(comment) + 1;
        put_text(at, comment, clen);
        item->comment = at;
        at += clen;
    }
    ++Menu_Count;
    if (Menu_Count < menu->count) menu->items[Menu_Count].text = at;
}

}  // namespace

MenuRec* CreateMenu(std::int32_t nitems, std::size_t textsize) {
    const std::size_t size = sizeof(MenuRec) + std::size_t(nitems) * sizeof(MenuItem) + textsize;
    void* block = ::operator new(size, std::nothrow);
    if (!block) {
        Warning(" Не хватает памяти "_cp866, nullptr);
        return nullptr;
    }
    std::memset(block, 0, size);
    auto* menu = static_cast<MenuRec*>(block);
    menu->items = reinterpret_cast<MenuItem*>(menu + 1);
    menu->count = nitems;
    menu->flags = kOwnBlock;
    if (textsize > 0 && nitems > 0)
        menu->items[0].text = reinterpret_cast<char*>(menu->items + nitems);
    Menu_Count = 0;
    return menu;
}

void OpenMenu(MenuRec* menu, std::int32_t nitems) {
    menu->items = new (std::nothrow) MenuItem[nitems]();
    if (!menu->items) memerr("OpenMenu");
    menu->count = nitems;
    menu->flags = 0;
    menu->hotkeys = 0;
    menu->commattr = 0;
    menu->current = 0;
    menu->cycle = nullptr;
    Menu_Count = 0;
}

void MenuColor(MenuRec* menu, std::uint8_t curattr, std::uint8_t altattr) {
    menu->curattr = curattr;
    menu->altattr = altattr;
}

void MenuComment(MenuRec* menu, std::uint8_t x, std::uint8_t y, std::uint8_t attr) {
    menu->commx = x;
    menu->commy = y;
    menu->commattr = attr;
}

void MenuFormat(MenuRec* menu, int fixed) {
    if (fixed)
        menu->flags |= kFixedWidth;
    else
        menu->flags &= ~kFixedWidth;
}

void MenuKeys(MenuRec* menu, ...) {
    menu->flags &= kOwnBlock;
    va_list ap;
    va_start(ap, menu);
    for (int key = va_arg(ap, int); key != 0; key = va_arg(ap, int))
        if (key >= 1 && key <= 10) menu->flags |= std::uint16_t(1u << (key - 1));
    va_end(ap);
}

void Item(MenuRec* menu, int x, int y, char* text, char* comment) {
    MenuItem* item = next_slot(menu, x, y);
    if (!item) return;
    item->text = text;
    item->comment = comment;
    ++Menu_Count;
}

void CopyItem(MenuRec* menu, int x, int y, const char* text, const char* comment) {
    if (MenuItem* item = next_slot(menu, x, y)) copy_into(menu, item, text, comment, 0);
}

void CopyItem1(MenuRec* menu, int x, int y, int fieldwidth, const char* text, const char* comment) {
    if (MenuItem* item = next_slot(menu, x, y))
        copy_into(menu, item, text, comment, fieldwidth + 1);
}

void Enter(MenuRec* menu, int x, int y, void* p1, void* p2, void* p3, std::uint8_t type,
           std::uint16_t value, void* check) {
    MenuItem* item = next_slot(menu, x, y);
    if (!item) return;
    static char empty[1] = "";
    item->text = empty;
    item->form_data[0] = p1;
    item->form_data[1] = p2;
    item->form_data[2] = p3;
    item->form_type = type;
    item->form_value = value;
    item->form_check = check;
    ++Menu_Count;
}

void CloseMenu(MenuRec* menu) {
    if (!menu || !menu->items) return;
    if (menu->flags & kOwnBlock) {
        ::operator delete(menu);
    } else {
        delete[] menu->items;
        menu->items = nullptr;
    }
    Menu_Count = 0;
}

}  // namespace dialog
