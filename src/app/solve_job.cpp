#include "app/solve_job.h"

#include <cstring>
#include <fstream>
#include <string>

#include "app/app_data.h"
#include "app/file_choice.h"
#include "app/viewers.h"
#include "host/child_program.h"
#include "host/console.h"
#include "host/cp866.h"
#include "host/dos_files.h"
#include "host/dos_path.h"
#include "host/mode_change.h"
#include "lp/problem_data.h"
#include "lp/problem_reader.h"
#include "lp/results_file.h"
#include "vlwm/vlwm.h"

using namespace lp;
using namespace vlwm;

namespace {

// DOS upper case: only the Latin letters change.
void UpperCase(std::string& s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
}

}  // namespace

std::int16_t TestArg(int argc, char** argv) {
    if (argc != 2) return 0;
    std::ifstream probe;
    if (!host::dos::open(probe, argv[1], std::ios::in)) return 0;
    DATFile = argv[1];
    return 1;
}

void GeneralWork() {
    if (!GetDATA()) return;
    VLWIN progress(0x6F);
    progress.Locate(T.screenwidth / 2, T.screenheight / 2, 40, 7, 5);
    progress.Shadow(9, 8);
    progress.Open(0, 0);
    Ccputs(1, "Тихо!"_cp866);
    Ccputs(2, "Идут вычисления..."_cp866);
    Ccputs(3, "Интерация номер:"_cp866);
    int solved = 0;
    {
        host::ModeChangeHeld whole_run;  // the results file is written to its end first
        solved = MSimplex();
    }
    if (solved == 1) {
        progress.Close();
        OutResults();
        UnLoadData();
    }
}

std::int16_t GetDATA() {
    if (DATFile.empty() && !GetDATFile()) return 0;
    // The name is dropped whether the load worked or not: after a failed load the next solve
    // shows the dialog again, so that another file can be chosen.
    bool loaded = false;
    {
        host::ModeChangeHeld whole_load;
        loaded = LoadInputData(DATFile.c_str());
    }
    DATFile.clear();
    return loaded ? 1 : 0;
}

std::int16_t GetDATFile() {
    VLWIN w(0xE0);
    w.Locate(1, 6, 18, 6, 1);
    w.Border("        ");
    w.Shadow(9, 8);
    w.Open(0, 0);
    Ccputs(1, "Выберите файл"_cp866);
    Ccputs(2, "с данными задачи"_cp866);
    Ccputs(3, "линейного"_cp866);
    Ccputs(4, "программирования"_cp866);
    BL hints("%s",
             "\x01 F1\x02 - подсказка\x01 F3\x02 - просмотреть файл\x01 Enter\x02 - выбрать"
             "\x01_Esc\x02 - выход "_cp866);

    std::string mask = "*.*";
    std::string path = host::dos::current_directory();
    FinishMonitor();
    SetHelp("SelFile - взять файл с данными"_cp866);
    std::int16_t r = SelFile(path, mask, View, SelFileHelp);
    SetHelp("Nothing");
    StartMonitor();
    if (r == 0) return 0;
    DATFile = path;
    UpperCase(DATFile);
    return 1;
}

std::uint8_t View(char* file) {
    for (char* c = file; *c; ++c)
        if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
    // The child gets the host path: its notion of the current directory may differ.
    std::string host_path = host::dos::resolve_for_open(file);
    if (host_path.empty()) host_path = file;

    StoreScreen();
    int status = host::run_program(ViewFile, {host_path});
    if (status < 0) {
        std::string viewer = ViewFile;
        if (auto slash = viewer.rfind('\\'); slash != std::string::npos)
            status = host::run_program(viewer.substr(slash + 1), {host_path});
    }
    console::textmode(T.currmode);
    SetBackGround(16);
    RestoreScreen();
    cursor(host::cursor_shape::kRestore);
    cursor(host::cursor_shape::kHide);
    if (status < 0) {
        StartMonitor();
        Warning(nullptr,
                "Извините, но программа (%s), с помощью которой\n"
                "можно посмотреть файл %s,\n"
                "почему-то не запускается.\n"
                "Желательно, чтобы эта программа находилась\n"
                "в той же дирректории, из которой Вы запустили QUANDOR.EXE"_cp866,
                ViewFile, file);
        FinishMonitor();
    }
    return 15;
}

std::uint8_t SelFileHelp(char*) {
    StartMonitor();
    HelpHotKey();
    FinishMonitor();
    return 15;
}
