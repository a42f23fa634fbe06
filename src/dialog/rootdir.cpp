// Is the current directory a subdirectory (has it a ".." entry)?
#include <cstring>

#include "dialog/dirlist.h"
#include "host/dos_find.h"

namespace dialog {

int RootDir() {
    host::dos::ffblk f;
    for (int r = host::dos::findfirst("*", &f, 0x37); r == 0; r = host::dos::findnext(&f))
        if (std::strcmp(f.ff_name, "..") == 0) return 2;
    return 0;
}

}  // namespace dialog
