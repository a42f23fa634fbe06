// Whole-screen save: a stack of snapshots of every cell and the console state, used around
// an outside program that takes the screen over.
#include <algorithm>
#include <memory>
#include <new>

#include "host/console.h"
#include "host/machine.h"
#include "vlwm/message.h"
#include "vlwm/screen.h"
#include "vlwm/window.h"

namespace vlwm {

namespace {

struct Snapshot {
    text_info info;
    std::unique_ptr<VideoText[]> cells;  // info.screenwidth × info.screenheight, row by row
    std::unique_ptr<Snapshot> older;
};

std::unique_ptr<Snapshot> newest;

}  // namespace

std::int16_t StoreScreen() {
    std::unique_ptr<Snapshot> shot(new (std::nothrow) Snapshot{});
    if (!shot) return 1;
    // The console's own view of the screen: the cells copied are those that exist.
    console::gettextinfo(&shot->info);
    const int w = shot->info.screenwidth, h = shot->info.screenheight;
    shot->cells.reset(new (std::nothrow) VideoText[std::size_t(w) * std::size_t(h)]);
    if (!shot->cells) return 1;
    PercentModeOff absolute;
    GetText(1, 1, static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(h), shot->cells.get());
    shot->older = std::move(newest);
    newest = std::move(shot);
    return 0;
}

void RestoreScreen() {
    if (!newest) return;
    std::unique_ptr<Snapshot> shot = std::move(newest);
    newest = std::move(shot->older);
    const text_info& s = shot->info;
    {
        PercentModeOff absolute;
        // The screen may have fewer rows now than when it was stored; the rows that remain
        // get their cells back.
        const int h = std::min<int>(s.screenheight, host::screen_rows());
        PutText(1, 1, s.screenwidth, static_cast<std::uint8_t>(h), shot->cells.get());
    }
    T.winleft = s.winleft;
    T.wintop = s.wintop;
    T.winright = s.winright;
    T.winbottom = s.winbottom;
    T.screenheight = s.screenheight;
    T.screenwidth = s.screenwidth;
    T.curx = s.curx;
    T.cury = s.cury;
    T.attribute = s.attribute;
    console::window(s.winleft, s.wintop, s.winright, s.winbottom);
    // The stored cursor is relative to the stored window; the hardware cursor goes to the
    // same screen cell.
    my_gotoxy(static_cast<std::int8_t>(s.winleft + s.curx - 1),
              static_cast<std::int8_t>(s.wintop + s.cury - 1));
    console::textattr(s.attribute);
}

void my_gotoxy(std::int8_t x, std::int8_t y) {
    host::bios_set_cursor_position(x - 1, y - 1);
}

}  // namespace vlwm
