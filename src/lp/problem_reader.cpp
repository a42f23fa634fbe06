#include "lp/problem_reader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <string>

#include "host/cp866.h"
#include "lp/decimal.h"
#include "lp/gerror.h"
#include "lp/line_source.h"
#include "lp/problem_data.h"

namespace lp {

const char* err_torun =
    "(Прочитайте информацию о формате входного файла\n"
    "в разделе главного меню \"Узнать о программе\")\n"_cp866;

namespace {

const char* const err_f =
    "\nОшибка в определении вектора Cкоэффициентов при x\nв целевой функции F...\n"_cp866;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool StartsNumber(char c) {
    return IsDigit(c) || c == '-' || c == '.' || c == 'E';
}
bool InNumberRun(char c) {
    return StartsNumber(c);
}

class Reader {
  public:
    std::int16_t Load(const char* filename);
    ReaderPlace Place() const { return ReaderPlace{filename_, lines_.line_number()}; }
    bool cr_only_line_ends() const { return lines_.cr_only_line_ends(); }

  private:
    LineSource lines_;
    const char* filename_ = "";
    std::string line_;
    char* buf_ = nullptr;  // the text of line_, cut at its comment
    bool objective_seen_ = false;
    bool block_seen_ = false;
    bool short_row_warned_ = false;

    // An error: the message is in GError; show it and end the load.
    bool Fail() {
        GlobalError();
        return false;
    }
    bool FailWithHint() {
        GError << err_torun;
        return Fail();
    }
    void NextLine() {
        lines_.ReadLine(line_);
        buf_ = line_.data();
    }
    // Each coefficient takes at least two bytes of the file (a digit and a separator): sizes
    // that need more are wrong, and are refused before anything is allocated.
    bool FileHolds(std::int64_t coefficients) const {
        return coefficients <= std::int64_t(lines_.size() / 2);
    }
    bool BadSize() {
        GError << "\nОшибка во входном файле: \n неправильное значение n или m ...\n"_cp866;
        return FailWithHint();
    }
    // A number too large for a double: reported with the line of the file.
    bool NotFinite() {
        GError << "\nЧисло вне допустимого диапазона\nв строке "_cp866 << lines_.line_number()
               << " входного файла\n"_cp866;
        return FailWithHint();
    }
    bool Directive(char letter, std::int32_t& value);
    bool Objective();
    bool ConstraintBlock();
    bool Row(std::int32_t i);
    bool SizesMatch() const;
};

void UpperCase(char* s) {
    for (; *s; ++s)
        if (*s >= 'a' && *s <= 'z') *s = char(*s - 'a' + 'A');
}

void CutComment(char* s) {
    if (char* semicolon = std::strchr(s, ';')) *semicolon = '\0';
}

std::int16_t Reader::Load(const char* filename) {
    filename_ = filename;
    LineSource::Opened opened = lines_.Open(filename);
    if (opened == LineSource::Opened::kNotRegular) {
        GError << "\nОшибка открытия входного файла: "_cp866 << filename
               << "\n(это не обычный файл, а устройство, канал или каталог)\n"_cp866;
        GlobalError();
        return 0;
    }
    if (opened == LineSource::Opened::kNoMemory) {
        GError << "\nНе хватает памяти под входной файл: "_cp866 << filename << '\n';
        GlobalError();
        return 0;
    }
    if (opened != LineSource::Opened::kOk) {
        GError << "\nОшибка открытия входного файла: "_cp866 << filename
               << "\n(запустите программу без параметров для подсказки)\n"_cp866;
        GlobalError();
        return 0;
    }
    do {
        NextLine();
        UpperCase(buf_);
        CutComment(buf_);
        bool ok = true;
        if (std::strstr(buf_, "LIM"))
            ok = ConstraintBlock();
        else if (std::strchr(buf_, 'N'))
            ok = Directive('N', n);
        else if (std::strchr(buf_, 'M'))
            ok = Directive('M', m);
        else if (std::strchr(buf_, 'F'))
            ok = Objective();
        if (!ok) return 0;
    } while (!lines_.Ended());
    if (!objective_seen_) {
        GError << "\nВо входном файле не задана целевая функция!\n"_cp866;
        FailWithHint();
        return 0;
    }
    if (!block_seen_) {
        GError << "\nВо входном файле не заданы ограничения!\n"_cp866;
        FailWithHint();
        return 0;
    }
    if (!SizesMatch()) {
        GError << "\nЗначения n или m изменены после определения\n"_cp866
               << "целевой функции или ограничений !\n"_cp866;
        FailWithHint();
        return 0;
    }
    return 1;
}

// The vectors the solver gets must have the lengths n and m that the file ends with.
bool Reader::SizesMatch() const {
    return C_length == n && B_length == m && A.height == m && A.width == n;
}

bool Reader::Directive(char letter, std::int32_t& value) {
    const char* p = std::strchr(buf_, letter);
    while (*p && !IsDigit(*p)) ++p;
    if (!*p) {
        GError << "\nДиректива n или m без продолжения !\n"_cp866;
        return FailWithHint();
    }
    // Values beyond a 32-bit count are as wrong as 0: they are reported the same way.
    long long v = 0;
    bool too_large = false;
    for (; IsDigit(*p); ++p) {
        v = v * 10 + (*p - '0');
        if (v > std::numeric_limits<std::int32_t>::max()) {
            too_large = true;
            v = std::numeric_limits<std::int32_t>::max();
        }
    }
    if (too_large || !FileHolds(v)) return BadSize();
    value = std::int32_t(v);
    if (value <= 0) return BadSize();
    return true;
}

bool Reader::Objective() {
    if (n == 0) {
        GError << "\nКоличество переменных n должно определяться\n"_cp866
               << "до определения целевой функции во входном файле!\n"_cp866;
        return FailWithHint();
    }
    const char* p = std::strchr(buf_, '=');
    if (!p) p = std::strchr(buf_, ':');
    if (!p) {
        GError << err_f;
        return FailWithHint();
    }
    if (!FileHolds(n)) return BadSize();
    delete[] C;
    C_length = 0;
    C = new (std::nothrow) double[std::size_t(n)];
    if (!C) {
        GError << "\nНе хватает памяти под вектор C коэффициентов при x\n"_cp866
               << "в целевой функции F...\n"_cp866;
        return Fail();
    }
    C_length = n;
    for (std::int32_t j = 0; j < n; ++j) C[j] = 0.0;
    std::int32_t stored = 0;
    while (stored < n) {
        while (*p && !StartsNumber(*p)) ++p;
        if (!*p) break;
        C[stored] = ReadDecimal(p);
        if (!std::isfinite(C[stored++])) return NotFinite();
        while (InNumberRun(*p)) ++p;
    }
    if (stored == 0) {
        GError << err_f;
        return FailWithHint();
    }
    if (stored < n) {
        GError << "\nВнимание: в целевой функции были заданы не все\n"_cp866
               << "          коэффициенты для x !\n"_cp866;
        GlobalError();
    }
    objective_seen_ = true;
    return true;
}

bool Reader::ConstraintBlock() {
    if (n == 0 || m == 0) {
        GError << "\nЗначения n и m должны определяться до определения\nограничений !\n"_cp866;
        return FailWithHint();
    }
    if (!FileHolds(std::int64_t(n) * m)) return BadSize();
    A.SetSize(m, n);
    A = 0.0;
    delete[] B;
    B_length = 0;
    B = new (std::nothrow) double[std::size_t(m)];
    if (!B) {
        GError << "\nНе хватает памяти под вектор B в правой части\nограничений!\n"_cp866;
        return Fail();
    }
    B_length = m;
    // A row without "=" keeps a right-hand side of 0.0 rather than an undefined value.
    for (std::int32_t i = 0; i < m; ++i) B[i] = 0.0;
    std::int32_t i = 0;
    for (; i < m && !lines_.Ended(); ++i) {
        NextLine();
        CutComment(buf_);
        if (!Row(i)) return false;
    }
    if (i < m) {
        GError << "\nЗадано мало ограничений или большое число m !\n"_cp866;
        return FailWithHint();
    }
    block_seen_ = true;
    return true;
}

bool Reader::Row(std::int32_t i) {
    const char* p = buf_;
    for (std::int32_t j = 0; j <= n && *p; ++j) {
        while (*p && !StartsNumber(*p) && *p != '=') ++p;
        if (!*p) {
            if (j == 0) {
                GError << "\nОшибка в ограничениях LIMITS: строка "_cp866 << i + 1 << '\n';
                return FailWithHint();
            }
            return true;
        }
        if (*p == '=') {
            if (j != n && !short_row_warned_) {
                GError << "\nВнимание: в ограничении заданы не все коэффициенты!\n"_cp866
                       << "          они принимаются нулевыми...\n"_cp866;
                GlobalError();
                short_row_warned_ = true;
            }
            while (*p && !(IsDigit(*p) || *p == '-' || *p == '.')) ++p;
            if (!*p) {
                GError << "\nОшибка задания правой части ограничений\nв строке "_cp866 << i + 1
                       << '\n';
                return FailWithHint();
            }
            B[i] = ReadDecimal(p);
            if (!std::isfinite(B[i])) return NotFinite();
            if (B[i] < 0.0) {
                GError << "\nОтрицательная правая часть ограничений\nв строке "_cp866 << i + 1
                       << "\n(правые части должны быть неотрицательными)\n"_cp866;
                return FailWithHint();
            }
            return true;
        }
        if (j == n) {
            GError << "\nКоличество переменных в ограничении на строке"_cp866 << i + 1
                   << "\nбольше, чем n = "_cp866 << n << '\n';
            return FailWithHint();
        }
        A[i][j] = ReadDecimal(p);
        if (!std::isfinite(A[i][j])) return NotFinite();
        while (InNumberRun(*p)) ++p;
    }
    return true;
}

}  // namespace

namespace {

const Reader* active_reader = nullptr;
bool last_cr_only = false;

}  // namespace

std::int16_t LoadInputData(const char* filename) {
    Reader reader;
    active_reader = &reader;
    std::int16_t result = reader.Load(filename);
    active_reader = nullptr;
    last_cr_only = reader.cr_only_line_ends();
    return result;
}

bool CurrentReaderPlace(ReaderPlace& place) {
    if (!active_reader) return false;
    place = active_reader->Place();
    return true;
}

bool LastFileHadCrOnlyLineEnds() {
    return last_cr_only;
}

}  // namespace lp
