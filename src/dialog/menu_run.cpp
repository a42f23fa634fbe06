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

}  // namespace

int MenuExec(MenuRec* menu) {
    console::text_info ti;
    console::gettextinfo(&ti);
    const std::uint8_t normal = ti.attribute;
    CursorHidden hidden;
    MenuItem* it = menu->items;
    const int count = menu->count;
    const bool fixed = menu->flags & kFixedWidth;
    int fixed_width = 0;
    for (int i = 0; i < count; ++i) fixed_width = std::max(fixed_width, text_len(it[i].text));
    fixed_width &= 0xFF;
    auto width_of = [&](int i) { return fixed ? fixed_width : text_len(it[i].text); };
    int cur = menu->current & 0xFF;
    if (count == 0) cur = 0;

    std::vector<char> hot;
    if (menu->hotkeys) {
        resize_or_memerr(hot, count, "MenuExec");
        for (int i = 0; i < count; ++i)
            hot[i] = it[i].hot < text_len(it[i].text) ? it[i].text[it[i].hot] : '\0';
    }
    int comment_width = 0;
    if (menu->commattr)
        for (int i = 0; i < count; ++i)
            comment_width = std::max(comment_width, text_len(it[i].comment));
    auto show_comment = [&]() {
        if (menu->commattr && count > 0)
            PutString(it[cur].comment ? it[cur].comment : "", menu->commx, menu->commy,
                      comment_width, menu->commattr);
    };

    for (int i = 0; i < count; ++i)
        PutString(it[i].text, it[i].x, it[i].y, fixed ? fixed_width : 0, normal);
    if (count > 0) PutString(it[cur].text, it[cur].x, it[cur].y, width_of(cur), menu->curattr);
    show_comment();
    if (menu->cycle) menu->cycle->height = 1;

    int result = 1;  // none yet
    while (result == 1) {
        if (menu->cycle && count > 0) {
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
        int next = cur;
        int key = wmt_getch();
        if (key == host::keys::kEnterChar) {
            result = kMenuExecEnter;
        } else if (key == host::keys::kEscChar) {
            result = kMenuExecEsc;
        } else if (key != 0) {
            if (menu->hotkeys) {
                auto found = std::find(hot.begin(), hot.end(), static_cast<char>(key));
                if (found != hot.end()) next = static_cast<int>(found - hot.begin());
            }
        } else if (count > 0) {
            int scan = console::getch();
            switch (scan) {
                case host::keys::kHome:
                    next = 0;
                    break;
                case host::keys::kUp:
                    next = it[cur].up;
                    break;
                case host::keys::kLeft:
                    next = it[cur].left;
                    break;
                case host::keys::kRight:
                    next = it[cur].right;
                    break;
                case host::keys::kEnd:
                    next = count - 1;
                    break;
                case host::keys::kDown:
                    next = it[cur].down;
                    break;
                default:
                    if (host::keys::is_f1_to_f10(scan) &&
                        (menu->flags & (1u << (scan - host::keys::kF1))))
                        result = host::keys::kF1 - 1 - scan;
                    break;
            }
        } else {
            int scan = console::getch();
            if (host::keys::is_f1_to_f10(scan) && (menu->flags & (1u << (scan - host::keys::kF1))))
                result = host::keys::kF1 - 1 - scan;
        }
        if (next != cur && next < count) {
            chattrline(it[cur].x, it[cur].y, width_of(cur), normal);
            chattrline(it[next].x, it[next].y, width_of(next), menu->curattr);
            cur = next;
            show_comment();
        }
    }
    menu->current = static_cast<std::int32_t>(cur);
    return result;
}

}  // namespace dialog
