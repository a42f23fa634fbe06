#include "app/program.h"

#include "app/app_data.h"
#include "app/main_menu.h"
#include "app/solve_job.h"
#include "host/cp866.h"
#include "host/machine.h"
#include "host/mode_change.h"
#include "vlwm/vlwm.h"

using namespace vlwm;

namespace {

// Exactly 80 characters.
const char* const kTitleLine =
    "Zun                       ПРОГРАММА TABULON                            Версия 1 "_cp866;

// Start-up, one of the two roads, shutdown.
void RunScreens(int argc, char** argv) {
    StartMonitor();
    SetBackGround(16);
    cursor(host::cursor_shape::kHide);
    static const std::uint8_t HelpColor[3] = {0x30, 0x3E, 0};
    const std::string help_file = FindHelpFile();
    SetHelp(help_file.c_str(), "Главное меню"_cp866, HelpColor);
    HotKey hk(0, kF1, HelpHotKey);
    {
        VLWIN wmain(0x02);
        wmain.Locate(1, 1, T.screenwidth, static_cast<std::uint8_t>(T.screenheight - 1), 1);
        wmain.FillChar(0xB1);
        wmain.Border("\xB1\xB1\xB1\xB1\xB1\xB1\xB1\xB1");
        wmain.Open(0, 0);
        PutString(kTitleLine, 1, 1, 80, 0xA0);
        BL_Color[0] = 0xF4;
        BL_Color[1] = 0xF0;
        BL bl("\x01_ _");
        if (TestArg(argc, argv))
            GeneralWork();
        else
            MainMenu();
    }
    cursor(host::cursor_shape::kRestore);
    FinishMonitor();
}

}  // namespace

int RunTabulon(int argc, char** argv) {
    // A terminal that shrinks below the rows the program runs with, where a smaller mode
    // still fits, unwinds the screens from the next key wait: they start again in that mode,
    // on the road they were on (the main menu, or the named file solved again).
    host::allow_mode_change(true);
    for (;;) {
        try {
            RunScreens(argc, argv);
            break;
        } catch (const host::ModeChange& change) {
            cursor(host::cursor_shape::kRestore);
            FinishMonitor();
            host::set_screen_rows(change.rows);
        }
    }
    host::allow_mode_change(false);
    return 0;
}
