#include "lp/matrix.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>

#include "host/cp866.h"
#include "support/show.h"

using namespace lp;

namespace {

std::string Print(const Matrix& M) {
    std::ostringstream out;
    out << M;
    return out.str();
}

// The matrix failures print on standard output; the death test sees standard error.
#define EXPECT_MATRIX_FAILURE(statement, message) \
    EXPECT_EXIT(                                  \
        {                                         \
            ::dup2(2, 1);                         \
            statement;                            \
        },                                        \
        ::testing::ExitedWithCode(1), message)

TEST(Matrix, ConstructionFromValuesNullAndIdentity) {
    const double a[] = {1, 2, 3, 4, 5, 6};
    Matrix M(2, 3, a);
    EXPECT_EQ(Print(M), " 1.000  2.000  3.000 \n 4.000  5.000  6.000 \n");
    Matrix Z(2, 3, static_cast<const double*>(nullptr));
    EXPECT_EQ(Print(Z), " 0.000  0.000  0.000 \n 0.000  0.000  0.000 \n");
    const std::int16_t ints[] = {-1, 7};
    EXPECT_EQ(Print(Matrix(1, 2, ints)), "-1.000  7.000 \n");
    EXPECT_EQ(Print(Matrix(3)),
              " 1.000  0.000  0.000 \n 0.000  1.000  0.000 \n 0.000  0.000  1.000 \n");
}

TEST(Matrix, OutputFormatOfTheFixedFields) {
    const double a[] = {0, 10, -2.5, 100};
    EXPECT_EQ(Print(Matrix(2, 2, a)), " 0.000 10.000 \n-2.500 100.000 \n");
    const double b[] = {1, -2.5};
    EXPECT_EQ(Print(Matrix(1, 2, b)), " 1.000 -2.500 \n");
    // The widest double fits the field's scratch text.
    const double huge[] = {-1.7976931348623157e308};
    std::string text = Print(Matrix(1, 1, huge));
    EXPECT_EQ(text.size(), 1 + 309 + 4 + 2u);
    EXPECT_EQ(text.substr(text.size() - 6), ".000 \n");
}

TEST(Matrix, TransposeProductColumnAndComparison) {
    const double a[] = {1, 2, 3, 4, 5, 6};
    Matrix M(2, 3, a);
    Matrix* t = ~M;
    EXPECT_EQ(t->height, 3);
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(Print(*t), " 1.000  4.000 \n 2.000  5.000 \n 3.000  6.000 \n");
    EXPECT_EQ(M == *t, 0);
    EXPECT_EQ(M != *t, 1);
    Matrix* col = t->GetColumn(0);
    EXPECT_EQ(Print(*col), " 1.000 \n 2.000 \n 3.000 \n");
    const double r[] = {1, 1, 1};
    Matrix row(1, 3, r);
    Matrix* dot = row * *col;
    EXPECT_EQ(dot->height, 1);
    EXPECT_EQ(dot->width, 1);
    EXPECT_EQ((*dot)[0][0], 6.0);
    Matrix copy(M);
    EXPECT_EQ(copy == M, 1);
    copy[1][2] = 7;
    EXPECT_EQ(copy == M, 0);
    Matrix& same = copy;
    copy = same;  // assignment to itself
    EXPECT_EQ(copy[1][2], 7);
    delete t;
    delete col;
    delete dot;
}

TEST(Matrix, ScalarOperatorsAndElementwiseSums) {
    const double a[] = {1, -2};
    Matrix M(1, 2, a);
    Matrix* p = M * 2.0;
    Matrix* q = 0.5 + M;
    Matrix* d = M - 1.0;
    Matrix* s = *p + M;
    Matrix* z = *s - *p;
    EXPECT_EQ(Print(*p), " 2.000 -4.000 \n");
    EXPECT_EQ(Print(*q), " 1.500 -1.500 \n");
    EXPECT_EQ(Print(*d), " 0.000 -3.000 \n");
    EXPECT_EQ(Print(*s), " 3.000 -6.000 \n");
    EXPECT_EQ(*z == M, 1);
    for (Matrix* x : {p, q, d, s, z}) delete x;
}

TEST(Matrix, StreamInputReadsRowByRow) {
    Matrix M(2, 2, static_cast<const double*>(nullptr));
    std::istringstream in("1 2.5\n-3 4e1");
    in >> M;
    EXPECT_EQ(Print(M), " 1.000  2.500 \n-3.000 40.000 \n");
}

TEST(MatrixDeathTest, SizeMismatchesPrintTheirMessageAndExitWithOne) {
    Matrix a(2, 3, static_cast<const double*>(nullptr));
    Matrix b(3, 2, static_cast<const double*>(nullptr));
    EXPECT_MATRIX_FAILURE(delete (a * a), "Ошибка умножения!!!\n"_cp866);
    EXPECT_MATRIX_FAILURE(delete (a + b),
                          "Ошибка сложения! Несоответствие размеров матриц.\n"_cp866);
    EXPECT_MATRIX_FAILURE(delete (a - b),
                          "Ошибка вычитания! Несоответствие размеров матриц.\n"_cp866);
}

TEST(MatrixDeathTest, LackOfMemoryInSetSizePrintsItsMessage) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator stops the program on a huge request";
#endif
    Matrix a;
    EXPECT_MATRIX_FAILURE(
        a.SetSize(0x7FFFFFFF, 0x7FFFFFFF),
        "Не хватило памяти для создания матрицы ! SetSize\\( int, int \\) !"_cp866);
}

}  // namespace
