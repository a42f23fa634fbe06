// Changing drive and directory in one step.
#include <string>

#include "dialog/dirlist.h"
#include "host/dos_drives.h"
#include "host/dos_path.h"

namespace dialog {

int ChangeCurrent(const char* path) {
    std::string rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        const auto letter = static_cast<unsigned char>(rest[0]);
        const int drive = letter > 0x60 ? letter - 'a' : letter - 'A';
        if (drive < 0) return 1;
        if (drive >= host::dos::setdisk(drive)) return 1;
        rest.erase(0, 2);
    }
    if (rest.empty()) return 0;  // only the drive was named
    if (rest.size() > 1 && (rest.back() == '\\' || rest.back() == '/')) rest.pop_back();
    return host::dos::chdir(rest) == 0 ? 0 : 1;
}

}  // namespace dialog
