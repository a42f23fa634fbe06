#include "app/main_menu.h"

#include "app/solve_job.h"
#include "app/viewers.h"
#include "host/console.h"
#include "host/cp866.h"
#include "vlwm/vlwm.h"

using namespace vlwm;

void MainMenu() {
    BL hints("%s",
             "\x01_ \x18,\x19\x02 - \"ходить\" по меню \x01 Enter\x02 - выбрать пункт меню "
             "\x01_ Esc\x02 - выход_"_cp866);
    VLWIN w(0x1F);
    w.Locate(T.screenwidth / 2, static_cast<std::uint8_t>(T.screenheight / 2 + 1), 70, 19, 5);
    w.Open(5, 25);
    console::textcolor(14);
    Ccputs(1, "РЕШЕНИЕ ЗАДАЧ, ЛИНЕЙНОГО ПРОГРАММИРОВАНИЯ"_cp866);
    Ccputs(2, "БОЛЬШОЙ РАЗМЕРНОСТИ МОДИФИЦИРОВАННЫМ СИМПЛЕКС-МЕТОДОМ"_cp866);
    Ccputs(3, "С МУЛЬТИПЛИКАТИВНЫМ ПРЕДСТАВЛЕНИЕМ ОБРАТНОЙ МАТРИЦЫ"_cp866);
    Ccputs(5, "  Программа  работает  с  линейными  задачами минимизации,"_cp866);
    Ccputs(6, "поставленными в канонической форме, то есть в ограничениях"_cp866);
    Ccputs(7, "стоят   только   равенства  (введены  все  искусственные и"_cp866);
    Ccputs(8, "свободные перемнные).                                     "_cp866);
    console::textcolor(13);
    Ccputs(10, "Выберите, что вы желаете:"_cp866);
    console::textcolor(15);

    VLMENU mmain(4, 0);
    mmain.Color(0x30);
    mmain.CurrentShow(Attr);
    mmain.Item(12, 12, 40, 1, "Решать задачу линейного программирования"_cp866, nullptr);
    mmain.Item(12, 14, 40, 1, "     Почитать краткую теорию метода     "_cp866, nullptr);
    mmain.Item(12, 15, 40, 1, "          Узнать о программе            "_cp866, nullptr);
    mmain.Item(12, 16, 40, 1, "          Выйти из программы            "_cp866, nullptr);
    for (;;) {
        if (mmain.Exec() == kMenuEsc) break;
        switch (mmain.Current()) {
            case 0:
                GeneralWork();
                break;
            case 1:
                TheoryReading();
                break;
            case 2:
                AboutReading();
                break;
            default:
                return;
        }
    }
}
