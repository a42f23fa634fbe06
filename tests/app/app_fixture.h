// The program on the headless backend, in a fresh working directory that holds the help file
// and the example problems; drives are read again from that directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/app_data.h"
#include "app/lp_sinks.h"
#include "app/program.h"
#include "dialog/reset.h"
#include "host/dos_drives.h"
#include "host/headless.h"
#include "host/reset.h"
#include "lp/gerror.h"
#include "lp/progress.h"
#include "lp/reset.h"
#include "support/show.h"
#include "vlwm/reset.h"
#include "vlwm/vlwm.h"

using namespace lp;
using namespace vlwm;

struct AppTest : ::testing::Test {
    std::string old_cwd;
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    std::string dir;
    host::HeadlessBackend hb;

    AppTest() {
        char buf[4096];
        old_cwd = ::getcwd(buf, sizeof buf) ? buf : "/";
        // An 8.3 name: a long one would be listed under an alias whose number depends on what
        // else /tmp holds, which changes while tests run side by side.
        char tmpl[] = "/tmp/tbXXXXXX";
        dir = ::mkdtemp(tmpl);
        copy(TABULON_TEST_HELP_FILE, "TABULON.HLP");
        for (const char* name : {"EXAMPLE.DAT", "BADFMT.DAT", "UNBOUND.DAT"})
            copy(std::string(TABULON_EXAMPLES_DIR) + "/" + name, name);
        EXPECT_EQ(::chdir(dir.c_str()), 0);
        host::dos::reset_drives();
        DATFile.clear();
        InstallLpSinks();
    }
    ~AppTest() override {
        lp::reset();
        dialog::reset();
        vlwm::reset();
        ::setenv("PATH", old_path.c_str(), 1);
        EXPECT_EQ(::chdir(old_cwd.c_str()), 0);
        host::reset();
        std::system(("rm -rf '" + dir + "'").c_str());
    }
    void copy(const std::string& from, const std::string& to) {
        std::system(("cp '" + from + "' '" + dir + "/" + to + "'").c_str());
    }

    // The program's main with `args` after its name; returns its exit status.
    static int run_program(std::vector<std::string> args) {
        std::vector<char*> argv;
        static char program[] = "tabulon";
        argv.push_back(program);
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return RunTabulon(static_cast<int>(argv.size() - 1), argv.data());
    }
    void run(std::vector<std::string> args = {}) {
        run_program(std::move(args));
        EXPECT_TRUE(hb.script_done()) << "the program ended before the script did";
    }

    // Screen rows as UTF-8 without trailing spaces.
    static std::string row(int r) { return rstrip(host::screen_text(r)); }
    static std::string cells(int col, int r, int width) { return host::screen_text(col, r, width); }
    // Whether any row of the screen holds `text`.
    static bool on_screen(const std::string& text) {
        for (int r = 1; r <= host::screen_rows(); ++r)
            if (host::screen_text(r).find(text) != std::string::npos) return true;
        return false;
    }
};

inline std::string trim(std::string s) {
    s = rstrip(s);
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    return s.substr(i);
}
