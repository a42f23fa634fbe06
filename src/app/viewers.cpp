#include "app/viewers.h"

#include <cstdint>
#include <string>

#include "app/app_data.h"
#include "host/cp866.h"
#include "lp/results_file.h"
#include "vlwm/vlwm.h"

using namespace lp;
using namespace vlwm;

namespace {

const char* const kViewerHints = " Esc, \x19\x18, PgUp, PgDn, Home, End ";

void ShowInViewer(std::uint8_t interior, std::uint8_t border, std::uint8_t width, const char* title,
                  const char* file, const char* section) {
    VLWIN v(interior);
    v.Locate(T.screenwidth / 2, T.screenheight / 2, width, 18, 5);
    v.Shadow(9, 8);
    v.AttrBor(border);
    v.Open(0, 0);
    v.PutTitle(title);
    v.PutTitle(8, 0, kViewerHints);
    TextShow(file, section);
}

}  // namespace

void OutResults() {
    ShowInViewer(0x5F, 0x5E, 64, " Результаты вычислений "_cp866, OutFile, nullptr);
}

void TheoryReading() {
    ShowInViewer(0x2E, 0x2F, 62, " Краткое описание метода "_cp866, FindHelpFile().c_str(),
                 "Описание_Метода"_cp866);
}

void AboutReading() {
    ShowInViewer(0x2E, 0x2F, 62, " О Программе "_cp866, FindHelpFile().c_str(), "About");
}
