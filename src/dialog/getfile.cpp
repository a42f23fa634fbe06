// The program's entry into the file selection dialog.
#include "dialog/selfile.h"
#include "host/dos_path.h"

namespace dialog {

std::int16_t SelFile(std::string& path, std::string& mask, FileCallback view, FileCallback help) {
    LocWindow(&wtf, 40, 12, 40, 20, 5);
    if (SelectFile(&wtf, 0x34, &wdf, 0x1E, path, mask, 1, help, 3, view, 0) == -1) return 0;
    const std::string current = host::dos::current_directory();
    if (current == path) {
        path = mask;
    } else {
        if (path.empty() || path.back() != '\\') path += '\\';
        path += mask;
    }
    return 1;
}

}  // namespace dialog
