#include "host/child_program.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// A temporary directory holding one shell script, put first on PATH.
struct ScriptDir : ::testing::Test {
    std::string dir;
    std::string old_path;
    ScriptDir() {
        char tmpl[] = "/tmp/tabulon-child-XXXXXX";
        dir = ::mkdtemp(tmpl);
        old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
        ::setenv("PATH", (dir + ":" + old_path).c_str(), 1);
    }
    ~ScriptDir() override {
        ::setenv("PATH", old_path.c_str(), 1);
        std::system(("rm -rf " + dir).c_str());
    }
    void script(const std::string& name, const std::string& body, mode_t mode = 0755) {
        std::string path = dir + "/" + name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        ::chmod(path.c_str(), mode);
    }
};

TEST_F(ScriptDir, FoundAlongPathIgnoringCaseAndGivenItsArgument) {
    script("README.COM", "[ \"$1\" = \"DATA.DAT\" ] && exit 7; exit 1");
    EXPECT_EQ(host::run_program("readme.com", {"DATA.DAT"}), 7);
    EXPECT_EQ(host::run_program("README.COM", {"OTHER"}), 1);
}

TEST_F(ScriptDir, MissingOrNotExecutableIsNotStarted) {
    EXPECT_EQ(host::run_program("NO-SUCH.COM", {}), -1);
    script("PLAIN.TXT", "exit 0", 0644);
    EXPECT_EQ(host::run_program("PLAIN.TXT", {}), -1);
    EXPECT_EQ(host::find_program(""), "");
}

}  // namespace

namespace {
TEST_F(ScriptDir, CtrlCInTheChildDoesNotEndTheProgram) {
    // The child interrupts the program (as Ctrl+C would reach it too) and exits 3.
    script("INT.COM", "kill -INT $PPID; exit 3");
    EXPECT_EQ(host::run_program("INT.COM", {}), 3);
    // Still here: the signal was ignored while the child ran, and the old action is back.
    struct sigaction now {};
    ::sigaction(SIGINT, nullptr, &now);
    EXPECT_NE(now.sa_handler, SIG_IGN);
}
}  // namespace
