// Shared by the solver tests: messages of the error channel collected instead of shown, the
// progress line switched off, a scratch folder, and problem files written from text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lp/gerror.h"
#include "lp/problem_data.h"
#include "lp/progress.h"
#include "lp/reset.h"

using namespace lp;

struct Messages {
    static std::vector<std::string>& list() {
        static std::vector<std::string> messages;
        return messages;
    }
    static void Collect(const char* text) { list().emplace_back(text); }
};

class LpTest : public ::testing::Test {
  protected:
    std::filesystem::path dir;

    LpTest() {
        lp::reset();
        SetGlobalErrorSink(Messages::Collect);
        Messages::list().clear();
        dir = std::filesystem::temp_directory_path() /
              ("tabulon-lp-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~LpTest() override {
        lp::reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    const std::vector<std::string>& messages() const { return Messages::list(); }

    // Writes `text` to a file in the scratch folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir / name;
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return p.string();
    }
    static std::string ReadFile(const std::string& path) {
        std::string text;
        FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) return text;
        char buf[65536];
        std::size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
        std::fclose(f);
        return text;
    }
};
