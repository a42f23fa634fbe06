// The headless backend for tests: a virtual clock (a delay costs no real time), a script of
// key events and actions, and a record of the page at every delay, so that animations can be
// checked frame by frame.
//
// The script runs in order. Keys are handed to the machine's keyboard queue; an action (a
// function) or a pause runs only once every key before it has been taken by the program, so an
// action sees the screen as the program left it after those keys. When the program waits for
// input and the script is spent, the virtual clock runs on; after `idle_limit_ms` of such
// waiting the backend throws ScriptExhausted, so a test that forgot a key fails instead of
// hanging. Steps that an action adds run right after it, before the rest of the script, so
// an action can steer the program by what it sees on the screen.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "host/backend.h"
#include "host/keyboard.h"

namespace host {

struct ScriptExhausted : std::runtime_error {
    ScriptExhausted()
        : std::runtime_error("the program waits for input the script does not give") {}
};

class HeadlessBackend : public Backend {
  public:
    struct Frame {
        double time_ms;
        int delay_ms;
        int rows;
        std::vector<Cell> cells;
        // Row `row` (1-based) as UTF-8 and a cell's attribute.
        std::string text(int row) const;
        std::uint8_t attr(int col, int row) const;
    };

    // Boots the machine with `rows` rows on this backend.
    explicit HeadlessBackend(int rows = 25);
    ~HeadlessBackend() override;

    // Script.
    HeadlessBackend& key(std::uint8_t scan, std::uint8_t ascii = 0, std::uint8_t mods = 0,
                         bool grey = false);
    HeadlessBackend& key(const KeyPress& press);
    // Exact scan code bytes, each without a BIOS key.
    HeadlessBackend& scan_bytes(std::initializer_list<std::uint8_t> bytes);
    // Terminal input bytes, decoded as the terminal backend decodes them.
    HeadlessBackend& type(std::string_view terminal_bytes);
    HeadlessBackend& then(std::function<void()> action);
    HeadlessBackend& pause(double ms);
    bool script_done() const { return script_.empty(); }

    double idle_limit_ms = 10 * 60 * 1000.0;

    // Frames recorded at every delay, and how many times the page was shown.
    const std::vector<Frame>& frames() const { return frames_; }
    void clear_frames() { frames_.clear(); }
    int presents() const { return presents_; }

    // Backend.
    double now_ms() override { return now_; }
    void pump_input() override;
    void wait_until(double deadline_ms) override;
    void present(const Cell* page, int rows, const BiosState& bios) override;
    void on_delay(int ms) override;
    void advance(double ms) { now_ += ms; }

  private:
    struct Step {
        enum Kind { Keys, Action, Pause } kind;
        std::vector<ScanEvent> events;
        std::function<void()> action;
        double ms = 0;
    };
    void add(Step step);

    std::deque<Step> script_;
    bool inserting_ = false;  // an action is running: its steps go right after it
    std::size_t insert_at_ = 0;
    std::vector<Frame> frames_;
    double now_ = 0;
    double hold_until_ = 0;
    double idle_ms_ = 0;
    int presents_ = 0;
};

// Row `row` (1-based) of the live page as UTF-8, and a cell's attribute.
std::string screen_text(int row);
std::string screen_text(int col, int row, int width);
std::uint8_t screen_attr(int col, int row);

}  // namespace host
