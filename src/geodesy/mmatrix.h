// A small matrix of complex numbers with sparse storage of zeros, for the
// least-squares fits of the report: it fills a design matrix A and an
// observation vector L and computes (AᵀA)⁻¹·Aᵀ·L.
//
// Indices are always given column first, then row, both counted from 1.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmorant {

struct Complex {
  double Re = 0;
  double Im = 0;
};

// What went wrong in a matrix or complex operation; the message texts are
// fixed English texts that callers may show.
enum class MatrixErrorKind {
  kDivisionByZero,     // ComplexDiv by (0, 0)
  kDimensionMismatch,  // Multiply with self.ColCount ≠ other.RowCount
  kNotSquare,          // Inverse of a non-square matrix
};

class MatrixError : public std::runtime_error {
 public:
  MatrixError(MatrixErrorKind kind, const std::string& message)
      : std::runtime_error(message), kind_(kind) {}
  MatrixErrorKind Kind() const { return kind_; }

 private:
  MatrixErrorKind kind_;
};

constexpr Complex MakeComplex(double re, double im) { return {re, im}; }
constexpr Complex ComplexZero() { return {0, 0}; }
// True when both parts are exactly 0.
constexpr bool IsZero(const Complex& z) { return z.Re == 0 && z.Im == 0; }
constexpr Complex ComplexAdd(const Complex& a, const Complex& b) {
  return {a.Re + b.Re, a.Im + b.Im};
}
constexpr Complex ComplexSub(const Complex& a, const Complex& b) {
  return {a.Re - b.Re, a.Im - b.Im};
}
constexpr Complex ComplexMul(const Complex& a, const Complex& b) {
  return {a.Re * b.Re - a.Im * b.Im, a.Im * b.Re + a.Re * b.Im};
}
// a / b. Throws MatrixError (kDivisionByZero) "Evaluting Can't Complete
// Because Descriminant of <b> Equal Zero" when b is (0, 0).
Complex ComplexDiv(const Complex& a, const Complex& b);
// (3, 4) → "3+4i", (3, −4) → "3-4i", (0, −2) → "-2i", (0, 0) → "0"; each
// part in the general number format (up to 15 significant digits).
std::string ComplexToStr(const Complex& z);

class TMatrix {
 public:
  // cols × rows, all elements zero.
  TMatrix(int cols = 0, int rows = 0);
  TMatrix(const TMatrix& other);
  TMatrix& operator=(const TMatrix& other);
  TMatrix(TMatrix&&) noexcept = default;
  TMatrix& operator=(TMatrix&&) noexcept = default;
  ~TMatrix() = default;

  int ColCount() const { return colCount_; }
  int RowCount() const { return rowCount_; }

  // The element (col, row); an element outside the matrix reads as zero.
  Complex GetItem(int col, int row) const;
  // Stores the element; a zero frees its storage. Outside the matrix the
  // call does nothing.
  void SetItem(int col, int row, const Complex& value);

  // Appends a zero row.
  void AddRow();
  // Removes the row; a row outside 1…RowCount is ignored.
  void DeleteRow(int row);
  // Inserts `count` zero columns behind column `after` (after = ColCount
  // appends). Nothing happens for after outside 0…ColCount or count < 1.
  void InsertCols(int after, int count);
  void AddCol() { InsertCols(colCount_, 1); }
  // Removes the column; a column outside 1…ColCount is ignored.
  void DeleteCol(int col);
  // Swaps two elements; nothing happens when either lies outside.
  void Exchange(int col1, int row1, int col2, int row2);

  // In place. A vector (one column or one row) only swaps its counts; any
  // other matrix is padded to a square with zeros, mirrored, and cut back.
  void Transpose();
  // self × other, a new matrix of other.ColCount columns and RowCount rows.
  // Throws MatrixError (kDimensionMismatch) when ColCount ≠ other.RowCount.
  TMatrix Multiply(const TMatrix& other) const;
  // In place, by Gauss–Jordan with a partial pivot chosen by the real part.
  // Throws MatrixError (kNotSquare) for a non-square matrix. Returns false
  // when a zero pivot stopped the elimination (a singular matrix): the
  // content is then not an inverse and must not be used as one.
  bool Inverse();
  // New dimensions, every element zero.
  void SetSize(int cols, int rows);
  // Element-by-element copy of `other`.
  void Assign(const TMatrix& other);

 private:
  bool Inside(int col, int row) const {
    return col >= 1 && col <= colCount_ && row >= 1 && row <= rowCount_;
  }
  std::size_t IndexOf(int col, int row) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(colCount_) +
           static_cast<std::size_t>(col - 1);
  }

  int colCount_ = 0;
  int rowCount_ = 0;
  // Row-major: (col, row) is entry (row − 1)·ColCount + (col − 1). A null
  // entry is a zero element; only non-zero elements own storage.
  std::vector<std::unique_ptr<Complex>> items_;
};

}  // namespace pelmorant
