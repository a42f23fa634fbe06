#include "dialog/reset.h"

#include "dialog/cursor_state.h"
#include "dialog/disk_error_box.h"
#include "dialog/menu.h"
#include "dialog/message_box.h"

namespace dialog {

void reset() {
    disk_error = 0;
    reset_cursor_state();
    Menu_Count = 0;
    ScreenOFFdelay = kScreenOffDefaultDelay;
    ScreenOFFstring[0] = '\0';
    ScreenOFFfunc = nullptr;
}

}  // namespace dialog
