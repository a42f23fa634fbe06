// Colour cycling over a strip of cells (a row, or the frame of a rectangle).
#include <cstring>
#include <new>
#include <vector>

#include "dialog/menu.h"
#include "host/console.h"
#include "host/machine.h"

namespace dialog {

CycleRec* CreateCG(std::int8_t dir, std::int8_t part, const std::uint8_t* colors) {
    std::size_t n = colors ? std::strlen(reinterpret_cast<const char*>(colors)) : 0;
    if (n == 0) return nullptr;
    auto* cg =
        new (std::nothrow) CycleRec{0, 0, 0, 1, dir, part, static_cast<std::uint8_t>(n), colors, 0};
    return cg;
}

void ColGo(CycleRec* cg) {
    if (!cg || cg->ncolors == 0 || cg->width == 0 || cg->height == 0) return;
    const int w = cg->width, h = cg->height;
    std::vector<host::Cell> cells;
    try {
        cells.resize(std::size_t(w) * h);
    } catch (const std::bad_alloc&) {
        return;  // no colours move this tick
    }
    if (!console::gettext(cg->x, cg->y, cg->x + w - 1, cg->y + h - 1, cells.data())) return;
    if (cg->dir == 1)
        cg->phase = cg->phase + 1 >= cg->ncolors ? 0 : cg->phase + 1;
    else if (cg->dir == -1)
        cg->phase = cg->phase == 0 ? cg->ncolors - 1 : cg->phase - 1;
    int k = 0;
    auto paint = [&](int col, int row) {
        std::uint8_t colour = cg->colors[(cg->phase + k++) % cg->ncolors] & 0x0F;
        std::uint8_t& attr = cells[std::size_t(row) * w + col].attr;
        attr = cg->part > 0 ? (attr & 0xF0) | colour : (attr & 0x0F) | (colour << 4);
    };
    if (h == 1) {
        for (int c = 0; c < w; ++c) paint(c, 0);
    } else {
        for (int c = 0; c < w; ++c) paint(c, 0);
        for (int r = 1; r < h - 1; ++r) paint(w - 1, r);
        for (int c = w - 1; c >= 0; --c) paint(c, h - 1);
        for (int r = h - 2; r >= 1; --r) paint(0, r);
    }
    console::puttext(cg->x, cg->y, cg->x + w - 1, cg->y + h - 1, cells.data());
}

}  // namespace dialog
