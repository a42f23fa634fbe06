// Colour-cycling groups: create, fill and switch the paths the timer tick steps.
#include <algorithm>
#include <cstdarg>
#include <vector>

#include "host/interrupts.h"
#include "vlwm/monitor.h"
#include "vlwm/screen.h"

namespace vlwm {

namespace {
// Every group alive, so that a group's destruction can take itself out of the others' `old`
// links: activating an older group again links two groups both ways, and without this the
// last destruction would leave the tick stepping a destroyed group.
std::vector<ColorGo*>& LiveGroups() {
    static std::vector<ColorGo*> groups;
    return groups;
}
}  // namespace

ColorGo::ColorGo(std::uint8_t count) : cg(new CG[count]{}), n(count), old(nullptr) {
    LiveGroups().push_back(this);
    Activate();
}

ColorGo::~ColorGo() {
    Deactivate();
    for (int i = 0; i < n; ++i) Delete(static_cast<std::int16_t>(i));
    delete[] cg;
    auto& live = LiveGroups();
    live.erase(std::find(live.begin(), live.end(), this));
    host::disable();
    for (ColorGo* g : live)
        if (g->old == this) g->old = old == g ? nullptr : old;
    ActiveColorGo = old;
    host::enable();
}

void ColorGo::Activate() {
    if (ActiveColorGo == this) return;
    host::disable();
    old = ActiveColorGo;
    ActiveColorGo = this;
    host::enable();
}

void ColorGo::Deactivate() {
    host::disable();
    if (ActiveColorGo == this) ActiveColorGo = nullptr;
    host::enable();
}

std::int16_t ColorGo::Insert(std::uint8_t wait, const std::uint8_t* colors, std::uint8_t x,
                             int y_byte, ...) {
    std::uint8_t y = static_cast<std::uint8_t>(y_byte);
    int index = -1;
    for (int i = 0; i < n; ++i) {
        if (cg[i].lx == 0) {
            index = i;
            break;
        }
    }
    if (index < 0) return -1;

    const bool percent = ScreenPer != 0;
    auto column = [&](int v) { return percent ? PercentOf(T.screenwidth, v) : v; };
    auto row = [&](int v) { return percent ? PercentOf(T.screenheight, v) : v; };
    x = static_cast<std::uint8_t>(column(x));
    y = static_cast<std::uint8_t>(row(y));

    std::vector<int> moves;
    va_list ap;
    va_start(ap, y_byte);
    for (int v; moves.size() < 126 && (v = static_cast<std::int16_t>(va_arg(ap, int))) != 0;)
        moves.push_back(v);
    va_end(ap);

    CG& e = cg[index];
    const std::size_t bytes = 2 * moves.size() + 2;
    e.xy = new std::uint8_t[bytes];
    e.xy[0] = x;
    e.xy[1] = y;
    for (std::size_t k = 0; k < moves.size(); ++k) {
        int v = moves[k];
        e.xy[2 * k + 2] = v > 0 ? static_cast<std::uint8_t>(column(v)) : e.xy[2 * k];
        e.xy[2 * k + 3] = v < 0 ? static_cast<std::uint8_t>(row(-v)) : e.xy[2 * k + 1];
    }
    e.colors = colors;
    e.lc = 0;
    while (colors[e.lc]) ++e.lc;
    e.wait = wait;
    e.count = 0;
    std::uint8_t saved = ScreenPer;
    ScreenPer = 0;
    e.oldcolor = Att(x, y) & 0x0F;
    ScreenPer = saved;
    e.lx = static_cast<std::uint8_t>(bytes);
    On(static_cast<std::int16_t>(index));
    return static_cast<std::int16_t>(index);
}

void ColorGo::On(std::int16_t i) {
    if (i < 0) return;
    host::disable();
    cg[i].curcolor = 0;
    cg[i].count = 0;
    cg[i].active = 1;
    host::enable();
}

void ColorGo::OffNo(std::int16_t i) {
    if (i < 0) return;
    host::disable();
    cg[i].active = 0;
    host::enable();
}

void ColorGo::Off(std::int16_t i) {
    if (i < 0) return;
    OffNo(i);
    const CG& e = cg[i];
    e.ForEachCell([&](int x, int y) {
        Color1(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), e.oldcolor);
    });
}

void ColorGo::Delete(std::int16_t i) {
    if (i < 0) return;
    if (cg[i].active) Off(i);
    DeleteNo(i);
}

void ColorGo::DeleteNo(std::int16_t i) {
    if (i < 0) return;
    host::disable();
    delete[] cg[i].xy;
    cg[i].xy = nullptr;
    cg[i].lx = 0;
    cg[i].active = 0;
    host::enable();
}

}  // namespace vlwm
