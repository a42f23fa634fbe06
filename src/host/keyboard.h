// The keyboard of the machine: key presses become scan code set 1 bytes (make, break, E0h
// for grey keys, Shift/Ctrl/Alt synthesized around modified keys); each byte is handed to the
// keyboard vector only when the previous one has been taken, so no key is lost or doubled
// however fast keys arrive. The BIOS buffer holds 16 keys (character + scan code).
#pragma once

#include <cstdint>
#include <vector>

namespace host {

inline constexpr std::uint8_t kModShift = 1, kModCtrl = 2, kModAlt = 4;

// One key press as the terminal (or a test) reports it.
struct KeyPress {
    std::uint8_t scan = 0;   // make code, scan code set 1
    std::uint8_t ascii = 0;  // character the BIOS gives (CP866), 0 for none
    std::uint8_t mods = 0;   // kModShift | kModCtrl | kModAlt held around the key
    bool grey = false;       // sent with the E0h prefix (grey arrows, Home, End, ...)
};

// One byte for port 60h; the make byte of a key carries the BIOS key it produces.
struct ScanEvent {
    std::uint8_t byte = 0;
    bool has_key = false;
    std::uint16_t bios_key = 0;  // scan code in the high byte, character in the low byte
};

// The bytes a key press produces, with the BIOS key on the make byte.
std::vector<ScanEvent> scan_events_for(const KeyPress& key);

// Appends events to the machine's keyboard queue.
void post_scan_events(const std::vector<ScanEvent>& events);
void post_key(const KeyPress& key);
// A raw byte without a BIOS key (a test that sends exact scan codes).
void post_scan_byte(std::uint8_t byte, std::uint16_t bios_key = 0, bool has_key = false);

// Events not yet handed to the keyboard vector.
std::size_t keyboard_queue_size();

// Runs the keyboard vector once with the next queued byte; false when none is queued.
// Callers hand over a byte only when they have taken the previous one.
bool deliver_keyboard_byte();

// BIOS keyboard service (interrupt 16h).
bool bios_key_ready();
std::uint16_t bios_key_peek();
std::uint16_t bios_key_take();  // 0 when empty
void bios_key_flush();
// Puts a key into the BIOS buffer (the BIOS keyboard handler does this); false when full.
bool bios_key_store(std::uint16_t key);

}  // namespace host
