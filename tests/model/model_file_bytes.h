// Model files on disk for the readers' file tests: plain bytes, and text packed by zlib as
// gzip so that tests can cut or damage the compressed stream.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace model_files {

// Writes `bytes` to `name` in the test's temporary folder and returns the path.
inline std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// The bytes of `text` compressed as a gzip file. CTest runs every test in a process of its
// own, many at once, in one temporary folder: the scratch file is named by the process.
inline std::string Gzip(const std::string& text) {
    const std::string path = ::testing::TempDir() + "/packed-" + std::to_string(::getpid()) + ".gz";
    gzFile f = gzopen(path.c_str(), "wb");
    gzwrite(f, text.data(), static_cast<unsigned>(text.size()));
    gzclose(f);
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    std::remove(path.c_str());
    return bytes;
}

}  // namespace model_files
