/*
 * Implements complex arithmetic and the TMatrix operations over a row-major vector in which a null
 * entry stands for a zero element. GetItem and SetItem keep that rule, and every reshaping step
 * works on whole entries: it moves them with std::move or std::swap, or leaves new ones null.
 * Transpose is built from InsertCols or AddRow, Exchange and DeleteRow or DeleteCol. Inverse
 * appends an identity block with AddCol, eliminates, back-substitutes on the right half and then
 * deletes the left n columns, so the right half becomes the matrix.
 */
#include "geodesy/mmatrix.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace pelmorant {

namespace {

// A number in the general format: up to 15 significant digits, no trailing
// zeros, a point as the decimal separator whatever the locale.
std::string GeneralNumber(double x) {
  char buffer[64];
  // General format with precision 15 drops trailing zeros and switches to an exponent for large or
  // small magnitudes, for example 0.5 gives "0.5" and 1e20 gives "1e+20".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

// A null entry stays null, so a copied matrix allocates only for its non-zero elements, as the
// original does.
std::unique_ptr<Complex> CopyOf(const std::unique_ptr<Complex>& item) {
  return item ? std::make_unique<Complex>(*item) : nullptr;
}

}  // namespace

Complex ComplexDiv(const Complex& a, const Complex& b) {
  // d is |b|², and a/b is computed as a·conj(b)/|b|²; for example (1, 0)/(0, 1) gives d = 1, Re =
  // 0 and Im = −1.
  const double d = b.Re * b.Re + b.Im * b.Im;
  if (d == 0) {
    std::string message = "Evaluting Can't Complete Because Descriminant of ";
    message += ComplexToStr(b);
    message += " Equal Zero";
    throw MatrixError(MatrixErrorKind::kDivisionByZero, message);
  }
  return {(a.Re * b.Re + a.Im * b.Im) / d, (a.Im * b.Re - a.Re * b.Im) / d};
}

std::string ComplexToStr(const Complex& z) {
  std::string text;
  if (z.Re != 0) text = GeneralNumber(z.Re);
  // A negative imaginary part brings its own minus sign from GeneralNumber, so only a positive one
  // after a real part needs the '+'.
  if (z.Im > 0 && z.Re != 0) text += '+';
  if (z.Im != 0) {
    text += GeneralNumber(z.Im);
    text += 'i';
  }
  // Both parts zero leave the text empty.
  if (text.empty()) return std::string(1, '0');
  return text;
}

TMatrix::TMatrix(int cols, int rows) { SetSize(cols, rows); }

TMatrix::TMatrix(const TMatrix& other)
    : colCount_(other.colCount_), rowCount_(other.rowCount_) {
  items_.reserve(other.items_.size());
  for (const auto& item : other.items_) items_.push_back(CopyOf(item));
}

TMatrix& TMatrix::operator=(const TMatrix& other) {
  if (this != &other) Assign(other);
  return *this;
}

Complex TMatrix::GetItem(int col, int row) const {
  if (!Inside(col, row)) return ComplexZero();
  const auto& item = items_[IndexOf(col, row)];
  return item ? *item : ComplexZero();
}

void TMatrix::SetItem(int col, int row, const Complex& value) {
  if (!Inside(col, row)) return;
  auto& item = items_[IndexOf(col, row)];
  // Storing zero as null keeps the sparse invariant that only non-zero elements own storage.
  if (IsZero(value)) {
    item.reset();
  } else if (item) {
    *item = value;
  } else {
    item = std::make_unique<Complex>(value);
  }
}

void TMatrix::AddRow() {
  // In row-major order a new last row is just colCount_ trailing entries, and resize makes them
  // null, which reads as zero.
  items_.resize(items_.size() + static_cast<std::size_t>(colCount_));
  ++rowCount_;
}

void TMatrix::DeleteRow(int row) {
  if (row < 1 || row > rowCount_) return;
  const auto first = items_.begin() + static_cast<std::ptrdiff_t>(IndexOf(1, row));
  items_.erase(first, first + colCount_);
  --rowCount_;
}

void TMatrix::InsertCols(int after, int count) {
  if (after < 0 || after > colCount_ || count < 1) return;
  const int newCols = colCount_ + count;
  // Every row's entries shift, so the vector is rebuilt; with 2 columns, after = 1 and count = 1,
  // old column 2 moves to column 3 and the new column 2 stays null.
  std::vector<std::unique_ptr<Complex>> items(static_cast<std::size_t>(newCols) *
                                              static_cast<std::size_t>(rowCount_));
  for (int r = 1; r <= rowCount_; ++r) {
    for (int c = 1; c <= colCount_; ++c) {
      const int target = c <= after ? c : c + count;
      items[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(newCols) +
            static_cast<std::size_t>(target - 1)] = std::move(items_[IndexOf(c, r)]);
    }
  }
  items_ = std::move(items);
  colCount_ = newCols;
}

void TMatrix::DeleteCol(int col) {
  if (col < 1 || col > colCount_) return;
  const int newCols = colCount_ - 1;
  std::vector<std::unique_ptr<Complex>> items;
  items.reserve(static_cast<std::size_t>(newCols) * static_cast<std::size_t>(rowCount_));
  for (int r = 1; r <= rowCount_; ++r) {
    for (int c = 1; c <= colCount_; ++c) {
      if (c != col) items.push_back(std::move(items_[IndexOf(c, r)]));
    }
  }
  items_ = std::move(items);
  colCount_ = newCols;
}

void TMatrix::Exchange(int col1, int row1, int col2, int row2) {
  if (!Inside(col1, row1) || !Inside(col2, row2)) return;
  std::swap(items_[IndexOf(col1, row1)], items_[IndexOf(col2, row2)]);
}

void TMatrix::Transpose() {
  if (colCount_ == 1 || rowCount_ == 1) {
    // A vector keeps its entry order; only its shape turns.
    std::swap(colCount_, rowCount_);
    return;
  }
  // Pad to a square, mirror at the diagonal, cut the padding off again.
  const int cols = colCount_;
  const int rows = rowCount_;
  const int difference = std::abs(cols - rows);
  if (cols < rows) {
    // A 3-column, 2-row matrix gets one added row to become 3×3. It is mirrored, and DeleteCol
    // then removes column 3, which holds only padding. The result has 2 columns and 3 rows.
    InsertCols(colCount_, difference);
  } else {
    for (int i = 0; i < difference; ++i) AddRow();
  }
  const int size = rowCount_;
  for (int p = 1; p <= size; ++p) {
    // Starting g at p swaps each off-diagonal pair exactly once; g = p swaps a diagonal element
    // with itself.
    for (int g = p; g <= size; ++g) Exchange(g, p, p, g);
  }
  if (cols < rows) {
    for (int i = 0; i < difference; ++i) DeleteRow(rowCount_);
  } else {
    for (int i = 0; i < difference; ++i) DeleteCol(colCount_);
  }
}

TMatrix TMatrix::Multiply(const TMatrix& other) const {
  if (colCount_ != other.rowCount_) {
    throw MatrixError(MatrixErrorKind::kDimensionMismatch,
                      "Operation can't complete because first matrix column count not equal "
                      "second matrix row count.");
  }
  TMatrix result(other.colCount_, rowCount_);
  for (int i = 1; i <= rowCount_; ++i) {
    for (int j = 1; j <= other.colCount_; ++j) {
      Complex sum = ComplexZero();
      for (int k = 1; k <= colCount_; ++k) {
        // Element (j, i) of the result is the sum over k of self(k, i)·other(j, k).
        sum = ComplexAdd(sum, ComplexMul(GetItem(k, i), other.GetItem(j, k)));
      }
      result.SetItem(j, i, sum);
    }
  }
  return result;
}

bool TMatrix::Inverse() {
  if (colCount_ != rowCount_) throw MatrixError(MatrixErrorKind::kNotSquare, "Matrix Not Square.");
  const int n = rowCount_;

  // The identity on the right: [self | I].
  for (int c = 1; c <= n; ++c) {
    AddCol();
    // Each AddCol appends column n + c, and the 1 goes into row c of it, forming the identity
    // block.
    SetItem(n + c, c, MakeComplex(1, 0));
  }

  bool singular = false;
  for (int r = 1; r <= n; ++r) {
    // Partial pivot: the real part alone decides, the first largest wins.
    int p = r;
    Complex pivot = GetItem(r, r);
    for (int k = r + 1; k <= n; ++k) {
      const Complex candidate = GetItem(r, k);
      // A candidate displaces the pivot only by a larger absolute real part, so a purely imaginary
      // candidate never wins. The zero test below checks both parts.
      if (std::fabs(candidate.Re) > std::fabs(pivot.Re)) {
        p = k;
        pivot = candidate;
      }
    }
    if (IsZero(pivot)) {
      singular = true;
      break;
    }
    if (p != r) {
      // Columns left of r are never read again.
      for (int m = r; m <= 2 * n; ++m) Exchange(m, r, m, p);
    }
    // The pivot element itself keeps its value; it is not read again.
    for (int m = r + 1; m <= 2 * n; ++m) SetItem(m, r, ComplexDiv(GetItem(m, r), pivot));
    // Only rows below r are eliminated, so the left half becomes upper triangular; column r below
    // the diagonal keeps stale values that later pivot searches never read.
    for (int v = r + 1; v <= n; ++v) {
      const Complex factor = GetItem(r, v);
      for (int m = r + 1; m <= 2 * n; ++m) {
        SetItem(m, v, ComplexSub(GetItem(m, v), ComplexMul(GetItem(m, r), factor)));
      }
    }
  }

  if (!singular) {
    // Back substitution on the right half.
    for (int c = n + 1; c <= 2 * n; ++c) {
      // Row n is already final; each row above subtracts the stored upper entries (k, r) times the
      // solved rows k.
      for (int r = n - 1; r >= 1; --r) {
        for (int k = r + 1; k <= n; ++k) {
          SetItem(c, r, ComplexSub(GetItem(c, r), ComplexMul(GetItem(k, r), GetItem(c, k))));
        }
      }
    }
  }

  // This also runs on a singular matrix, so the left half is dropped either way.
  for (int i = 0; i < n; ++i) DeleteCol(1);
  return !singular;
}

void TMatrix::SetSize(int cols, int rows) {
  colCount_ = cols > 0 ? cols : 0;
  rowCount_ = rows > 0 ? rows : 0;
  items_.clear();
  items_.resize(static_cast<std::size_t>(colCount_) * static_cast<std::size_t>(rowCount_));
}

void TMatrix::Assign(const TMatrix& other) {
  if (this == &other) return;
  // A matrix with the same entry count, such as 2×3 and 3×2, is overwritten in place, and SetItem
  // frees entries that become zero.
  if (items_.size() != other.items_.size()) {
    SetSize(other.colCount_, other.rowCount_);
  } else {
    colCount_ = other.colCount_;
    rowCount_ = other.rowCount_;
  }
  for (int r = 1; r <= rowCount_; ++r) {
    for (int c = 1; c <= colCount_; ++c) SetItem(c, r, other.GetItem(c, r));
  }
}

}  // namespace pelmorant
