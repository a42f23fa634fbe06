// Internal to the host layer: the machine's state shared by its units.
#pragma once

#include <array>
#include <deque>
#include <limits>

#include "host/interrupts.h"
#include "host/keyboard.h"
#include "host/machine.h"
#include "host/null_backend.h"

namespace host::detail {

// No tick is due while the null backend stands in: its clock never reaches this.
inline constexpr double kNoTick = std::numeric_limits<double>::infinity();

struct MachineState {
    Backend* backend = &null_backend();  // never null: the null backend when none runs
    int rows = 25;
    int booted_rows = 25;
    std::array<Cell, kColumns * kMaxRows> page{};
    BiosState bios;

    InterruptHandler timer_vector = nullptr;
    InterruptHandler keyboard_vector = nullptr;
    bool interrupts_on = true;
    bool in_interrupt = false;
    double next_tick_ms = kNoTick;
    int held_ticks = 0;

    std::deque<ScanEvent> key_queue;
    ScanEvent port60{};  // the event being delivered
    std::array<std::uint16_t, 16> bios_buffer{};
    int bios_head = 0, bios_count = 0;

    double last_present_ms = -1e300;

    // A text-mode change the backend asks for (rows, 0 for none), whether the program takes
    // one, and how many sections hold it off.
    int mode_request = 0;
    bool mode_change_allowed = false;
    int mode_change_held = 0;
};

MachineState& machine();

}  // namespace host::detail
