#include "host/machine.h"

#include <chrono>
#include <ctime>

#include "host/backend.h"
#include "host/console.h"
#include "host/hard_error.h"
#include "host/machine_state.h"

namespace host {
namespace detail {
MachineState& machine() {
    static MachineState state;
    return state;
}
}  // namespace detail

using detail::machine;

namespace {
void clear_page() {
    for (auto& c : machine().page) c = Cell{' ', 0x07};
}
}  // namespace

void boot(Backend& backend, int rows) {
    auto& m = machine();
    m = detail::MachineState{};
    m.backend = &backend;
    m.rows = rows;
    m.booted_rows = rows;
    m.bios.rows_minus_one = static_cast<std::uint8_t>(rows - 1);
    clear_page();
    m.timer_vector = bios_timer_handler;
    m.keyboard_vector = bios_keyboard_handler;
    m.next_tick_ms = backend.now_ms() + kTickMs;
    harderr(nullptr);
    console::reset();
}

void shutdown() {
    auto& m = machine();
    m.backend = &null_backend();
    m.next_tick_ms = detail::kNoTick;
    m.mode_request = 0;  // the terminal that asked is gone
}
bool booted() {
    return machine().backend != &null_backend();
}
Backend* backend() {
    return machine().backend;
}

Cell* video_page() {
    return machine().page.data();
}
int screen_rows() {
    return machine().rows;
}
int booted_rows() {
    return machine().booted_rows;
}

void set_screen_rows(int rows) {
    auto& m = machine();
    m.rows = rows;
    m.bios.rows_minus_one = static_cast<std::uint8_t>(rows - 1);
    clear_page();
    m.backend->on_rows_changed(rows);
}

BiosState& bios() {
    return machine().bios;
}

void bios_set_cursor_shape(std::uint16_t shape) {
    machine().bios.cursor_shape = shape;
}
std::uint16_t bios_cursor_shape() {
    return machine().bios.cursor_shape;
}
void bios_set_cursor_position(int col0, int row0) {
    machine().bios.cursor_col = static_cast<std::uint8_t>(col0);
    machine().bios.cursor_row = static_cast<std::uint8_t>(row0);
}
void bios_set_blink(bool blink) {
    machine().bios.blink = blink;
}

void present() {
    auto& m = machine();
    m.backend->present(m.page.data(), m.rows, m.bios);
    m.last_present_ms = m.backend->now_ms();
}

void present_before_blocking() {
    present();
}

void present_soon() {
    auto& m = machine();
    if (m.backend->now_ms() - m.last_present_ms >= 33.0) present();
}

}  // namespace host
