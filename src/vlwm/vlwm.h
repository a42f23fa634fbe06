// The window library: screen cells, the timer and keyboard monitor, windows, bar menu,
// viewer, key-hint line, colour cycling, context help, message boxes.
#pragma once

#include "vlwm/monitor.h"
#include "vlwm/screen.h"
#if __has_include("vlwm/window.h")
#include "vlwm/window.h"
#endif
#if __has_include("vlwm/message.h")
#include "vlwm/message.h"
#endif
#if __has_include("vlwm/hintline.h")
#include "vlwm/hintline.h"
#endif
#if __has_include("vlwm/viewer.h")
#include "vlwm/viewer.h"
#endif
#if __has_include("vlwm/colorgo.h")
#include "vlwm/colorgo.h"
#endif
#if __has_include("vlwm/menu.h")
#include "vlwm/menu.h"
#endif
#if __has_include("vlwm/help.h")
#include "vlwm/help.h"
#endif
