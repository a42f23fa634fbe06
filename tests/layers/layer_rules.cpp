#include "layer_rules.h"

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace layers {
namespace {

// What each unit may use besides itself. "curses" and "zlib" stand for the two libraries
// whose use the arrows confine.
const std::map<std::string, std::set<std::string>> kMayUse = {
    {"host", {}},
    {"host/terminal", {"host", "curses"}},
    {"vlwm", {"host"}},
    {"dialog", {"host", "vlwm"}},
    {"lp", {"host"}},
    {"model", {"zlib"}},
    {"app", {"host", "host/terminal", "vlwm", "dialog", "lp"}},
    {"tools/readme-com", {"host", "host/terminal", "vlwm"}},
    {"tools/tabulon-keys", {"host", "host/terminal", "vlwm"}},
    {"tools/tabulon-solve", {"host", "lp", "model"}},
    {"help", {"host"}},
};

// The unit behind a library name of the CMake files; "" for names the arrows do not bind.
std::string unit_of_library(const std::string& name) {
    static const std::map<std::string, std::string> kLibraries = {
        {"tabulon_host", "host"},
        {"tabulon_terminal", "host/terminal"},
        {"tabulon_vlwm", "vlwm"},
        {"tabulon_dialog", "dialog"},
        {"tabulon_lp", "lp"},
        {"tabulon_model", "model"},
        {"tabulon_app", "app"},
        {"tabulon_pfi", "tools/tabulon-solve"},
        {"${CURSES_LIBRARIES}", "curses"},
        {"ZLIB::ZLIB", "zlib"},
    };
    auto it = kLibraries.find(name);
    if (it != kLibraries.end()) return it->second;
    if (name.rfind("tabulon_", 0) == 0) return "?" + name;  // a library the rules do not know
    return "";
}

// The unit an include names: a file beside the includer counts where it lies, a path that
// starts with a layer's folder counts as that layer.
std::string unit_of_include(const fs::path& root, const fs::path& file, char delimiter,
                            const std::string& name) {
    if (delimiter == '<') {
        if (name == "curses.h" || name == "ncurses.h" || name == "term.h" ||
            name.rfind("ncursesw/", 0) == 0)
            return "curses";
        if (name == "zlib.h") return "zlib";
    }
    if (delimiter == '"') {
        std::error_code ec;
        const fs::path beside = fs::weakly_canonical(root / file.parent_path() / name, ec);
        if (!ec && fs::exists(beside)) {
            const fs::path rel = fs::relative(beside, fs::weakly_canonical(root), ec);
            if (!ec) return unit_of(rel);
        }
    }
    for (const char* layer : {"host", "vlwm", "dialog", "lp", "model", "app"}) {
        const std::string prefix = std::string(layer) + "/";
        if (name.rfind(prefix, 0) != 0) continue;
        if (prefix == "host/" && name.rfind("host/terminal/", 0) == 0) return "host/terminal";
        return layer;
    }
    return "";
}

bool allowed(const std::string& from, const std::string& to) {
    if (to.empty() || to == from) return true;
    auto it = kMayUse.find(from);
    return it != kMayUse.end() && it->second.count(to) > 0;
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void check_includes(const fs::path& root, const fs::path& rel, const std::string& unit,
                    std::vector<std::string>& out) {
    static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::istringstream lines(read(root / rel));
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch m;
        if (!std::regex_search(line, m, kInclude)) continue;
        const std::string name = m[2];
        const std::string to = unit_of_include(root, rel, m[1].str()[0], name);
        if (!allowed(unit, to))
            out.push_back(rel.generic_string() + ":" + std::to_string(number) + ": " + unit +
                          " may not use " + to + " (#include " + m[1].str() + name +
                          (m[1] == "<" ? ">" : "\"") + ")");
    }
}

void check_cmake(const fs::path& root, const fs::path& rel, const std::string& unit,
                 std::vector<std::string>& out) {
    std::string text = read(root / rel);
    text = std::regex_replace(text, std::regex("#[^\n]*"), "");
    static const std::regex kLink(R"(target_link_libraries\s*\(([^)]*)\))");
    static const std::regex kIncludeDirs(R"(target_include_directories\s*\(([^)]*)\))");
    for (std::sregex_iterator it(text.begin(), text.end(), kLink), end; it != end; ++it) {
        std::istringstream words((*it)[1].str());
        std::string target, word;
        words >> target;
        while (words >> word) {
            if (word == "PUBLIC" || word == "PRIVATE" || word == "INTERFACE") continue;
            const std::string to = unit_of_library(word);
            if (!allowed(unit, to))
                out.push_back(rel.generic_string() + ": " + unit + " may not use " + to + " (" +
                              target + " links " + word + ")");
        }
    }
    // src/ itself on the include path would let every layer reach every other.
    for (std::sregex_iterator it(text.begin(), text.end(), kIncludeDirs), end; it != end; ++it)
        if (std::regex_search((*it)[1].str(), std::regex(R"(SOURCE_DIR\}/src\b)")))
            out.push_back(rel.generic_string() + ": " + unit + " puts src/ on the include path (" +
                          (*it)[0].str() + ")");
}

}  // namespace

std::string unit_of(const fs::path& relative) {
    auto part = relative.begin();
    if (part == relative.end()) return "";
    const std::string top = part->string();
    if (top == "help") return "help";
    if (top != "src" || ++part == relative.end()) return "";
    const std::string folder = part->string();
    if (++part == relative.end()) return "";  // a file directly in src/
    const std::string sub = part->string();
    const bool deeper = std::next(part) != relative.end();
    if (folder == "host" && sub == "terminal" && deeper) return "host/terminal";
    if (folder == "tools") return deeper ? "tools/" + sub : "";
    return folder;
}

std::vector<std::string> targets_without_warnings(const fs::path& root) {
    static const std::regex kTarget(R"((add_executable|add_library)\s*\(\s*([^\s)]+)([^)]*)\))");
    std::vector<std::string> out;
    for (const char* top : {"src", "help", "tests", "bench"}) {
        if (!fs::exists(root / top)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file() && entry.path().filename() == "CMakeLists.txt")
                files.push_back(fs::relative(entry.path(), root));
        std::sort(files.begin(), files.end());
        for (const fs::path& rel : files) {
            const std::string text =
                std::regex_replace(read(root / rel), std::regex("#[^\n]*"), "");
            for (std::sregex_iterator it(text.begin(), text.end(), kTarget), end; it != end; ++it) {
                const std::string name = (*it)[2];
                const std::string rest = (*it)[3];
                if (rest.find("INTERFACE") != std::string::npos ||
                    rest.find("IMPORTED") != std::string::npos)
                    continue;
                if (text.find("tabulon_warnings(" + name + ")") == std::string::npos &&
                    text.find("tabulon_layer(" + name + " ") == std::string::npos)
                    out.push_back(rel.generic_string() + ": " + name +
                                  " is built without the project's warnings");
            }
        }
    }
    return out;
}

std::vector<std::string> violations(const fs::path& root) {
    std::vector<std::string> out;
    for (const char* top : {"src", "help"}) {
        if (!fs::exists(root / top)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root / top))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root));
        std::sort(files.begin(), files.end());
        for (const fs::path& rel : files) {
            const std::string unit = unit_of(rel);
            if (unit.empty()) continue;
            if (!kMayUse.count(unit)) {
                out.push_back(rel.generic_string() + ": " + unit +
                              " is a folder the arrows do not know");
                continue;
            }
            const std::string ext = rel.extension().string();
            if (ext == ".h" || ext == ".cpp")
                check_includes(root, rel, unit, out);
            else if (rel.filename() == "CMakeLists.txt")
                check_cmake(root, rel, unit, out);
        }
    }
    return out;
}

}  // namespace layers
