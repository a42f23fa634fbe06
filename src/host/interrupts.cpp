#include "host/interrupts.h"

#include "host/backend.h"
#include "host/machine_state.h"
#include "host/mode_change.h"

namespace host {

using detail::machine;

InterruptHandler getvect(int vector) {
    auto& m = machine();
    return vector == kTimerVector      ? m.timer_vector
           : vector == kKeyboardVector ? m.keyboard_vector
                                       : nullptr;
}

void setvect(int vector, InterruptHandler handler) {
    auto& m = machine();
    if (vector == kTimerVector) m.timer_vector = handler;
    if (vector == kKeyboardVector) m.keyboard_vector = handler;
}

void bios_timer_handler() {
    auto& b = machine().bios;
    // The tick count wraps at midnight (1800B0h ticks a day).
    if (++b.ticks >= 0x1800B0u) b.ticks = 0;
}

void bios_keyboard_handler() {
    const ScanEvent& e = machine().port60;
    if (e.has_key) bios_key_store(e.bios_key);
}

namespace {
// Runs the timer vector once, as the interrupt would.
void run_tick() {
    auto& m = machine();
    m.in_interrupt = true;
    if (m.timer_vector) m.timer_vector();
    m.in_interrupt = false;
    m.interrupts_on = true;  // the handler returns with interrupts enabled
}

void run_held_ticks() {
    auto& m = machine();
    while (m.held_ticks > 0 && m.interrupts_on && !m.in_interrupt) {
        --m.held_ticks;
        run_tick();
    }
}
}  // namespace

void disable() {
    machine().interrupts_on = false;
}

void enable() {
    auto& m = machine();
    m.interrupts_on = true;
    if (!m.in_interrupt) run_held_ticks();
}

bool interrupts_enabled() {
    return machine().interrupts_on;
}

std::uint8_t inportb(std::uint16_t port) {
    return port == 0x60 ? machine().port60.byte : 0xFF;
}

double now_ms() {
    return machine().backend->now_ms();
}

void deliver_due_ticks() {
    auto& m = machine();
    if (m.in_interrupt) return;
    double now = m.backend->now_ms();
    while (m.next_tick_ms <= now) {
        m.next_tick_ms += kTickMs;
        ++m.held_ticks;
    }
    if (m.interrupts_on) run_held_ticks();
}

void poll() {
    auto& m = machine();
    m.backend->pump_input();
    deliver_due_ticks();
    present();
}

void idle() {
    auto& m = machine();
    present();
    take_mode_change();  // the program waits for a key: a safe place to start its screens again
    if (m.key_queue.empty()) m.backend->wait_until(m.next_tick_ms);
    m.backend->pump_input();
    deliver_due_ticks();
}

void delay(int ms) {
    auto& m = machine();
    present();
    m.backend->on_delay(ms);
    double deadline = m.backend->now_ms() + (ms > 0 ? ms : 0);
    for (;;) {
        deliver_due_ticks();
        double now = m.backend->now_ms();
        if (now >= deadline) break;
        // Input is taken at the next keyboard poll, not here: a delay is not a wait for keys.
        m.backend->wait_until(m.next_tick_ms < deadline ? m.next_tick_ms : deadline);
    }
}

}  // namespace host
