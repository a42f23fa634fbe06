// The program's file choice through the file selection dialog.
#include "app/file_choice.h"

#include "host/dos_path.h"

std::int16_t SelFile(std::string& path, std::string& mask, dialog::FileCallback view,
                     dialog::FileCallback help) {
    using namespace dialog;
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
