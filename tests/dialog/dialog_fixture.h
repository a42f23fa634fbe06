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
#include "host/reset.h"
#include "host/scan_codes.h"
#include "support/show.h"
#include "support/temp_tree.h"

namespace keys = host::keys;

struct DialogTest : ::testing::Test {
    host::HeadlessBackend hb;
    TempTree tree;
    char saved_cwd[4096];
    DialogTest() {
        if (!::getcwd(saved_cwd, sizeof saved_cwd)) saved_cwd[0] = 0;
        host::dos::reset_drives("D=" + tree.root.string(), tree.root.string());
        dialog::reset();
        hb.idle_limit_ms = 60 * 1000.0;
    }
    ~DialogTest() override {
        EXPECT_TRUE(hb.script_done()) << "keys or checks of the script were never reached";
        if (saved_cwd[0] && ::chdir(saved_cwd) != 0) ADD_FAILURE() << "cannot restore cwd";
        dialog::reset();
        host::reset();
    }
    // Key presses for the script.
    DialogTest& press(std::uint8_t scan, std::uint8_t ascii = 0) {
        hb.key(scan, ascii);
        return *this;
    }
    DialogTest& enter() { return press(keys::kEnter, 13); }
    DialogTest& esc() { return press(keys::kEsc, 27); }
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
