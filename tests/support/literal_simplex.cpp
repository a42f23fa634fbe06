#include "literal_simplex.h"

#include <algorithm>
#include <set>
#include <vector>

#include "host/cp866.h"
#include "lp/ematrix.h"
#include "lp/problem_data.h"

using namespace lp;

namespace {

// The basis by row: the first unit column (in column order) for each row.
bool LiteralFindBasis(std::vector<int>& basis) {
    basis.assign(m, -1);
    int filled = 0;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < m; ++i) {
            if (A[i][j] != 1.0) continue;
            bool unit = true;
            for (int l = 0; l < m; ++l)
                if (l != i && A[l][j] != 0.0) unit = false;
            if (!unit) continue;
            if (basis[i] == -1) {
                basis[i] = j;
                if (++filled == m) return true;
            }
            break;
        }
    }
    return false;
}

void EchoLiterally(std::ostream& out) {
    out << "Входные данные:\n"_cp866;
    out << "Количество переменных  n = "_cp866 << n << '\n';
    out << "Количество ограничений m = "_cp866 << m << '\n';
    out << "Вектор коэффициентов целевой функции C:\n"_cp866;
    Matrix c(1, n, C);
    out << c << '\n';
    out << "Матрица коэффициентов в ограничениях A:\n"_cp866;
    out << A << '\n';
    out << "Вектор правой части ограничений B:\n"_cp866;
    Matrix b(1, m, B);
    out << b << '\n';
    for (int k = 0; k < 56; ++k) out << '*';
    out << '\n';
}

}  // namespace

void LiteralEcho(std::ostream& out) {
    EchoLiterally(out);
}

LiteralVerdict LiteralSolve(std::ostream& out, bool cycle_guard, long long max_iterations,
                            bool echo) {
    if (echo) EchoLiterally(out);
    std::vector<int> basis;
    if (!LiteralFindBasis(basis)) return LiteralVerdict::NoBasis;
    std::vector<double> x(B, B + m);
    EMatrix E(m);
    Matrix Cx(1, m, static_cast<const double*>(nullptr));
    long long iteration = 0;
    std::set<std::vector<int>> seen;
    double previous_objective = 0.0;
    bool smallest_index = false;
    for (;;) {
        for (int i = 0; i < m; ++i) Cx[0][i] = C[basis[i]];
        out << "Итерация N"_cp866 << iteration << '\n';
        out << "Значения базисных переменных:\n"_cp866;
        for (int i = 0; i < m; ++i) out << 'X' << basis[i] + 1 << " = " << x[i] << '\n';
        Matrix xm(m, 1, x.data());
        Matrix* value = Cx * xm;
        out << "Значение целевой функции: "_cp866 << *value << '\n';
        double objective = (*value)[0][0];
        delete value;

        // Cycling guard: a basis seen again since the last strict decrease.
        if (iteration > 0 && objective < previous_objective) {
            seen.clear();
            smallest_index = false;
        }
        previous_objective = objective;
        std::vector<int> sorted = basis;
        std::sort(sorted.begin(), sorted.end());
        if (cycle_guard && !seen.insert(sorted).second) smallest_index = true;

        for (long long i = iteration - 1; i >= 0; --i) {
            EMatrix& node = E[int(i)];
            double sum = 0.0;
            for (int j = 0; j < m; ++j)
                if (node.Get(j) != 0.0 && Cx[0][j] != 0.0) sum += node.Get(j) * Cx[0][j];
            Cx[0][node.Column] = sum;
        }
        Matrix Pi = Cx;

        double c_min = 9e+100;
        double s_min = -1.0;
        for (int j = 0; j < n; ++j) {
            if (std::find(basis.begin(), basis.end(), j) != basis.end()) continue;
            Matrix* column = A.GetColumn(j);
            Matrix* product = Pi * *column;
            double d = C[j] - (*product)[0][0];
            delete product;
            delete column;
            if (smallest_index) {
                if (d < -1e-13) {
                    c_min = d;
                    s_min = j;
                    break;
                }
            } else if (d < c_min) {
                c_min = d;
                s_min = j;
            }
        }
        if (c_min >= -1e-13) {
            out << "\nДанное решение является оптимальным!\n"_cp866;
            return LiteralVerdict::Optimal;
        }
        int s = int(s_min);
        Matrix* AA = A.GetColumn(s);
        for (long long i = 0; i < iteration; ++i) {
            EMatrix& node = E[int(i)];
            int r = node.Column;
            double ar = (*AA)[r][0];
            for (int j = 0; j < m; ++j)
                if (j != r) (*AA)[j][0] = node.Get(j) * ar + (*AA)[j][0];
            (*AA)[r][0] = node.Get(r) * ar;
        }
        bool positive = false;
        for (int i = 0; i < m; ++i)
            if ((*AA)[i][0] > 1e-9) positive = true;
        double th_min = 9e+100;
        int r_min = -1;
        if (positive) {
            for (int i = 0; i < m; ++i) {
                if (!((*AA)[i][0] > 1e-9)) continue;
                double th = x[i] / (*AA)[i][0];
                if (th < th_min) {
                    th_min = th;
                    r_min = i;
                } else if (smallest_index && r_min >= 0 && th == th_min &&
                           basis[i] < basis[r_min]) {
                    r_min = i;
                }
            }
        }
        if (r_min < 0) {
            delete AA;
            out << "\nОптимум неограничен...!\n"_cp866;
            return LiteralVerdict::Unbounded;
        }
        int r = r_min;
        std::vector<double> EE(m);
        for (int i = 0; i < m; ++i) {
            if (i == r) continue;
            EE[i] = -(*AA)[i][0] / (*AA)[r][0];
            x[i] = x[i] - (*AA)[i][0] * th_min;
        }
        EE[r] = 1 / (*AA)[r][0];
        x[r] = th_min;
        basis[r] = s;
        E.Add(EE.data(), r);
        delete AA;
        ++iteration;
        if (max_iterations >= 0 && iteration >= max_iterations) return LiteralVerdict::Stopped;
    }
}
