// The dialog layer: its windows, message box, menu engine, directory listing and the file
// selection dialog.
#pragma once

#include "dialog/cursor_state.h"
#include "dialog/dir_list.h"
#include "dialog/disk_error_box.h"
#include "dialog/file_dialog.h"
#include "dialog/menu.h"
#include "dialog/message_box.h"
#include "dialog/reset.h"
#include "dialog/window.h"
