#include "host/terminal/terminal_backend.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "host/cp866.h"
#include "host/keyboard.h"
#include "host/machine.h"
#include "host/mode_change.h"
#include "host/scan_codes.h"
#include "host/terminal/exit_paths.h"
#include "host/terminal/held_output.h"

namespace host::terminal {

namespace {

TerminalBackend* active = nullptr;

// The smallest page: the 25-row text mode.
constexpr int kMinRows = 25;

// exit() while the screen is up: the normal shutdown.
void close_active_at_exit() {
    if (active) active->close();
}

std::string expanded;
int append_char(int c) {
    expanded += static_cast<char>(c);
    return c;
}

// A terminfo string capability with its padding worked out, or "" when the terminal has none.
std::string capability(const char* name) {
    char* s = tigetstr(const_cast<char*>(name));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
    expanded.clear();
    tputs(s, 1, append_char);
    return expanded;
}

void write_all(int fd, const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        ssize_t w = ::write(fd, s.data() + done, s.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        done += std::size_t(w);
    }
}

// Box drawing and Cyrillic need a UTF-8 character type; the terminal is assumed to speak
// UTF-8. Only LC_CTYPE changes: the program's numbers are printed with a decimal point
// whatever the user's locale says.
void use_utf8_locale() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") == 0) return;
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

// Terminals known to take the "set cursor style" sequence (CSI n SP q) though their terminfo
// entry may not say so.
bool takes_cursor_style(const char* term) {
    static const char* const kFamilies[] = {"xterm",   "tmux",      "screen", "rxvt",    "vte",
                                            "foot",    "alacritty", "kitty",  "wezterm", "st-",
                                            "konsole", "gnome",     "iterm"};
    if (!term) return false;
    for (const char* f : kFamilies)
        if (std::strncmp(term, f, std::strlen(f)) == 0) return true;
    return false;
}

}  // namespace

int rows_for_terminal(int height) {
    for (int rows : {50, 43, 25})
        if (height >= rows) return rows;
    return 0;
}

bool terminal_size(int fd, int& h, int& w) {
    winsize ws{};
    if (::ioctl(fd, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    h = ws.ws_row;
    w = ws.ws_col;
    return true;
}

std::unique_ptr<TerminalBackend> TerminalBackend::open(std::string& error,
                                                       const TerminalOptions& options) {
    if (active) {
        error = "the terminal is already in use";
        return nullptr;
    }
    std::unique_ptr<TerminalBackend> b(new TerminalBackend);
    b->options_ = options;
    if (!b->start(error)) return nullptr;
    return b;
}

bool TerminalBackend::start(std::string& error) {
    use_utf8_locale();
    in_fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    out_fd_ = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (in_fd_ < 0 || out_fd_ < 0) {
        error = std::string("no terminal to run in (/dev/tty: ") + std::strerror(errno) + ")";
        return false;
    }
    int h = 0, w = 0;
    if (!terminal_size(out_fd_, h, w)) {
        error = "the terminal does not tell its size";
        return false;
    }
    lines_ = h;
    columns_ = w;
    const bool fits = layout_page(h, w, kMinRows, options_.spare_row).fits;
    if (!fits && !options_.wait_for_size) {
        error = too_small_text();
        return false;
    }
    const char* term = std::getenv("TERM");
    if (!term || !*term) {
        error = "TERM is not set";
        return false;
    }
    ::tcgetattr(out_fd_, &original_);

    // The exit paths and the resize signal are in place before ncurses looks for them.
    (void)wake_fd();
    use_tioctl(TRUE);  // the size the terminal reports wins over LINES and COLUMNS
    out_file_ = ::fdopen(::fcntl(out_fd_, F_DUPFD_CLOEXEC, 3), "w");
    in_file_ = ::fdopen(::fcntl(out_fd_, F_DUPFD_CLOEXEC, 3), "r");
    if (!out_file_ || !in_file_) {
        error = "cannot open the terminal";
        return false;
    }
    SCREEN* screen = newterm(nullptr, static_cast<FILE*>(out_file_), static_cast<FILE*>(in_file_));
    if (!screen) {
        error = std::string("the terminal type \"") + term + "\" is not known";
        return false;
    }
    screen_ = screen;
    set_term(screen);
    open_ = true;
    active = this;
    if (capability("cup").empty()) {
        error = std::string("the terminal type \"") + term +
                "\" cannot place the cursor; a full-screen terminal is needed (TERM such as "
                "xterm-256color)";
        return false;
    }

    set_up_modes();
    set_up_colours();
    for (int b = 0; b < 256; ++b) {
        wchar_t g = static_cast<wchar_t>(cp866::glyph(static_cast<std::uint8_t>(b)));
        glyphs_[std::size_t(b)] = ::wcwidth(g) == 1 ? g : (b == 0 ? L' ' : L'?');
    }
    if (!fits && !wait_for_size(error)) return false;
    start_rows_ = std::max(rows_for_terminal(lines_), kMinRows);
    cursor_style_ = capability("Ss");
    cursor_style_reset_ = capability("Se");
    if (cursor_style_.empty() && takes_cursor_style(term)) {
        cursor_style_ = "\033[%p1%d q";
        cursor_style_reset_ = "\033[0 q";
    }
    arm();
    held::hold();
    redraw_all();
    return true;
}

std::string TerminalBackend::too_small_text() const {
    char text[160];
    std::snprintf(text, sizeof text, "the terminal is %dx%d, at least %dx%d is needed", columns_,
                  lines_, kColumns, lines_needed(kMinRows, options_.spare_row));
    return text;
}

// Before the program starts: the message until the terminal is large enough. Esc gives up;
// Ctrl+C ends the process through the exit paths.
bool TerminalBackend::wait_for_size(std::string& error) {
    arm();
    bool give_up = false;
    auto post = [&give_up](const KeyPress& k) { give_up = give_up || k.scan == keys::kEsc; };
    while (!layout_page(lines_, columns_, kMinRows, options_.spare_row).fits) {
        show_too_small(kMinRows);
        pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
        int ms = decoder_.pending() ? int(InputDecoder::kEscapeTimeoutMs) : -1;
        int ready = ::poll(fds, fds[1].fd >= 0 ? 2 : 1, ms);
        handle_wake_requests();
        unsigned char buf[64];
        ssize_t got = ::read(in_fd_, buf, sizeof buf);
        for (ssize_t i = 0; i < got; ++i) decoder_.feed(buf[i], post);
        if (ready == 0 && decoder_.pending()) decoder_.flush(post);
        if (got == 0) give_up = true;  // the terminal is gone
        if (give_up) {
            error = too_small_text();
            return false;
        }
    }
    decoder_ = InputDecoder{};
    return true;
}

void TerminalBackend::set_up_modes() {
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // Keys arrive as bytes, except Ctrl+C, which stays SIGINT so the program can always be
    // ended; Ctrl+\ and Ctrl+Z (quit and suspend) reach the program as keys.
    termios t{};
    ::tcgetattr(out_fd_, &t);
    t.c_lflag |= ISIG;
    t.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | ICRNL | INLCR | IGNCR);
    t.c_cc[VQUIT] = _POSIX_VDISABLE;
    t.c_cc[VSUSP] = _POSIX_VDISABLE;
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    ::tcsetattr(out_fd_, TCSANOW, &t);
    program_mode_ = t;
    def_prog_mode();
}

void TerminalBackend::set_up_colours() {
    if (!has_colors() || start_color() != OK) {
        colour_mode_ = ColourMode::Mono;
        return;
    }
    colour_mode_ = choose_colour_mode(COLORS, COLOR_PAIRS, can_change_color());
    if (colour_mode_ == ColourMode::Exact) {
        for (int pc = 0; pc < 16; ++pc) {
            std::uint32_t rgb = vga_rgb(pc);
            auto level = [](std::uint32_t v) { return short((v & 0xFF) * 1000 / 255); };
            init_color(short(terminal_colour(colour_mode_, pc)), level(rgb >> 16), level(rgb >> 8),
                       level(rgb));
        }
        palette_changed_ = true;
    }
    if (colour_mode_ == ColourMode::Mono) return;
    const int n = colours_per_pair(colour_mode_);
    // Pair fg * n + bg; pair 0 cannot be redefined, so it is made black on black.
    assume_default_colors(terminal_colour(colour_mode_, 0), terminal_colour(colour_mode_, 0));
    for (int fg = 0; fg < n; ++fg)
        for (int bg = 0; bg < n; ++bg)
            if (fg * n + bg != 0)
                init_pair(short(fg * n + bg), short(terminal_colour(colour_mode_, fg)),
                          short(terminal_colour(colour_mode_, bg)));
}

std::string TerminalBackend::restore_bytes() const {
    std::string s = capability("sgr0") + capability("op");
    // ncurses may have narrowed the scrolling region; the shell needs the whole screen.
    char* csr = tigetstr(const_cast<char*>("csr"));
    if (csr && csr != reinterpret_cast<char*>(-1)) {
        if (char* full = tiparm(csr, 0, lines_ - 1)) s += full;
    }
    if (palette_changed_) s += capability("oc");
    s += cursor_style_reset_;
    s += capability("cnorm");
    s += capability("rmcup");
    return s;
}

void TerminalBackend::arm() {
    arm_exit_paths(out_fd_, original_, restore_bytes(), close_active_at_exit);
}

TerminalBackend::~TerminalBackend() {
    close();
    if (screen_) delscreen(static_cast<SCREEN*>(screen_));
    if (out_file_) std::fclose(static_cast<FILE*>(out_file_));
    if (in_file_) std::fclose(static_cast<FILE*>(in_file_));
    if (in_fd_ >= 0) ::close(in_fd_);
    if (out_fd_ >= 0) ::close(out_fd_);
}

void TerminalBackend::close() {
    if (!open_) return;
    open_ = false;
    if (host::backend() == this) host::shutdown();
    disarm_exit_paths();
    if (!suspended_) {
        write_all(out_fd_, cursor_style_reset_);
        endwin();
    }
    ::tcsetattr(out_fd_, TCSADRAIN, &original_);
    std::fflush(nullptr);
    held::release();
    if (active == this) active = nullptr;
}

double TerminalBackend::now_ms() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

void TerminalBackend::handle_wake_requests() {
    bool resized = take_resize_request();
    if (take_continue_request()) {
        // Back from a stop: the signal path left full-screen mode behind ncurses' back.
        endwin();
        ::tcsetattr(out_fd_, TCSANOW, &program_mode_);
        reset_prog_mode();
        arm();
        resized = true;
        cursor_visibility_ = -1;
    }
    if (!resized) return;
    int h = 0, w = 0;
    if (terminal_size(out_fd_, h, w)) {
        lines_ = h;
        columns_ = w;
        resizeterm(h, w);
    }
    clearok(curscr, TRUE);
    redraw_all();
    too_small_shown_ = false;  // a message that is up names the new size
    arm();                     // the scrolling region to give back follows the size
}

void TerminalBackend::read_keys() {
    auto post = [](const KeyPress& k) { post_key(k); };
    unsigned char buf[512];
    for (;;) {
        ssize_t got = ::read(in_fd_, buf, sizeof buf);
        if (got > 0) {
            for (ssize_t i = 0; i < got; ++i) decoder_.feed(buf[i], post);
            last_byte_ms_ = now_ms();
            continue;
        }
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // End of input or an error: the terminal is gone, as after a hang-up (and when the
        // hang-up signal is ignored, the program ends all the same).
        ::raise(SIGHUP);
        std::exit(1);
    }
    if (decoder_.pending() && now_ms() - last_byte_ms_ >= InputDecoder::kEscapeTimeoutMs)
        decoder_.flush(post);
}

void TerminalBackend::pump_input() {
    if (!open_ || suspended_) return;
    handle_wake_requests();
    read_keys();
}

void TerminalBackend::wait_until(double deadline_ms) {
    double now = now_ms();
    double until = deadline_ms;
    bool on_terminal = open_ && !suspended_;
    if (on_terminal && decoder_.pending())
        until = std::min(until, last_byte_ms_ + InputDecoder::kEscapeTimeoutMs);
    if (until <= now) return;
    int ms = static_cast<int>(std::ceil(until - now));
    if (!on_terminal) {
        ::poll(nullptr, 0, ms);
        return;
    }
    pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd(), POLLIN, 0}};
    ::poll(fds, fds[1].fd >= 0 ? 2 : 1, ms);
}

void TerminalBackend::show_too_small(int rows) {
    if (too_small_shown_) return;
    too_small_shown_ = true;
    int pair = colour_mode_ == ColourMode::Mono ? 0 : 7 * colours_per_pair(colour_mode_);
    wattrset(stdscr, COLOR_PAIR(pair));
    werase(stdscr);
    char text[3][96];
    std::snprintf(text[0], sizeof text[0], "The terminal is %dx%d.", columns_, lines_);
    std::snprintf(text[1], sizeof text[1], "This program needs at least %dx%d.", kColumns,
                  lines_needed(rows, options_.spare_row));
    std::snprintf(text[2], sizeof text[2], "Make the window larger to go on.");
    for (int i = 0; i < 3 && i < lines_; ++i) mvwaddnstr(stdscr, i, 0, text[i], columns_);
    curs_set(0);
    cursor_visibility_ = -1;
    wrefresh(stdscr);
}

void TerminalBackend::draw_cell(int row, int col, Cell cell, bool blink_switch) {
    CellLook look = look_of(cell.attr, blink_switch, colour_mode_);
    attr_t a = A_NORMAL;
    if (look.bold) a |= A_BOLD;
    if (look.blink) a |= A_BLINK;
    if (look.reverse) a |= A_REVERSE;
    short pair = 0;
    if (colour_mode_ != ColourMode::Mono)
        pair = short(look.fg * colours_per_pair(colour_mode_) + look.bg);
    wchar_t text[2] = {glyphs_[cell.ch], 0};
    cchar_t cc;
    setcchar(&cc, text, a, pair, nullptr);
    mvwadd_wch(stdscr, row, col, &cc);
}

void TerminalBackend::set_cursor_style(int visibility, bool block) {
    if (visibility == 0 || cursor_style_.empty()) {
        curs_set(visibility == 0 ? 0 : block ? 2 : 1);
        return;
    }
    curs_set(1);
    // Blinking block or blinking underline, as the PC's cursor.
    char* s = tiparm(cursor_style_.c_str(), block ? 1 : 3);
    if (s) {
        wrefresh(stdscr);
        write_all(out_fd_, s);
    }
}

void TerminalBackend::show_cursor(const BiosState& bios, int rows, const PageLayout& layout) {
    int start = bios.cursor_shape >> 8, end = bios.cursor_shape & 0x1F;
    bool hidden = (start & 0x20) || bios.cursor_row >= rows || bios.cursor_col >= kColumns ||
                  layout.line_of(bios.cursor_row) < 0;
    bool block = end - (start & 0x1F) > 2;
    int visibility = hidden ? 0 : 1;
    if (visibility != cursor_visibility_ || (visibility && block != cursor_block_)) {
        cursor_visibility_ = visibility;
        cursor_block_ = block;
        set_cursor_style(visibility, block);
    }
    cursor_row_ = bios.cursor_row;
    cursor_col_ = bios.cursor_col;
}

void TerminalBackend::present(const Cell* page, int rows, const BiosState& bios) {
    if (!open_ || suspended_) return;
    handle_wake_requests();
    const PageLayout layout = layout_page(lines_, columns_, rows, options_.spare_row);
    if (!layout.fits) {
        // A smaller mode may still fit: the program may take it (host/mode_change.h); until
        // it does, or when it does not, the message.
        const int fitting = std::max(rows_for_terminal(lines_), kMinRows);
        if (fitting < rows && layout_page(lines_, columns_, fitting, options_.spare_row).fits)
            request_mode_change(fitting);
        show_too_small(rows);
        return;
    }
    request_mode_change(0);
    if (too_small_shown_) {
        too_small_shown_ = false;
        clearok(curscr, TRUE);
        redraw_all();
    }
    bool all = full_redraw_ || rows != shown_rows_ || bios.blink != shown_blink_ ||
               !(layout == shown_layout_);
    if (all) {
        wattrset(stdscr, A_NORMAL);
        werase(stdscr);
    }
    bool changed = all;
    for (int i = 0; i < rows * kColumns; ++i) {
        Cell c = page[i];
        Cell& s = shown_[std::size_t(i)];
        if (!all && c.ch == s.ch && c.attr == s.attr) continue;
        s = c;
        changed = true;
        int line = layout.line_of(i / kColumns);
        if (line >= 0) draw_cell(line, layout.left + i % kColumns, c, bios.blink);
    }
    full_redraw_ = false;
    shown_rows_ = rows;
    shown_layout_ = layout;
    shown_blink_ = bios.blink;
    int old_row = cursor_row_, old_col = cursor_col_, old_vis = cursor_visibility_;
    bool old_block = cursor_block_;
    show_cursor(bios, rows, layout);
    changed = changed || old_row != cursor_row_ || old_col != cursor_col_ ||
              old_vis != cursor_visibility_ || old_block != cursor_block_;
    if (!changed) return;
    if (cursor_visibility_)
        wmove(stdscr, layout.line_of(cursor_row_), layout.left + cursor_col_);
    else
        wmove(stdscr, 0, 0);
    wrefresh(stdscr);
}

void TerminalBackend::on_rows_changed(int) {
    redraw_all();
}

void TerminalBackend::suspend() {
    if (!open_ || suspended_) return;
    suspended_ = true;
    std::fflush(nullptr);
    disarm_exit_paths();
    write_all(out_fd_, cursor_style_reset_);
    endwin();
    ::tcsetattr(out_fd_, TCSADRAIN, &original_);
    held::pause();
}

void TerminalBackend::resume() {
    if (!open_ || !suspended_) return;
    suspended_ = false;
    std::fflush(nullptr);
    held::resume();
    ::tcsetattr(out_fd_, TCSANOW, &program_mode_);
    reset_prog_mode();
    arm();
    int h = 0, w = 0;
    if (terminal_size(out_fd_, h, w) && (h != lines_ || w != columns_)) {
        lines_ = h;
        columns_ = w;
        resizeterm(h, w);
    }
    cursor_visibility_ = -1;
    clearok(curscr, TRUE);
    redraw_all();
    decoder_ = InputDecoder{};
    wrefresh(stdscr);
}

}  // namespace host::terminal
