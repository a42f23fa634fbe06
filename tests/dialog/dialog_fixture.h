// A headless machine with a fixture folder tree mounted as drive D: and made current, the
// dialog layer's state fresh; everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "dialog/dialog.h"
#include "host/console.h"
#include "host/dos_drives.h"
#include "host/dos_names.h"
#include "host/dos_path.h"
#include "host/hard_error.h"
#include "host/headless.h"
#include "support/show.h"
#include "support/temp_tree.h"

namespace keys {
inline constexpr std::uint8_t Enter = 0x1C, Esc = 0x01, Up = 0x48, Down = 0x50, Left = 0x4B,
                              Right = 0x4D, Home = 0x47, End = 0x4F, PgUp = 0x49, PgDn = 0x51,
                              F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F;
}

struct DialogTest : ::testing::Test {
    host::HeadlessBackend hb;
    TempTree tree;
    char saved_cwd[4096];
    DialogTest() {
        if (!::getcwd(saved_cwd, sizeof saved_cwd)) saved_cwd[0] = 0;
        host::dos::reset_drives("D=" + tree.root.string(), tree.root.string());
        dialog::disk_error = 0;
        dialog::reset_cursor_state();
        dialog::Menu_Count = 0;
        hb.idle_limit_ms = 60 * 1000.0;
    }
    ~DialogTest() override {
        EXPECT_TRUE(hb.script_done()) << "keys or checks of the script were never reached";
        host::harderr(nullptr);
        dialog::disk_error = 0;
        if (saved_cwd[0] && ::chdir(saved_cwd) != 0) ADD_FAILURE() << "cannot restore cwd";
        host::dos::reset_drives("", "/");
    }
    // Key presses for the script.
    DialogTest& press(std::uint8_t scan, std::uint8_t ascii = 0) {
        hb.key(scan, ascii);
        return *this;
    }
    DialogTest& enter() { return press(keys::Enter, 13); }
    DialogTest& esc() { return press(keys::Esc, 27); }
    // Screen text as UTF-8.
    static std::string text(int col, int row, int width) {
        return host::screen_text(col, row, width);
    }
    // The names of a list, as stored.
    static std::vector<std::string> names(const dialog::MenuRec* list) {
        std::vector<std::string> out;
        for (int i = 0; i < list->count; ++i) out.push_back(show(list->items[i].text));
        return out;
    }
};
