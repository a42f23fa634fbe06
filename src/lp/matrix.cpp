#include "lp/matrix.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "host/cp866.h"

namespace lp {

namespace {

void FailureToStdout(const char* cp866_text) {
    std::fputs(cp866_text, stdout);
    std::fflush(stdout);
}

MatrixFailureSink failure_sink = FailureToStdout;

// Matrix failures are final: the message goes to the sink (standard output unless a program
// chose otherwise) and the program ends through the ordinary exit, so handlers registered
// with atexit still run.
[[noreturn]] void Fail(const char* text) {
    failure_sink(text);
    std::exit(1);
}

// Out of memory: the text is put together without allocating.
[[noreturn]] void FailNoObject(const char* operation) {
    char text[256];
    std::snprintf(text, sizeof text, "%s%s\n", "Нет памяти для создания матрицы!\n"_cp866,
                  operation);
    Fail(text);
}

Matrix* NewResult(const char* operation) {
    Matrix* r = new (std::nothrow) Matrix;
    if (!r) FailNoObject(operation);
    return r;
}

bool SameSize(const Matrix& a, const Matrix& b) {
    return a.width == b.width && a.height == b.height;
}

}  // namespace

MatrixFailureSink SetMatrixFailureSink(MatrixFailureSink sink) {
    MatrixFailureSink previous = failure_sink;
    failure_sink = sink ? sink : FailureToStdout;
    return previous;
}

void Matrix::Init() {
    A = nullptr;
    width = 0;
    height = 0;
}

void Matrix::destroy_matrix() {
    if (A) {
        for (std::int32_t i = 0; i < height; ++i) delete[] A[i];
        delete[] A;
    }
    Init();
}

void Matrix::destroy() {
    destroy_matrix();
}

void Matrix::SetSize(std::int32_t h, std::int32_t w) {
    destroy_matrix();
    if (h < 0 || w < 0)
        Fail("Не хватило памяти для создания матрицы ! SetSize( int, int ) !\n"_cp866);
    A = new (std::nothrow) double*[h > 0 ? h : 1];
    if (!A) Fail("Не хватило памяти для создания матрицы ! SetSize( int, int ) !\n"_cp866);
    for (std::int32_t i = 0; i < h; ++i) {
        A[i] = new (std::nothrow) double[w > 0 ? w : 1];
        height = i + 1;  // the rows held so far are released with the matrix
        if (!A[i]) Fail("Не хватило памяти для создания матрицы ! SetSize( int, int ) !\n"_cp866);
    }
    width = w;
}

Matrix::Matrix() {
    Init();
}

Matrix::Matrix(std::int32_t h, std::int32_t w, const double* a) {
    Init();
    SetSize(h, w);
    for (std::int32_t i = 0; i < h; ++i)
        for (std::int32_t j = 0; j < w; ++j) A[i][j] = a ? a[std::size_t(i) * w + j] : 0.0;
}

Matrix::Matrix(std::int32_t h, std::int32_t w, const std::int16_t* a) {
    Init();
    SetSize(h, w);
    for (std::int32_t i = 0; i < h; ++i)
        for (std::int32_t j = 0; j < w; ++j) A[i][j] = a ? double(a[std::size_t(i) * w + j]) : 0.0;
}

Matrix::Matrix(std::int32_t hw) {
    Init();
    SetSize(hw, hw);
    for (std::int32_t i = 0; i < hw; ++i)
        for (std::int32_t j = 0; j < hw; ++j) A[i][j] = i == j ? 1.0 : 0.0;
}

Matrix::Matrix(const Matrix& M) {
    Init();
    *this = M;
}

Matrix::~Matrix() {
    destroy();
}

Matrix& Matrix::operator=(const Matrix& M) {
    if (this == &M) return *this;
    SetSize(M.height, M.width);
    for (std::int32_t i = 0; i < height; ++i)
        for (std::int32_t j = 0; j < width; ++j) A[i][j] = M.A[i][j];
    return *this;
}

Matrix& Matrix::operator=(const double* a) {
    for (std::int32_t i = 0; i < height; ++i)
        for (std::int32_t j = 0; j < width; ++j) A[i][j] = a[std::size_t(i) * width + j];
    return *this;
}

Matrix& Matrix::operator=(const std::int16_t* a) {
    for (std::int32_t i = 0; i < height; ++i)
        for (std::int32_t j = 0; j < width; ++j) A[i][j] = double(a[std::size_t(i) * width + j]);
    return *this;
}

Matrix& Matrix::operator=(double a) {
    for (std::int32_t i = 0; i < height; ++i)
        for (std::int32_t j = 0; j < width; ++j) A[i][j] = a;
    return *this;
}

Matrix* Matrix::GetColumn(std::int32_t n) const {
    Matrix* r = NewResult("GetColumn(int)");
    r->SetSize(height, 1);
    for (std::int32_t i = 0; i < height; ++i) r->A[i][0] = A[i][n];
    return r;
}

Matrix* operator+(const Matrix& M1, const Matrix& M2) {
    if (!SameSize(M1, M2)) Fail("Ошибка сложения! Несоответствие размеров матриц.\n"_cp866);
    Matrix* r = NewResult("operator+(Matrix&, Matrix&)");
    r->SetSize(M1.height, M1.width);
    for (std::int32_t i = 0; i < M1.height; ++i)
        for (std::int32_t j = 0; j < M1.width; ++j) r->A[i][j] = M1.A[i][j] + M2.A[i][j];
    return r;
}

Matrix* operator-(const Matrix& M1, const Matrix& M2) {
    if (!SameSize(M1, M2)) Fail("Ошибка вычитания! Несоответствие размеров матриц.\n"_cp866);
    Matrix* r = NewResult("operator-(Matrix&,Matrix&)");
    r->SetSize(M1.height, M1.width);
    for (std::int32_t i = 0; i < M1.height; ++i)
        for (std::int32_t j = 0; j < M1.width; ++j) r->A[i][j] = M1.A[i][j] - M2.A[i][j];
    return r;
}

Matrix* operator*(const Matrix& M1, const Matrix& M2) {
    if (M1.width != M2.height) Fail("Ошибка умножения!!!\n"_cp866);
    Matrix* r = NewResult("operator*(Matrix&,Matrix&)");
    r->SetSize(M1.height, M2.width);
    for (std::int32_t i = 0; i < M1.height; ++i)
        for (std::int32_t j = 0; j < M2.width; ++j) {
            double s = 0.0;
            for (std::int32_t k = 0; k < M1.width; ++k) s += M1.A[i][k] * M2.A[k][j];
            r->A[i][j] = s;
        }
    return r;
}

Matrix* operator*(const Matrix& M, double a) {
    Matrix* r = NewResult("operator*(Matrix&,double)");
    r->SetSize(M.height, M.width);
    for (std::int32_t i = 0; i < M.height; ++i)
        for (std::int32_t j = 0; j < M.width; ++j) r->A[i][j] = M.A[i][j] * a;
    return r;
}

Matrix* operator*(double a, const Matrix& M) {
    return M * a;
}

Matrix* operator+(const Matrix& M, double a) {
    Matrix* r = NewResult("operator+(Matrix&,double)");
    r->SetSize(M.height, M.width);
    for (std::int32_t i = 0; i < M.height; ++i)
        for (std::int32_t j = 0; j < M.width; ++j) r->A[i][j] = M.A[i][j] + a;
    return r;
}

Matrix* operator+(double a, const Matrix& M) {
    return M + a;
}

Matrix* operator-(const Matrix& M, double a) {
    return M + (-a);
}

Matrix* operator~(const Matrix& M) {
    Matrix* r = NewResult("operator~(Matrix&)");
    r->SetSize(M.width, M.height);
    for (std::int32_t i = 0; i < M.height; ++i)
        for (std::int32_t j = 0; j < M.width; ++j) r->A[j][i] = M.A[i][j];
    return r;
}

std::int16_t operator==(const Matrix& M1, const Matrix& M2) {
    if (!SameSize(M1, M2)) return 0;
    for (std::int32_t i = 0; i < M1.height; ++i)
        for (std::int32_t j = 0; j < M1.width; ++j)
            if (!(M1.A[i][j] == M2.A[i][j])) return 0;
    return 1;
}

std::int16_t operator!=(const Matrix& M1, const Matrix& M2) {
    return M1 == M2 ? 0 : 1;
}

int FormatFixed3(char* out, std::size_t size, double value) {
    int len = std::snprintf(out, size, "%6.3f ", value);
    return len < int(size) ? len : int(size) - 1;
}

std::ostream& operator<<(std::ostream& OS, const Matrix& M) {
    for (std::int32_t i = 0; i < M.height; ++i) {
        for (std::int32_t j = 0; j < M.width; ++j) {
            // A scratch text per element, large enough for the widest double (309 digits).
            char* scratch = new (std::nothrow) char[kFixed3Max];
            if (!scratch) return OS;
            int len = FormatFixed3(scratch, kFixed3Max, M.A[i][j]);
            OS.write(scratch, len);
            delete[] scratch;
        }
        OS << '\n';
    }
    return OS;
}

std::istream& operator>>(std::istream& IS, Matrix& M) {
    for (std::int32_t i = 0; i < M.height; ++i)
        for (std::int32_t j = 0; j < M.width; ++j) IS >> M.A[i][j];
    return IS;
}

}  // namespace lp
