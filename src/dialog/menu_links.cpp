// Neighbour links of menu items, from their screen positions.
#include <cstring>

#include "dialog/menu.h"

namespace dialog {
namespace {

constexpr int kReach = 300;

}  // namespace

void MenuLink(MenuRec* menu) {
    const int count = menu->count;
    MenuItem* it = menu->items;
    for (int i = 0; i < count; ++i) {
        int left = -1, right = -1, up = -1, down = -1;
        int dleft = -kReach, dright = kReach, dup = -kReach, ddown = kReach;
        const int xi = it[i].x, len_i = static_cast<int>(std::strlen(it[i].text));
        for (int j = 0; j < count; ++j) {
            if (j == i) continue;
            if (it[j].y == it[i].y) {
                int d = it[j].x - xi;
                if (d < 0 && d > dleft) dleft = d, left = j;
                if (d >= 0 && d < dright) dright = d, right = j;
            } else {
                const int xj = it[j].x, len_j = static_cast<int>(std::strlen(it[j].text));
                if (xj > xi + len_i || xj + len_j < xi) continue;
                int d = int(it[j].y) - int(it[i].y);
                if (d < 0 && d > dup) dup = d, up = j;
                if (d >= 0 && d < ddown) ddown = d, down = j;
            }
        }
        if (left < 0) left = i == 0 ? count - 1 : i - 1;
        if (right < 0) right = i + 1 >= count ? 0 : i + 1;
        if (up < 0) up = i == 0 ? count - 1 : i - 1;
        if (down < 0) down = i + 1 >= count ? 0 : i + 1;
        it[i].left = static_cast<std::uint8_t>(left);
        it[i].right = static_cast<std::uint8_t>(right);
        it[i].up = static_cast<std::uint8_t>(up);
        it[i].down = static_cast<std::uint8_t>(down);
    }
}

}  // namespace dialog
