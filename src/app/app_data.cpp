#include "app/app_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "host/dos_files.h"

std::string DATFile;
const char* ViewFile = "README.COM";

namespace {

bool is_file(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string own_directory() {
    char buf[4096];
    ssize_t len = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (len <= 0) return {};
    std::string path(buf, std::size_t(len));
    return path.substr(0, path.rfind('/'));
}

}  // namespace

std::string FindHelpFile() {
    if (std::string here = host::dos::resolve_for_open(kHelpFileName);
        !here.empty() && is_file(here))
        return kHelpFileName;
    std::vector<std::string> places{own_directory(), TABULON_DATA_DIR};
    for (const auto& dir : places) {
        if (dir.empty()) continue;
        std::string path = dir + "/" + kHelpFileName;
        if (is_file(path)) return path;
    }
    return kHelpFileName;
}
