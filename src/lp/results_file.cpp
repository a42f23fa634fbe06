#include "lp/results_file.h"

#include <new>
#include <string>

#include "host/cp866.h"
#include "lp/gerror.h"
#include "lp/problem_data.h"
#include "lp/results_format.h"
#include "lp/simplex.h"

namespace lp {

const char* OutFile = "TABULON.RES";
DosTextFile OFile;

namespace {

void WriteRow(std::ostream& out, std::string& line, const double* values, std::int32_t count) {
    line.clear();
    for (std::int32_t j = 0; j < count; ++j) AppendFixed3(line, values[j]);
    line += '\n';
    out.write(line.data(), std::streamsize(line.size()));
}

}  // namespace

void WriteInputEcho(std::ostream& out) {
    std::string line;
    line += "Входные данные:\nКоличество переменных  n = "_cp866;
    AppendInteger(line, n);
    line += "\nКоличество ограничений m = "_cp866;
    AppendInteger(line, m);
    line += "\nВектор коэффициентов целевой функции C:\n"_cp866;
    out << line;
    WriteRow(out, line, C, n);
    out << "\nМатрица коэффициентов в ограничениях A:\n"_cp866;
    for (std::int32_t i = 0; i < m; ++i) WriteRow(out, line, A[i], n);
    out << "\nВектор правой части ограничений B:\n"_cp866;
    WriteRow(out, line, B, m);
    out << '\n' << std::string(56, '*') << '\n';
}

std::int16_t MSimplex() {
    OFile.open(OutFile);
    if (!OFile) {
        GError << "\nНевозможно создать выходной файл: "_cp866 << OutFile;
        GlobalError();
        return 0;
    }
    WriteInputEcho(OFile);
    try {
        MultiSimplex();
    } catch (const SolveRunAbandoned&) {
        AfterTimeWork();
        OFile.close();
        return 0;
    } catch (const std::bad_alloc&) {
        // The working vectors of a large problem: the run ends like any other without memory.
        AfterTimeWork();
        OFile.close();
        GError << "\nНет памяти!!!"_cp866;
        GlobalError();
        return 0;
    }
    OFile.close();
    // A full disk or a failing device must not pass for a complete results file.
    if (!OFile) {
        GError << "\nОшибка записи выходного файла: "_cp866 << OutFile;
        GlobalError();
        return 0;
    }
    return 1;
}

}  // namespace lp
