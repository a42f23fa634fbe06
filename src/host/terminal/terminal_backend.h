// The machine's backend on a real terminal, through ncursesw: the page drawn as CP866 glyphs
// in the PC colours, the cursor's place and shape followed, key presses read from the terminal
// without blocking and decoded into scan codes, idle waits asleep in poll(2).
//
// One backend at a time. `open` takes the terminal (full screen, keys raw but Ctrl+C still
// SIGINT, standard output held); `close` (or the destructor) gives it back, as do exit() and
// deadly signals through the exit paths.
#pragma once

#include <termios.h>

#include <array>
#include <memory>
#include <string>

#include "host/backend.h"
#include "host/input_decoder.h"
#include "host/terminal/colours.h"
#include "host/terminal/page_layout.h"

namespace host::terminal {

// The number of rows to run with on a terminal of `height` lines: the largest of 50, 43 and 25
// that fits, or 0 when not even 25 do.
int rows_for_terminal(int height);

// Lines and columns of the terminal on `fd`; false when it has no size.
bool terminal_size(int fd, int& height, int& width);

struct TerminalOptions {
    // The page row (0-based) that may be left out on a terminal one line short of 25 rows.
    int spare_row = -1;
    // A terminal too small at the start shows a message until it is large enough (Esc gives
    // up) instead of failing at once.
    bool wait_for_size = false;
};

class TerminalBackend : public Backend {
  public:
    // Takes the terminal; on failure returns null and says why in `error`.
    static std::unique_ptr<TerminalBackend> open(std::string& error,
                                                 const TerminalOptions& options = {});
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    // Gives the terminal back and writes the held output; later calls do nothing.
    void close();

    // The rows to boot with: the most the terminal holds when it was opened (25 on 24 lines
    // with a spare row).
    int rows() const { return start_rows_; }
    ColourMode colour_mode() const { return colour_mode_; }

    // Backend.
    double now_ms() override;
    void pump_input() override;
    void wait_until(double deadline_ms) override;
    void present(const Cell* page, int rows, const BiosState& bios) override;
    void on_rows_changed(int rows) override;
    void suspend() override;
    void resume() override;

  private:
    TerminalBackend() = default;
    bool start(std::string& error);
    bool wait_for_size(std::string& error);
    std::string too_small_text() const;
    void set_up_colours();
    void set_up_modes();
    std::string restore_bytes() const;
    void arm();
    void handle_wake_requests();
    void read_keys();
    void redraw_all() { full_redraw_ = true; }
    void show_too_small(int rows);
    void draw_cell(int row, int col, Cell cell, bool blink_switch);
    void show_cursor(const BiosState& bios, int rows, const PageLayout& layout);
    void set_cursor_style(int visibility, bool block);

    int in_fd_ = -1;          // the terminal, non-blocking, for key presses
    int out_fd_ = -1;         // the terminal, for ncurses' output
    void* screen_ = nullptr;  // ncurses SCREEN
    void* out_file_ = nullptr;
    void* in_file_ = nullptr;
    termios original_{};
    termios program_mode_{};
    bool open_ = false;
    bool suspended_ = false;

    TerminalOptions options_;
    int start_rows_ = 25;
    int lines_ = 0, columns_ = 0;
    bool too_small_shown_ = false;

    ColourMode colour_mode_ = ColourMode::Mono;
    bool palette_changed_ = false;
    std::array<wchar_t, 256> glyphs_{};
    std::string cursor_style_;  // DECSCUSR-like "set cursor style" capability, if any
    std::string cursor_style_reset_;

    // What the terminal shows now, so that only changed cells are drawn.
    std::array<Cell, kColumns * kMaxRows> shown_{};
    int shown_rows_ = 0;
    PageLayout shown_layout_;
    bool shown_blink_ = true;
    bool full_redraw_ = true;
    int cursor_visibility_ = -1;
    bool cursor_block_ = false;
    int cursor_row_ = -1, cursor_col_ = -1;

    InputDecoder decoder_;
    double last_byte_ms_ = 0;
};

}  // namespace host::terminal
