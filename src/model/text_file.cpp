#include "model/text_file.h"

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace model {

bool readTextFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot open " + path;
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = path + " is not a regular file";
        return false;
    }
    gzFile f = gzopen(path.c_str(), "rb");
    if (!f) {
        error = "cannot open " + path;
        return false;
    }
    text.clear();
    std::vector<char> chunk(1 << 16);
    int got;
    while ((got = gzread(f, chunk.data(), static_cast<unsigned>(chunk.size()))) > 0)
        text.append(chunk.data(), static_cast<std::size_t>(got));
    int state = Z_OK;
    gzerror(f, &state);
    // gzclose reports a stream that ended early (Z_BUF_ERROR) as well.
    const int closed = gzclose(f);
    if (got < 0 || state != Z_OK || closed != Z_OK) {
        error = "cannot read " + path + ": the compressed data is truncated or damaged";
        return false;
    }
    return true;
}

std::string escapeForMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace model
