// The dialog layer: its windows, message box, menu engine, directory listing and the file
// selection dialog.
#pragma once

#include "dialog/checkdsk.h"
#include "dialog/cursor.h"
#include "dialog/dirlist.h"
#include "dialog/menu.h"
#include "dialog/selfile.h"
#include "dialog/warning.h"
#include "dialog/window.h"
