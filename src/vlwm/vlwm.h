// The window library: screen cells, the timer and keyboard monitor, windows, bar menu,
// viewer, key-hint line, colour cycling, context help, message boxes.
#pragma once

#include "vlwm/help.h"
#include "vlwm/hintline.h"
#include "vlwm/menu.h"
#include "vlwm/message.h"
#include "vlwm/monitor.h"
#include "vlwm/reset.h"
#include "vlwm/screen.h"
#include "vlwm/section.h"
#include "vlwm/viewer.h"
#include "vlwm/window.h"
