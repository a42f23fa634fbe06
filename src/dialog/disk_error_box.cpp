// The dialog's critical-error box: Abort or Retry.
#include "dialog/disk_error_box.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "dialog/cursor_state.h"
#include "dialog/window.h"
#include "host/console.h"
#include "host/cp866.h"
#include "host/scan_codes.h"

namespace dialog {

std::uint16_t disk_error = 0;

namespace {

constexpr int kLeft = 20, kTop = 8, kRight = 61, kBottom = 11;
constexpr int kWidth = kRight - kLeft + 1;
constexpr int kBoxAttr = 0x4F, kChosenAttr = 0x30;
constexpr int kRow = 10, kAbortCol = 34, kRetryCol = 43;

const char* message(int code) {
    static const char* const messages[] = {
        "защищен от записи !!!"_cp866,  "- неизвестное устройство !!!"_cp866,
        "не готов !!!"_cp866,           "- неизвестная команда !!!"_cp866,
        "- ошибка проверки !!!"_cp866,  "- неправильный запрос !!!"_cp866,
        "- ошибка поиска !!!"_cp866,    "- неизвестный тип диска !!!"_cp866,
        "- сектор не найден !!!"_cp866, "- нет бумаги в принтере !!!"_cp866,
        "- ошибка записи !!!"_cp866,    "- ошибка чтения !!!"_cp866,
        "- общий сбой !!!"_cp866,
    };
    return code >= 0 && code <= 12 ? messages[code] : "";
}

void draw_template() {
    const std::string h(1, '\xCD'), v(1, '\xBA'), sp(1, ' ');
    auto repeat = [](const std::string& s, int n) {
        std::string out;
        while (n-- > 0) out += s;
        return out;
    };
    std::string rows[4];
    rows[0] = "\xC9" + repeat(h, 16) + " Извините "_cp866 + repeat(h, 14) + "\xBB";
    rows[1] = rows[2] = v + repeat(sp, 40) + v;
    rows[3] = "\xC8" + repeat(h, 40) + "\xBC";
    std::uint8_t cells[kWidth * 4 * 2];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < kWidth; ++c) {
            cells[(r * kWidth + c) * 2] = static_cast<std::uint8_t>(rows[r][c]);
            cells[(r * kWidth + c) * 2 + 1] = kBoxAttr;
        }
    console::puttext(kLeft, kTop, kRight, kBottom, cells);
}

void paint_choices(bool retry) {
    chattrline(kAbortCol, kRow, 5, retry ? kBoxAttr : kChosenAttr);
    chattrline(kRetryCol, kRow, 5, retry ? kChosenAttr : kBoxAttr);
}

// Reads keys until a choice is accepted; true for Retry.
bool choose() {
    bool retry = false;
    for (;;) {
        int key = console::getch();
        switch (key) {
            case host::keys::kEnterChar:
                return retry;
            case host::keys::kEscChar:
            case 'a':
            case 'A':
                return false;
            case 'r':
            case 'R':
                return true;
            case 0:
                switch (console::getch()) {
                    case host::keys::kHome:
                        retry = false;
                        break;
                    case host::keys::kEnd:
                        retry = true;
                        break;
                    case host::keys::kUp:
                    case host::keys::kLeft:
                    case host::keys::kRight:
                    case host::keys::kDown:
                        retry = !retry;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
        paint_choices(retry);
    }
}

}  // namespace

int error_handler(int errval, int ax, int, int) {
    std::uint8_t under[kWidth * 4 * 2];
    console::gettext(kLeft, kTop, kRight, kBottom, under);
    draw_template();

    char label[32];
    if (ax & 0x8000)
        std::snprintf(label, sizeof label, "%s", "Драйвер * "_cp866);
    else
        std::snprintf(label, sizeof label, "  %s  %c ", "Диск"_cp866, 'A' + (ax & 0xFF));
    std::string line = std::string(label) + message(errval);
    const int col = 41 - static_cast<int>(line.size()) / 2;
    PutString(line.c_str(), col, 9, 30, kBoxAttr);

    bool retry;
    {
        CursorHidden hidden;
        PutString("Abort", kAbortCol, kRow, 5, kChosenAttr);
        PutString("Retry", kRetryCol, kRow, 5, kBoxAttr);
        retry = choose();
    }

    disk_error = retry ? 0 : 1;
    console::puttext(kLeft, kTop, kRight, kBottom, under);
    return retry ? 1 : 0;
}

}  // namespace dialog
