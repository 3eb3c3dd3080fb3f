// Complex numbers and the matrix library.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "geodesy/mmatrix.h"

namespace pelmorant {
namespace {

// A real matrix from its rows, written as they are read on paper.
TMatrix FromRows(std::initializer_list<std::initializer_list<double>> rows) {
  const int rowCount = static_cast<int>(rows.size());
  const int colCount = rowCount > 0 ? static_cast<int>(rows.begin()->size()) : 0;
  // The constructor takes the column count first and then the row count. SetItem and GetItem take
  // the column before the row, both counted from 1. The column count comes from the first row
  // only, and an empty list gives a 0 by 0 matrix.
  TMatrix m(colCount, rowCount);
  int r = 1;
  for (const auto& row : rows) {
    int c = 1;
    for (double v : row) m.SetItem(c++, r, MakeComplex(v, 0));
    ++r;
  }
  return m;
}

void ExpectMatrixNear(const TMatrix& actual, const TMatrix& expected, double tolerance,
                      const std::string& context) {
  // ASSERT here returns from this helper only. The calling test goes on, so later cases still run
  // after a shape mismatch.
  ASSERT_EQ(actual.ColCount(), expected.ColCount()) << context;
  ASSERT_EQ(actual.RowCount(), expected.RowCount()) << context;
  for (int r = 1; r <= expected.RowCount(); ++r) {
    for (int c = 1; c <= expected.ColCount(); ++c) {
      EXPECT_NEAR(actual.GetItem(c, r).Re, expected.GetItem(c, r).Re, tolerance)
          << context << " (col " << c << ", row " << r << ")";
      EXPECT_NEAR(actual.GetItem(c, r).Im, expected.GetItem(c, r).Im, tolerance)
          << context << " (col " << c << ", row " << r << ")";
    }
  }
}

TEST(ComplexNumbers, Arithmetic) {
  const Complex a{3, 4};
  const Complex b{1, -2};
  const struct {
    const char* name;
    Complex value;
    Complex expected;
  } cases[] = {
      {"add", ComplexAdd(a, b), {4, 2}},
      {"sub", ComplexSub(a, b), {2, 6}},
      {"mul", ComplexMul(a, b), {11, -2}},
      {"div", ComplexDiv(a, b), {-1, 2}},
      {"div real", ComplexDiv({1, 0}, {4, 0}), {0.25, 0}},
      {"div by i", ComplexDiv({1, 0}, {0, 1}), {0, -1}},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.value.Re, c.expected.Re, 1e-15) << c.name;
    EXPECT_NEAR(c.value.Im, c.expected.Im, 1e-15) << c.name;
  }
  EXPECT_TRUE(IsZero(ComplexZero()));
  // IsZero must be an exact test. A part as small as 1e-300, in either the real or the imaginary
  // part, is not zero.
  EXPECT_FALSE(IsZero({0, 1e-300}));
  EXPECT_FALSE(IsZero({-1e-300, 0}));
}

TEST(ComplexNumbers, Text) {
  const struct {
    Complex z;
    const char* text;
  } cases[] = {
      {{3, 4}, "3+4i"},     {{3, -4}, "3-4i"},         {{0, -2}, "-2i"},
      {{0, 0}, "0"},        {{2.5, 0}, "2.5"},         {{0, 1}, "1i"},
      {{-1.5, 0.25}, "-1.5+0.25i"}, {{0.1, 0}, "0.1"}, {{1.0 / 3, 0}, "0.333333333333333"},
  };
  // In the expected texts a zero real part is left out, a zero imaginary part is left out, a unit
  // imaginary part is written as "1i", and 1/3 shows 15 significant digits.
  for (const auto& c : cases) EXPECT_EQ(ComplexToStr(c.z), c.text);
}

TEST(ComplexNumbers, DivisionByZeroRaisesTheFixedMessage) {
  try {
    ComplexDiv({1, 1}, ComplexZero());
    FAIL() << "no error";
  } catch (const MatrixError& e) {
    EXPECT_EQ(e.Kind(), MatrixErrorKind::kDivisionByZero);
    // The message text is compared byte for byte, so any change to its wording fails this test.
    EXPECT_STREQ(e.what(), "Evaluting Can't Complete Because Descriminant of 0 Equal Zero");
  }
}

TEST(MatrixLibrary, ElementsStartZeroAndZerosAreNotStored) {
  TMatrix m(3, 2);
  EXPECT_EQ(m.ColCount(), 3);
  EXPECT_EQ(m.RowCount(), 2);
  for (int r = 1; r <= 2; ++r) {
    for (int c = 1; c <= 3; ++c) EXPECT_TRUE(IsZero(m.GetItem(c, r)));
  }
  m.SetItem(2, 1, {5, -1});
  EXPECT_EQ(m.GetItem(2, 1).Re, 5);
  EXPECT_EQ(m.GetItem(2, 1).Im, -1);
  // Writing zero over a stored value must read back as zero, just like an element that was never
  // set.
  m.SetItem(2, 1, ComplexZero());
  EXPECT_TRUE(IsZero(m.GetItem(2, 1)));

  // Outside the matrix nothing changes.
  const TMatrix before = m;
  // The column 0, column 4 of 3, row 0, row 3 of 2, and negative positions must each be ignored
  // without raising. The next line checks that nothing changed, with tolerance 0.
  for (auto [c, r] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}, {-1, -1}}) {
    m.SetItem(c, r, {9, 9});
  }
  ExpectMatrixNear(m, before, 0, "after writes outside");
}

TEST(MatrixLibrary, RowsAndColumns) {
  TMatrix m = FromRows({{1, 2, 3}, {4, 5, 6}});
  m.AddRow();
  ExpectMatrixNear(m, FromRows({{1, 2, 3}, {4, 5, 6}, {0, 0, 0}}), 0, "AddRow");
  // With 3 rows, rows 0 and 4 are out of range and deleting them does nothing. DeleteRow(1) then
  // removes the first row.
  m.DeleteRow(0);
  m.DeleteRow(4);
  EXPECT_EQ(m.RowCount(), 3);
  m.DeleteRow(1);
  ExpectMatrixNear(m, FromRows({{4, 5, 6}, {0, 0, 0}}), 0, "DeleteRow");
  // InsertCols(1, 2) puts two zero columns after column 1, so {4, 5, 6} becomes {4, 0, 0, 5, 6}.
  // InsertCols(0, 1) then puts one at the front.
  m.InsertCols(1, 2);
  ExpectMatrixNear(m, FromRows({{4, 0, 0, 5, 6}, {0, 0, 0, 0, 0}}), 0, "InsertCols");
  m.InsertCols(0, 1);
  ExpectMatrixNear(m, FromRows({{0, 4, 0, 0, 5, 6}, {0, 0, 0, 0, 0, 0}}), 0, "InsertCols front");
  m.AddCol();
  EXPECT_EQ(m.ColCount(), 7);
  // From {0,4,0,0,5,6,0}, deleting column 1, then column 2 twice, leaves {4,5,6,0}.
  m.DeleteCol(1);
  m.DeleteCol(2);
  m.DeleteCol(2);
  ExpectMatrixNear(m, FromRows({{4, 5, 6, 0}, {0, 0, 0, 0}}), 0, "DeleteCol");
  // This swaps the element at column 1, row 1 with the element at column 4, row 2.
  m.Exchange(1, 1, 4, 2);
  ExpectMatrixNear(m, FromRows({{0, 5, 6, 0}, {0, 0, 0, 4}}), 0, "Exchange");
}

TEST(MatrixLibrary, TransposeThroughTheSquare) {
  const struct {
    const char* name;
    TMatrix input;
    TMatrix expected;
  } cases[] = {
      {"2 columns, 3 rows", FromRows({{1, 2}, {3, 4}, {5, 6}}), FromRows({{1, 3, 5}, {2, 4, 6}})},
      {"3 columns, 2 rows", FromRows({{1, 3, 5}, {2, 4, 6}}), FromRows({{1, 2}, {3, 4}, {5, 6}})},
      {"square", FromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
       FromRows({{1, 4, 7}, {2, 5, 8}, {3, 6, 9}})},
      {"column vector", FromRows({{1}, {2}, {3}}), FromRows({{1, 2, 3}})},
      {"row vector", FromRows({{1, 2, 3}}), FromRows({{1}, {2}, {3}})},
      {"1 by 1", FromRows({{7}}), FromRows({{7}})},
  };
  // Transposing twice must restore the input exactly. This also checks that each call swaps the
  // column and row counts, not only the elements.
  for (const auto& c : cases) {
    TMatrix m = c.input;
    m.Transpose();
    ExpectMatrixNear(m, c.expected, 0, c.name);
    m.Transpose();
    ExpectMatrixNear(m, c.input, 0, std::string(c.name) + " twice");
  }
}

TEST(MatrixLibrary, Multiply) {
  const TMatrix a = FromRows({{1, 2, 3}, {4, 5, 6}});
  const TMatrix b = FromRows({{7, 8}, {9, 10}, {11, 12}});
  // For example, row 1 of a times column 1 of b gives 1·7 + 2·9 + 3·11 = 58.
  ExpectMatrixNear(a.Multiply(b), FromRows({{58, 64}, {139, 154}}), 0, "2x3 by 3x2");
  ExpectMatrixNear(b.Multiply(a), FromRows({{39, 54, 69}, {49, 68, 87}, {59, 82, 105}}), 0,
                   "3x2 by 2x3");

  TMatrix c(2, 2);
  c.SetItem(1, 1, {0, 1});
  c.SetItem(2, 2, {0, 1});
  const TMatrix c2 = c.Multiply(c);  // i·I squared is −I
  EXPECT_EQ(c2.GetItem(1, 1).Re, -1);
  EXPECT_EQ(c2.GetItem(2, 2).Re, -1);
  EXPECT_EQ(c2.GetItem(2, 2).Im, 0);
}

TEST(MatrixLibrary, MultiplyOfMismatchedShapesRaisesTheFixedMessage) {
  // These are 3 columns by 2 rows and 2 columns by 2 rows. A product needs the first matrix's
  // column count (3) to equal the second's row count (2).
  const TMatrix threeCols(3, 2);
  const TMatrix twoRows(2, 2);
  try {
    threeCols.Multiply(twoRows);
    FAIL() << "no error";
  } catch (const MatrixError& e) {
    EXPECT_EQ(e.Kind(), MatrixErrorKind::kDimensionMismatch);
    EXPECT_STREQ(e.what(),
                 "Operation can't complete because first matrix column count not equal second "
                 "matrix row count.");
  }
}

TEST(MatrixLibrary, Inverse) {
  const struct {
    const char* name;
    TMatrix input;
    TMatrix expected;
  } cases[] = {
      {"diagonal", FromRows({{2, 0}, {0, 4}}), FromRows({{0.5, 0}, {0, 0.25}})},
      {"row exchange", FromRows({{0, 1}, {1, 0}}), FromRows({{0, 1}, {1, 0}})},
      {"3x3 with pivoting", FromRows({{1, 2, 3}, {0, 1, 4}, {5, 6, 0}}),
       FromRows({{-24, 18, 5}, {20, -15, -4}, {-5, 4, 1}})},
      {"smaller first pivot", FromRows({{1, 3}, {2, 4}}), FromRows({{-2, 1.5}, {1, -0.5}})},
      {"1x1", FromRows({{8}}), FromRows({{0.125}})},
  };
  for (const auto& c : cases) {
    TMatrix m = c.input;
    // Inverse overwrites m with its inverse and reports success as its return value.
    EXPECT_TRUE(m.Inverse()) << c.name;
    ExpectMatrixNear(m, c.expected, 1e-12, c.name);
  }
}

TEST(MatrixLibrary, InverseTimesMatrixIsIdentity) {
  const TMatrix a = FromRows({{4, -2, 1, 0.5},
                              {3, 6, -4, 2},
                              {2, 1, 8, -3},
                              {-1, 0.25, 2, 5}});
  TMatrix inverse = a;
  ASSERT_TRUE(inverse.Inverse());
  ExpectMatrixNear(a.Multiply(inverse),
                   FromRows({{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}), 1e-13,
                   "A times its inverse");
}

TEST(MatrixLibrary, InverseOfComplexMatrix) {
  // [[1, i], [−i, 2]] has determinant 1 and the inverse [[2, −i], [i, 1]].
  TMatrix m(2, 2);
  // Column 2, row 1 is the upper-right entry i, and column 1, row 2 is the lower-left entry −i.
  m.SetItem(1, 1, {1, 0});
  m.SetItem(2, 1, {0, 1});
  m.SetItem(1, 2, {0, -1});
  m.SetItem(2, 2, {2, 0});
  ASSERT_TRUE(m.Inverse());
  TMatrix expected(2, 2);
  expected.SetItem(1, 1, {2, 0});
  expected.SetItem(2, 1, {0, -1});
  expected.SetItem(1, 2, {0, 1});
  expected.SetItem(2, 2, {1, 0});
  ExpectMatrixNear(m, expected, 1e-15, "complex");
}

// A zero pivot raises nothing; the caller learns it from the result, and the
// matrix keeps its shape. (Only an exact zero stops the elimination.)
TEST(MatrixLibrary, SingularMatrixIsReportedNotRaised) {
  for (TMatrix m : {FromRows({{1, 2}, {2, 4}}), FromRows({{0, 0}, {0, 0}}),
                    FromRows({{1, 2, 3}, {2, 4, 6}, {1, 1, 1}})}) {
    const int n = m.RowCount();
    // This starts as true, so if Inverse throws, the flag keeps that value and the EXPECT_FALSE
    // below fails as well.
    bool result = true;
    EXPECT_NO_THROW(result = m.Inverse());
    EXPECT_FALSE(result);
    EXPECT_EQ(m.ColCount(), n);
    EXPECT_EQ(m.RowCount(), n);
  }
}

TEST(MatrixLibrary, InverseOfNonSquareRaisesTheFixedMessage) {
  TMatrix m = FromRows({{1, 2, 3}, {4, 5, 6}});
  try {
    m.Inverse();
    FAIL() << "no error";
  } catch (const MatrixError& e) {
    EXPECT_EQ(e.Kind(), MatrixErrorKind::kNotSquare);
    EXPECT_STREQ(e.what(), "Matrix Not Square.");
  }
}

TEST(MatrixLibrary, AssignAndSetSize) {
  const TMatrix source = FromRows({{1, 2}, {3, 4}, {5, 6}});
  // The element count is 6 either way, but the shape is 3 columns by 2 rows against the source's 2
  // by 3. Assign must take the source's shape and overwrite the value placed at (3, 2).
  TMatrix same(3, 2);  // same number of elements, other shape
  same.SetItem(3, 2, {9, 9});
  same.Assign(source);
  ExpectMatrixNear(same, source, 0, "same element count");
  TMatrix other(1, 1);
  other.Assign(source);
  ExpectMatrixNear(other, source, 0, "other element count");
  other.SetItem(1, 1, {7, 0});
  EXPECT_EQ(source.GetItem(1, 1).Re, 1);  // a copy, not shared storage

  // Only the new shape is checked here, not the contents.
  other.SetSize(4, 1);
  EXPECT_EQ(other.ColCount(), 4);
  EXPECT_EQ(other.RowCount(), 1);
}

// The use the report makes of it: least squares (AᵀA)⁻¹·Aᵀ·L.
TEST(MatrixLibrary, LeastSquaresLineFit) {
  // y = 2 + 3x observed at x = 0…4 with residuals that leave the line as it is.
  const double xs[] = {0, 1, 2, 3, 4};
  // These residuals sum to 0, and their sum weighted by x is −0.2 + 0.6 − 0.4 = 0. The normal
  // equations therefore give exactly intercept 2 and slope 3.
  const double noise[] = {0.1, -0.2, 0, 0.2, -0.1};
  // A has 2 columns and 5 rows: a column of ones and a column of x values. L is one column of the
  // observed y values.
  TMatrix a(2, 5);
  TMatrix l(1, 5);
  for (int i = 0; i < 5; ++i) {
    a.SetItem(1, i + 1, {1, 0});
    a.SetItem(2, i + 1, {xs[i], 0});
    l.SetItem(1, i + 1, {2 + 3 * xs[i] + noise[i], 0});
  }
  TMatrix at = a;
  at.Transpose();
  TMatrix normal = at.Multiply(a);
  ASSERT_TRUE(normal.Inverse());
  // The solution has one column and 2 rows. Row 1 holds the intercept and row 2 the slope, which
  // is why they are read as (1, 1) and (1, 2).
  const TMatrix solution = normal.Multiply(at).Multiply(l);
  ASSERT_EQ(solution.RowCount(), 2);
  EXPECT_NEAR(solution.GetItem(1, 1).Re, 2.0, 1e-12);
  EXPECT_NEAR(solution.GetItem(1, 2).Re, 3.0, 1e-12);
}

}  // namespace
}  // namespace pelmorant
