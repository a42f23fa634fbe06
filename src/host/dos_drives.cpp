#include "host/dos_drives.h"

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "host/dos_names.h"

namespace host::dos {
namespace {

struct Drive {
    std::string root;  // host folder, without a trailing "/" except for "/" itself
    std::vector<std::string> cwd;
};

struct Drives {
    std::array<Drive, kLetters> drive;
    int current = 2;
    bool ready = false;
};

Drives& raw() {
    static Drives d;
    return d;
}

Drives& drives() {
    if (!raw().ready) reset_drives();
    return raw();
}

// An absolute folder name: the host working directory follows the DOS one, so a relative
// mount would drift away.
std::string clean_root(std::string root) {
    if (!root.empty() && root[0] != '/') {
        std::error_code ec;
        auto absolute = std::filesystem::absolute(root, ec);
        if (!ec) root = absolute.lexically_normal().string();
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

std::vector<std::string> split_host(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream ss(path);
    std::string part;
    while (std::getline(ss, part, '/'))
        if (!part.empty() && part != ".") parts.push_back(part);
    return parts;
}

// Keeps the host working directory in step with the current drive's directory, so that
// relative host paths and child programs see the directory the user browsed to.
void follow_on_host() {
    Drives& d = raw();
    const Drive& cur = d.drive[d.current];
    if (cur.root.empty()) return;
    if (::chdir(host_join(d.current, cur.cwd).c_str()) != 0) {
        // The folder may have gone; the DOS state stays, the host one is left as it was.
    }
}

}  // namespace

void reset_drives() {
    const char* env = std::getenv("TABULON_DRIVES");
    char buf[4096];
    const char* cwd = ::getcwd(buf, sizeof buf);
    reset_drives(env ? env : "", cwd ? cwd : "/");
}

void reset_drives(const std::string& mounts, const std::string& host_cwd) {
    Drives& d = raw();
    d = Drives{};
    d.ready = true;
    d.drive[2].root = std::string(1, '/');
    std::stringstream ss(mounts);
    std::string item;
    while (std::getline(ss, item, ';')) {
        if (item.size() < 3 || item[1] != '=') continue;
        char letter = to_upper(item[0]);
        if (letter < 'A' || letter > 'Z') continue;
        d.drive[letter - 'A'].root = clean_root(item.substr(2));
    }
    // The current drive: the longest mount root that holds the working directory.
    std::size_t best = 0;
    for (int i = 0; i < kLetters; ++i) {
        const std::string& root = d.drive[i].root;
        if (root.empty()) continue;
        bool holds = root == "/" || host_cwd == root ||
                     (host_cwd.compare(0, root.size(), root) == 0 &&
                      host_cwd.size() > root.size() && host_cwd[root.size()] == '/');
        if (holds && root.size() >= best) {
            best = root.size();
            d.current = i;
        }
    }
    const std::string& root = d.drive[d.current].root;
    d.drive[d.current].cwd = split_host(root == "/" ? host_cwd : host_cwd.substr(root.size()));
}

void mount(char letter, const std::string& host_root) {
    int i = to_upper(letter) - 'A';
    if (i < 0 || i >= kLetters) return;
    Drive& dr = drives().drive[i];
    dr.root = host_root.empty() ? "" : clean_root(host_root);
    dr.cwd.clear();
}

bool mounted(int drive) {
    return drive >= 0 && drive < kLetters && !drives().drive[drive].root.empty();
}

const std::string& mount_root(int drive) {
    return drives().drive[drive].root;
}

int drive_count() {
    int count = 3;
    for (int i = 0; i < kLetters; ++i)
        if (!drives().drive[i].root.empty()) count = std::max(count, i + 1);
    return count;
}

int getdisk() {
    return drives().current;
}

int setdisk(int drive) {
    int count = drive_count();
    if (drive >= 0 && drive < count) {
        drives().current = drive;
        follow_on_host();
    }
    return count;
}

const std::vector<std::string>& current_parts(int drive) {
    return drives().drive[drive].cwd;
}

void set_current_parts(int drive, std::vector<std::string> parts) {
    drives().drive[drive].cwd = std::move(parts);
    if (drive == raw().current) follow_on_host();
}

std::string host_join(int drive, const std::vector<std::string>& parts) {
    std::string path = drives().drive[drive].root;
    for (const std::string& p : parts) {
        if (path.empty() || path.back() != '/') path += '/';
        path += p;
    }
    return path;
}

}  // namespace host::dos
