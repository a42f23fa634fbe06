// tabulon-solve run as a program from a test: each test has its own scratch folder, and a
// run's standard output and error are caught in files there and read back whole, so that a
// test sees exactly the bytes a user would.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace solve_run {

struct Outcome {
    int status;  // the exit status, -1 when the program did not exit by itself
    std::string out, err;
};

// The whole file, or "" when there is none.
inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Where a run reads and writes, and shell words around it (limits set before it, a pipe
// reader started beside it, a wait after it).
struct Redirect {
    std::string input = "/dev/null";
    std::string stdout_to = "out.txt";
    std::string prefix = "";
    std::string suffix = "";
};

class ScratchFolderTest : public ::testing::Test {
  protected:
    // The folder's name carries the process and the test, so that tests run in parallel
    // never share one.
    explicit ScratchFolderTest(const std::string& prefix)
        : dir(std::filesystem::temp_directory_path() /
              (prefix + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::create_directories(dir);
    }
    ~ScratchFolderTest() override { std::filesystem::remove_all(dir); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }

    // Runs `tabulon-solve args` in the folder. A run that does not end in 60 s is killed,
    // so that a hang fails the test instead of stalling the suite.
    Outcome Solve(const std::string& args, const Redirect& how = {}) {
        std::string command = "cd '" + dir.string() + "' && " + how.prefix + " timeout 60 '" +
                              TABULON_SOLVE "' " + args + " >" + how.stdout_to + " 2>err.txt <'" +
                              how.input + "'" + how.suffix;
        int raw = std::system(command.c_str());
        return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadAll(dir / "out.txt"),
                       ReadAll(dir / "err.txt")};
    }

    std::filesystem::path dir;
};

}  // namespace solve_run
