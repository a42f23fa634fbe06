#include "host/headless.h"

#include "host/cp866.h"
#include "host/input_decoder.h"
#include "host/machine.h"

namespace host {

namespace {
std::string cells_text(const Cell* cells, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) cp866::append_utf8(out, cp866::glyph(cells[i].ch));
    return out;
}
}  // namespace

std::string HeadlessBackend::Frame::text(int row) const {
    return cells_text(&cells[std::size_t((row - 1) * kColumns)], kColumns);
}

std::uint8_t HeadlessBackend::Frame::attr(int col, int row) const {
    return cells[std::size_t((row - 1) * kColumns + col - 1)].attr;
}

HeadlessBackend::HeadlessBackend(int rows) {
    boot(*this, rows);
}

HeadlessBackend::~HeadlessBackend() {
    if (host::backend() == this) shutdown();
}

HeadlessBackend& HeadlessBackend::key(std::uint8_t scan, std::uint8_t ascii, std::uint8_t mods,
                                      bool grey) {
    return key(KeyPress{scan, ascii, mods, grey});
}

HeadlessBackend& HeadlessBackend::key(const KeyPress& press) {
    add({Step::Keys, scan_events_for(press), {}, 0});
    return *this;
}

HeadlessBackend& HeadlessBackend::scan_bytes(std::initializer_list<std::uint8_t> bytes) {
    Step s{Step::Keys, {}, {}, 0};
    for (auto b : bytes) s.events.push_back({b, false, 0});
    add(std::move(s));
    return *this;
}

HeadlessBackend& HeadlessBackend::type(std::string_view terminal_bytes) {
    InputDecoder decoder;
    Step s{Step::Keys, {}, {}, 0};
    auto emit = [&](const KeyPress& k) {
        auto ev = scan_events_for(k);
        s.events.insert(s.events.end(), ev.begin(), ev.end());
    };
    for (char c : terminal_bytes) decoder.feed(static_cast<unsigned char>(c), emit);
    decoder.flush(emit);
    add(std::move(s));
    return *this;
}

HeadlessBackend& HeadlessBackend::then(std::function<void()> action) {
    add({Step::Action, {}, std::move(action), 0});
    return *this;
}

HeadlessBackend& HeadlessBackend::pause(double ms) {
    add({Step::Pause, {}, {}, ms});
    return *this;
}

void HeadlessBackend::add(Step step) {
    if (inserting_) {
        script_.insert(script_.begin() + static_cast<std::ptrdiff_t>(insert_at_++),
                       std::move(step));
    } else {
        script_.push_back(std::move(step));
    }
}

void HeadlessBackend::pump_input() {
    while (!script_.empty() && now_ >= hold_until_) {
        Step& s = script_.front();
        if (s.kind == Step::Keys) {
            post_scan_events(s.events);
            script_.pop_front();
            idle_ms_ = 0;
            continue;
        }
        // Actions and pauses wait until every earlier key has been taken.
        if (keyboard_queue_size() != 0 || bios_key_ready()) return;
        if (s.kind == Step::Pause) {
            hold_until_ = now_ + s.ms;
            script_.pop_front();
        } else {
            auto action = std::move(s.action);
            script_.pop_front();
            // Steps the action adds come next, before the rest of the script.
            inserting_ = true;
            insert_at_ = 0;
            try {
                action();
            } catch (...) {
                inserting_ = false;
                throw;
            }
            inserting_ = false;
        }
        idle_ms_ = 0;
    }
}

void HeadlessBackend::wait_until(double deadline_ms) {
    if (deadline_ms <= now_) return;
    if (!script_.empty() && hold_until_ > now_ && hold_until_ < deadline_ms)
        deadline_ms = hold_until_;
    bool starving = script_.empty() && keyboard_queue_size() == 0;
    if (starving) {
        idle_ms_ += deadline_ms - now_;
        if (idle_ms_ > idle_limit_ms) {
            idle_ms_ = 0;
            throw ScriptExhausted();
        }
    }
    now_ = deadline_ms;
}

void HeadlessBackend::present(const Cell*, int, const BiosState&) {
    ++presents_;
}

void HeadlessBackend::on_delay(int ms) {
    int rows = screen_rows();
    const Cell* page = video_page();
    frames_.push_back({now_, ms, rows, std::vector<Cell>(page, page + kColumns * rows)});
}

std::string screen_text(int row) {
    return screen_text(1, row, kColumns);
}

std::string screen_text(int col, int row, int width) {
    return cells_text(video_page() + (row - 1) * kColumns + (col - 1), width);
}

std::uint8_t screen_attr(int col, int row) {
    return video_page()[(row - 1) * kColumns + (col - 1)].attr;
}

}  // namespace host
