// A folder tree in a temporary directory, removed again at the end of the test.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct TempTree {
    std::filesystem::path root;
    TempTree() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tabulon-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
    }
    ~TempTree() {
        std::error_code ec;
        std::filesystem::permissions(root, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(root, ec);
    }
    // Makes a file (and its folders) holding `text`; a name ending in "/" makes a folder.
    void add(const std::string& relative, const std::string& text = "x") const {
        std::filesystem::path p = root / relative;
        if (relative.back() == '/') {
            std::filesystem::create_directories(p);
            return;
        }
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string read(const std::string& relative) const {
        std::ifstream in(root / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};
