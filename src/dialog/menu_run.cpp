// Running a menu of the dialog layer.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "dialog/cursor_state.h"
#include "dialog/menu.h"
#include "dialog/message_box.h"
#include "dialog/window.h"
#include "host/console.h"
#include "host/scan_codes.h"

namespace dialog {
namespace {

int text_len(const char* s) {
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

// MenuExec's result for a function key the menu reports (-1 .. -10), else 1 (none).
int function_key(const MenuRec* menu, int scan) {
    if (host::keys::is_f1_to_f10(scan) && (menu->flags & (1u << (scan - host::keys::kF1))))
        return host::keys::kF1 - 1 - scan;
    return 1;
}

// One run of a menu: its layout, worked out once, and the current item.
struct Run {
    MenuRec* menu;
    MenuItem* it;
    int count;
    std::uint8_t normal;
    bool fixed;
    int fixed_width = 0;
    int comment_width = 0;
    std::vector<char> hot;  // each item's hot letter, when the menu has them
    int cur;

    Run(MenuRec* m, std::uint8_t normal_attr)
        : menu(m),
          it(m->items),
          count(m->count),
          normal(normal_attr),
          fixed(m->flags & kFixedWidth),
          cur(m->current & 0xFF) {
        for (int i = 0; i < count; ++i) fixed_width = std::max(fixed_width, text_len(it[i].text));
        fixed_width &= 0xFF;
        if (count == 0) cur = 0;
        if (menu->hotkeys) {
            resize_or_memerr(hot, count, "MenuExec");
            for (int i = 0; i < count; ++i)
                hot[i] = it[i].hot < text_len(it[i].text) ? it[i].text[it[i].hot] : '\0';
        }
        if (menu->commattr)
            for (int i = 0; i < count; ++i)
                comment_width = std::max(comment_width, text_len(it[i].comment));
    }

    int width_of(int i) const { return fixed ? fixed_width : text_len(it[i].text); }

    void show_comment() const {
        if (menu->commattr && count > 0)
            PutString(it[cur].comment ? it[cur].comment : "", menu->commx, menu->commy,
                      comment_width, menu->commattr);
    }

    // Every item, the current one in its colour, and its comment.
    void draw() const {
        for (int i = 0; i < count; ++i)
            PutString(it[i].text, it[i].x, it[i].y, fixed ? fixed_width : 0, normal);
        if (count > 0) PutString(it[cur].text, it[cur].x, it[cur].y, width_of(cur), menu->curattr);
        show_comment();
    }

    // Cycles the colours of the current item until a key is pressed (when the menu has a
    // colour group), running the screen-off function after the idle time.
    void cycle_until_key() const {
        if (!menu->cycle || count == 0) return;
        CycleRec* cg = menu->cycle;
        cg->phase = 0;
        cg->x = it[cur].x;
        cg->y = static_cast<std::uint8_t>(it[cur].y);
        cg->width = static_cast<std::uint8_t>(width_of(cur));
        unsigned idle = 0;
        while (!console::kbhit()) {
            ColGo(cg);
            console::delay(100);
            if (ScreenOFFfunc && ++idle / 8 > ScreenOFFdelay) {
                idle = 0;
                ScreenOFFfunc();
            }
        }
    }

    // The item a hot letter selects, or the current one.
    int next_by_letter(int key) const {
        if (!menu->hotkeys) return cur;
        auto found = std::find(hot.begin(), hot.end(), static_cast<char>(key));
        return found != hot.end() ? static_cast<int>(found - hot.begin()) : cur;
    }

    // The item a cursor key leads to, or the current one.
    int next_by_scan(int scan) const {
        switch (scan) {
            case host::keys::kHome:
                return 0;
            case host::keys::kUp:
                return it[cur].up;
            case host::keys::kLeft:
                return it[cur].left;
            case host::keys::kRight:
                return it[cur].right;
            case host::keys::kEnd:
                return count - 1;
            case host::keys::kDown:
                return it[cur].down;
            default:
                return cur;
        }
    }

    void move_to(int next) {
        if (next == cur || next >= count) return;
        chattrline(it[cur].x, it[cur].y, width_of(cur), normal);
        chattrline(it[next].x, it[next].y, width_of(next), menu->curattr);
        cur = next;
        show_comment();
    }
};

}  // namespace

int MenuExec(MenuRec* menu) {
    console::text_info ti;
    console::gettextinfo(&ti);
    CursorHidden hidden;
    Run run(menu, ti.attribute);
    run.draw();
    if (menu->cycle) menu->cycle->height = 1;

    int result = 1;  // none yet
    while (result == 1) {
        run.cycle_until_key();
        int next = run.cur;
        const int key = wmt_getch();
        if (key == host::keys::kEnterChar) {
            result = kMenuExecEnter;
        } else if (key == host::keys::kEscChar) {
            result = kMenuExecEsc;
        } else if (key != 0) {
            next = run.next_by_letter(key);
        } else {
            const int scan = console::getch();
            if (run.count > 0) next = run.next_by_scan(scan);
            result = function_key(menu, scan);
        }
        run.move_to(next);
    }
    menu->current = static_cast<std::int32_t>(run.cur);
    return result;
}

}  // namespace dialog
