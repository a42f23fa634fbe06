// Matrix: the solver's small dense matrix of doubles. Each row is its own allocation; results
// of the operators are new heap objects that the caller owns and deletes. Size mismatches and
// lack of memory print a message on standard output and end the program with status 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>

namespace lp {

class Matrix {
  public:
    double** A;
    std::int32_t width;
    std::int32_t height;

    void Init();
    void destroy_matrix();
    void destroy();
    // Releases the old storage and allocates h rows of w uninitialised doubles.
    void SetSize(std::int32_t h, std::int32_t w);

    Matrix();
    // Element (i, j) = a[i*w + j], or 0.0 everywhere when a is null.
    Matrix(std::int32_t h, std::int32_t w, const double* a);
    Matrix(std::int32_t h, std::int32_t w, const std::int16_t* a);
    // The hw by hw identity.
    explicit Matrix(std::int32_t hw);
    Matrix(const Matrix& M);
    ~Matrix();

    Matrix& operator=(const Matrix& M);
    Matrix& operator=(const double* a);
    Matrix& operator=(const std::int16_t* a);
    Matrix& operator=(double a);

    double* operator[](std::int32_t i) const { return A[i]; }
    // A new height by 1 matrix holding column n.
    Matrix* GetColumn(std::int32_t n) const;
};

Matrix* operator+(const Matrix& M1, const Matrix& M2);
Matrix* operator-(const Matrix& M1, const Matrix& M2);
Matrix* operator*(const Matrix& M1, const Matrix& M2);
Matrix* operator*(const Matrix& M, double a);
Matrix* operator*(double a, const Matrix& M);
Matrix* operator+(const Matrix& M, double a);
Matrix* operator+(double a, const Matrix& M);
Matrix* operator-(const Matrix& M, double a);
Matrix* operator~(const Matrix& M);
std::int16_t operator==(const Matrix& M1, const Matrix& M2);
std::int16_t operator!=(const Matrix& M1, const Matrix& M2);
// Every element as "%6.3f ", a line feed after each row.
std::ostream& operator<<(std::ostream& OS, const Matrix& M);
std::istream& operator>>(std::istream& IS, Matrix& M);

// Room for one "%6.3f " field of any double: sign, 309 digits, point, 3 decimals, space.
inline constexpr std::size_t kFixed3Max = 320;
// Writes one "%6.3f " field into `out` (terminated); returns its length. Used by the matrix
// output and by the results file, so both print numbers the same way.
int FormatFixed3(char* out, std::size_t size, double value);

// Where the message of a failed matrix operation goes before the program ends with status 1:
// by default standard output, as CP866 text. Installs `sink` (null: the default) and returns
// the previous one.
using MatrixFailureSink = void (*)(const char* cp866_text);
MatrixFailureSink SetMatrixFailureSink(MatrixFailureSink sink);

}  // namespace lp
