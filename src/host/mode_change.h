// A text-mode change while the program runs: the terminal shrank below the rows the machine
// runs with, but a smaller mode still fits (a 50-row start on a terminal now 30 lines high
// goes on in 25 rows). A program whose screens can start again allows it; its next wait for
// a key then throws ModeChange, which unwinds its screens (their destructors put back what
// they covered) up to the program's top, where it switches the mode and starts its screens
// again. Sections that must not be left half done (a solve run writing its results) hold
// the change off until they end.
#pragma once

namespace host {

struct ModeChange {
    int rows;
};

// Whether the program takes mode changes (off after every boot).
void allow_mode_change(bool allowed);
// The backend asks for `rows` rows (0: no change wanted any more).
void request_mode_change(int rows);
// The rows asked for, or 0.
int requested_mode();
// Throws ModeChange when a change is asked for, allowed and not held off; the request is
// then spent. Called where the program waits for a key.
void take_mode_change();

// Holds mode changes off while it lives.
class ModeChangeHeld {
  public:
    ModeChangeHeld();
    ~ModeChangeHeld();
    ModeChangeHeld(const ModeChangeHeld&) = delete;
    ModeChangeHeld& operator=(const ModeChangeHeld&) = delete;
};

}  // namespace host
