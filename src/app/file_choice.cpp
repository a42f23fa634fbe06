// The program's file choice through the file selection dialog.
#include "app/file_choice.h"

#include <string>

#include "dialog/dir_list.h"
#include "host/dos_path.h"
#include "host/mode_change.h"

std::int16_t SelFile(std::string& path, std::string& mask, dialog::FileCallback view,
                     dialog::FileCallback help) {
    using namespace dialog;
    LocWindow(&wtf, 40, 12, 40, 20, 5);
    const std::string start = host::dos::current_directory();
    std::int16_t r = 0;
    try {
        r = SelectFile(&wtf, 0x34, &wdf, 0x1E, path, mask, 1, help, 3, view, 0);
    } catch (const host::ModeChange&) {
        // The screens start again in another mode: the dialog's windows are given up (the next
        // dialog opens them again) and its starting directory is current again.
        CloseWindow(&wdf);
        CloseWindow(&wtf);
        ChangeCurrent(start.c_str());
        throw;
    }
    if (r == -1) return 0;
    const std::string current = host::dos::current_directory();
    if (current == path) {
        path = mask;
    } else {
        if (path.empty() || path.back() != '\\') path += '\\';
        path += mask;
    }
    return 1;
}
