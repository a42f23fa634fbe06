// Interrupt vectors 8 (timer) and 9 (keyboard) as replaceable handler slots.
//
// Handlers run only at the program's own polling points (keyboard tests and reads, delays,
// idle waits), never on another thread. Timer ticks come 18.2 times a second from the
// backend's clock; while "interrupts" are disabled they are held and run at `enable`.
#pragma once

#include <cstdint>

namespace host {

using InterruptHandler = void (*)();

inline constexpr int kTimerVector = 8;
inline constexpr int kKeyboardVector = 9;

InterruptHandler getvect(int vector);
void setvect(int vector, InterruptHandler handler);

// The BIOS handlers: the tick count advances; the keyboard byte becomes a key in the BIOS
// buffer (when it carries one).
void bios_timer_handler();
void bios_keyboard_handler();

void disable();
void enable();
bool interrupts_enabled();

// Port 60h: the byte of the keyboard event being delivered.
std::uint8_t inportb(std::uint16_t port);

// Milliseconds between two ticks (18.2065 per second).
inline constexpr double kTickMs = 1000.0 / 18.2065;

// Runs the timer vector for every tick that has come due (or holds them while disabled).
void deliver_due_ticks();

// One polling point: takes input from the backend, runs due ticks, shows the page.
void poll();
// Sleeps (in the backend) until input arrives or the next tick is due, then polls. The
// program calls it while it waits for a key, so a mode change it allows is thrown here
// (host/mode_change.h).
void idle();
// Waits `ms` milliseconds, running ticks; the page is shown (and recorded, headless) first.
void delay(int ms);
// Milliseconds on the backend's clock.
double now_ms();

}  // namespace host
