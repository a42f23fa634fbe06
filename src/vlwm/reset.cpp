#include "vlwm/reset.h"

#include <algorithm>

#include "vlwm/hintline.h"
#include "vlwm/message.h"
#include "vlwm/monitor.h"
#include "vlwm/screen.h"

namespace vlwm {

void reset() {
    ScreenPer = 0;
    std::copy(kDefaultHintColours, kDefaultHintColours + 4, BL_Color);
    language = 1;
    UserTimer = nullptr;
    ScrOff = {};
    DisplayTimeOff();
    reset_cursor_state();
}

}  // namespace vlwm
