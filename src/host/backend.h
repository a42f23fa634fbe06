// What a backend gives the machine: a clock, input, a place to show the page.
// The terminal backend (ncursesw) and the headless backend (tests) implement it.
#pragma once

#include "host/machine.h"

namespace host {

class Backend {
  public:
    virtual ~Backend() = default;
    // Milliseconds on a monotonic clock (virtual in the headless backend).
    virtual double now_ms() = 0;
    // Moves any input that has arrived into the keyboard queue (post_key and friends).
    virtual void pump_input() = 0;
    // Sleeps until input may have arrived or `deadline_ms` is reached.
    virtual void wait_until(double deadline_ms) = 0;
    // Shows the page.
    virtual void present(const Cell* page, int rows, const BiosState& bios) = 0;
    // Called at the start of every delay, after the page was shown.
    virtual void on_delay(int /*ms*/) {}
    // The number of rows changed (a text-mode switch).
    virtual void on_rows_changed(int /*rows*/) {}
    // Hands the terminal to a child program and takes it back.
    virtual void suspend() {}
    virtual void resume() {}
};

}  // namespace host
