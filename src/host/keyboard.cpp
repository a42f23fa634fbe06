#include "host/keyboard.h"

#include "host/interrupts.h"
#include "host/machine_state.h"
#include "host/scan_codes.h"

namespace host {

using detail::machine;

namespace {
// The scan code the BIOS stores for a function key held with Shift, Ctrl or Alt.
std::uint8_t bios_scan(const KeyPress& key) {
    std::uint8_t s = key.scan;
    bool f1_f10 = keys::is_f1_to_f10(s);
    bool f11_f12 = s == keys::kF11 || s == keys::kF12;
    if (key.mods & kModAlt) {
        if (f1_f10) return s + 0x2D;
        if (f11_f12) return s + 0x34;
        if (s >= 0x02 && s <= 0x0D) return s + 0x76;  // Alt+1 .. Alt+=
    } else if (key.mods & kModCtrl) {
        if (f1_f10) return s + 0x23;
        if (f11_f12) return s + 0x32;
    } else if (key.mods & kModShift) {
        if (f1_f10) return s + 0x19;
        if (f11_f12) return s + 0x30;
    }
    return s;
}

constexpr struct {
    std::uint8_t mod, make;
} kModifierKeys[] = {{kModShift, keys::kLeftShift}, {kModCtrl, keys::kCtrl}, {kModAlt, keys::kAlt}};
}  // namespace

std::vector<ScanEvent> scan_events_for(const KeyPress& key) {
    std::vector<ScanEvent> out;
    for (auto mk : kModifierKeys)
        if (key.mods & mk.mod) out.push_back({mk.make, false, 0});
    std::uint8_t ascii = (key.mods & kModAlt) ? 0 : key.ascii;
    std::uint16_t bios_key = static_cast<std::uint16_t>((bios_scan(key) << 8) | ascii);
    if (key.grey) out.push_back({keys::kPrefix, false, 0});
    out.push_back({key.scan, true, bios_key});
    if (key.grey) out.push_back({keys::kPrefix, false, 0});
    out.push_back({static_cast<std::uint8_t>(key.scan | keys::kBreak), false, 0});
    for (int i = 2; i >= 0; --i)
        if (key.mods & kModifierKeys[i].mod)
            out.push_back(
                {static_cast<std::uint8_t>(kModifierKeys[i].make | keys::kBreak), false, 0});
    return out;
}

void post_scan_events(const std::vector<ScanEvent>& events) {
    auto& q = machine().key_queue;
    q.insert(q.end(), events.begin(), events.end());
}

void post_key(const KeyPress& key) {
    post_scan_events(scan_events_for(key));
}

void post_scan_byte(std::uint8_t byte, std::uint16_t bios_key, bool has_key) {
    machine().key_queue.push_back({byte, has_key, bios_key});
}

std::size_t keyboard_queue_size() {
    return machine().key_queue.size();
}

bool deliver_keyboard_byte() {
    auto& m = machine();
    if (m.key_queue.empty() || !m.interrupts_on || m.in_interrupt) return false;
    m.port60 = m.key_queue.front();
    m.key_queue.pop_front();
    m.in_interrupt = true;
    if (m.keyboard_vector) m.keyboard_vector();
    m.in_interrupt = false;
    m.interrupts_on = true;
    deliver_due_ticks();  // ticks that came due while the handler ran
    return true;
}

bool bios_key_ready() {
    return machine().bios_count > 0;
}

std::uint16_t bios_key_peek() {
    auto& m = machine();
    return m.bios_count ? m.bios_buffer[m.bios_head] : 0;
}

std::uint16_t bios_key_take() {
    auto& m = machine();
    if (!m.bios_count) return 0;
    std::uint16_t k = m.bios_buffer[m.bios_head];
    m.bios_head = (m.bios_head + 1) % int(m.bios_buffer.size());
    --m.bios_count;
    return k;
}

void bios_key_flush() {
    auto& m = machine();
    m.bios_head = 0;
    m.bios_count = 0;
}

bool bios_key_store(std::uint16_t key) {
    auto& m = machine();
    int size = int(m.bios_buffer.size());
    if (m.bios_count == size) return false;
    m.bios_buffer[(m.bios_head + m.bios_count) % size] = key;
    ++m.bios_count;
    return true;
}

}  // namespace host
