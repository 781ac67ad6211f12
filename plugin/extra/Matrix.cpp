// CMatrix: storage shared between copies until one writes, the arithmetic and inversion kernels, and the exchange
// with archives, safe arrays, the clipboard and comma-separated files.
#include "Matrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "DecimalText.h"

// Holds a matrix of doubles row by row in a counted block that copies share, and writers call
// Detach to get a block of their own first. Operations that change the shape build a new matrix
// and take its block over at the end, so a failure on the way leaves the old values standing.
// Elements are addressed column first, then row. Misuse is reported by throwing a MATRIX_ERR
// value, while memory and archive failures throw MFC exceptions. Archives and safe arrays are
// walked column by column, CSV files and the clipboard text row by row.
IMPLEMENT_SERIAL(CMatrix, CObject, 1)

namespace {

// Rows of the left matrix that one pass of the product keeps in cache.
const int kProductBlock = 64;

void CheckSize(int columns, int rows) {
  if (columns < 1 || rows < 1) throw MATRIX_ERR_SIZE;
}

}  // namespace

// --- CMatrixHelper ---

CMatrixHelper::CMatrixHelper(CMatrix* matrix, int column)
    : m_pMatrix(matrix), m_pConstMatrix(NULL), m_nColumn(column) {}

CMatrixHelper::CMatrixHelper(const CMatrix* matrix, int column)
    : m_pMatrix(NULL), m_pConstMatrix(matrix), m_nColumn(column) {}

double& CMatrixHelper::operator[](int r) {
  if (!m_pMatrix) return const_cast<double&>(static_cast<const CMatrixHelper&>(*this)[r]);
  // The index is checked before Detach, so a bad row doesn't cost a copy.
  size_t index = m_pMatrix->IndexOf(m_nColumn, r);
  // Even a plain read through a non-const matrix detaches, because the returned reference may be
  // written to.
  m_pMatrix->Detach();
  return m_pMatrix->m_pData[index];
}

const double& CMatrixHelper::operator[](int r) const {
  const CMatrix* matrix = m_pMatrix ? m_pMatrix : m_pConstMatrix;
  return matrix->m_pData[matrix->IndexOf(m_nColumn, r)];
}

// --- Storage ---

double* CMatrix::NewBlock(int columns, int rows, bool zeroed) {
  CheckSize(columns, rows);
  size_t count = (size_t)columns * (size_t)rows;
  // Keeps the byte count on the next line, eight bytes a value plus the counter, from wrapping
  // round.
  if (count > (SIZE_MAX - sizeof(LONG)) / sizeof(double)) AfxThrowMemoryException();
  size_t bytes = count * sizeof(double) + sizeof(LONG);
  double* block = static_cast<double*>(zeroed ? calloc(1, bytes) : malloc(bytes));
  if (!block) AfxThrowMemoryException();
  RefCount(block, columns, rows) = 1;
  return block;
}

// The counter sits right behind the last value: for 3 columns and 2 rows at block + 6, which is
// byte 48. The sizes passed must therefore be those the block was made with.
LONG& CMatrix::RefCount(double* block, int columns, int rows) {
  return *reinterpret_cast<LONG*>(block + (size_t)columns * (size_t)rows);
}

void CMatrix::Release() {
  // The counter is found through m_nCols and m_nRows, so they may change only after this call.
  if (m_pData && --RefCount(m_pData, m_nCols, m_nRows) == 0) free(m_pData);
  m_pData = NULL;
}

// Overwrites the pointer without releasing it; a caller that holds a block calls Release first.
void CMatrix::Share(const CMatrix& other) {
  m_nCols = other.m_nCols;
  m_nRows = other.m_nRows;
  m_pData = other.m_pData;
  // The count is a plain increment, not an interlocked one, so matrices sharing a block must not
  // be copied or released on several threads at once.
  ++RefCount(m_pData, m_nCols, m_nRows);
}

// Both matrices share the block for a moment; when the temporary passed in is destroyed, this
// matrix is left as the only owner.
void CMatrix::TakeOver(CMatrix& other) {
  if (this == &other) return;
  Release();
  Share(other);
}

void CMatrix::Detach() {
  if (RefCount(m_pData, m_nCols, m_nRows) == 1) return;
  // The copy is made before the old count drops, so a failed allocation leaves the matrix as it
  // was. Zeroing is skipped since the next line fills the whole block.
  double* own = NewBlock(m_nCols, m_nRows, false);
  memcpy(own, m_pData, (size_t)m_nCols * (size_t)m_nRows * sizeof(double));
  --RefCount(m_pData, m_nCols, m_nRows);
  m_pData = own;
}

size_t CMatrix::IndexOf(int c, int r) const {
  if (c < 0 || c >= m_nCols || r < 0 || r >= m_nRows) throw MATRIX_ERR_INDEX;
  // With 4 columns, column 1 of row 2 lies at 1 + 2 x 4 = 9.
  return (size_t)c + (size_t)r * (size_t)m_nCols;
}

// --- Construction ---

CMatrix::CMatrix() : m_nCols(1), m_nRows(1), m_pData(NewBlock(1, 1)) {}

CMatrix::CMatrix(int columns, int rows) : m_nCols(columns), m_nRows(rows), m_pData(NewBlock(columns, rows)) {}

CMatrix::CMatrix(int size, bool identity) : m_nCols(size), m_nRows(size), m_pData(NewBlock(size, size)) {
  if (identity) {
    // Only the diagonal is written; the rest relies on the block starting at zero.
    for (int i = 0; i < size; ++i) At(i, i) = 1.0;
  }
}

CMatrix::CMatrix(const CMatrix& other) : CObject(), m_pData(NULL) { Share(other); }

CMatrix::CMatrix(VARIANT& var) : m_nCols(0), m_nRows(0), m_pData(NULL) {
  if (!(var.vt & VT_ARRAY)) throw MATRIX_ERR_NOT_SAFEARRAY;
  // The exact comparison also refuses an array passed by reference, whose type carries VT_BYREF as
  // well.
  if (var.vt != (VT_ARRAY | VT_R8)) throw MATRIX_ERR_NOT_DOUBLE_SAFEARRAY;
  SAFEARRAY* array = var.parray;
  if (!array) throw MATRIX_ERR_SAFEARRAY_ACCESS;
  VARTYPE elementType = VT_EMPTY;
  // The variant's type is only a label, so the array itself is asked too. When it can't tell its
  // type, the element size alone decides.
  if (SafeArrayGetElemsize(array) != sizeof(double) ||
      (SUCCEEDED(SafeArrayGetVartype(array, &elementType)) && elementType != VT_R8))
    throw MATRIX_ERR_NOT_DOUBLE_SAFEARRAY;
  if (SafeArrayGetDim(array) != 2) throw MATRIX_ERR_SAFEARRAY_DIMENSIONS;
  LONG lower1, upper1, lower2, upper2;
  if (FAILED(SafeArrayGetLBound(array, 1, &lower1)) || FAILED(SafeArrayGetUBound(array, 1, &upper1)) ||
      FAILED(SafeArrayGetLBound(array, 2, &lower2)) || FAILED(SafeArrayGetUBound(array, 2, &upper2)))
    throw MATRIX_ERR_SAFEARRAY_ACCESS;
  // Computed in 64 bits, because the distance between two LONG bounds may not fit in a LONG.
  // Bounds 0 and 4 give 5 columns.
  LONGLONG columns = (LONGLONG)upper1 - lower1 + 1;
  LONGLONG rows = (LONGLONG)upper2 - lower2 + 1;
  if (columns < 1 || rows < 1 || columns > INT32_MAX || rows > INT32_MAX) throw MATRIX_ERR_SAFEARRAY_ACCESS;
  void* data = NULL;
  if (FAILED(SafeArrayAccessData(array, &data))) throw MATRIX_ERR_SAFEARRAY_ACCESS;
  m_nCols = (int)columns;
  m_nRows = (int)rows;
  try {
    m_pData = NewBlock(m_nCols, m_nRows);
  } catch (...) {
    // The array is locked by SafeArrayAccessData, so a failed allocation must unlock it before the
    // exception goes on.
    SafeArrayUnaccessData(array);
    throw;
  }
  const double* values = static_cast<const double*>(data);
  for (int c = 0; c < m_nCols; ++c) {
    // Row numbers run fastest here, as in GetSafeArray, so a matrix sent out and read back keeps
    // its elements in place: with 3 rows, element (1, 0) is value 3.
    for (int r = 0; r < m_nRows; ++r) At(c, r) = values[(size_t)c * (size_t)m_nRows + (size_t)r];
  }
  SafeArrayUnaccessData(array);
}

CMatrix::~CMatrix() { Release(); }

CMatrix& CMatrix::operator=(const CMatrix& other) {
  // Matrices already sharing a block have nothing to exchange.
  if (this != &other && m_pData != other.m_pData) {
    Release();
    Share(other);
  }
  return *this;
}

void CMatrix::SetSize(int columns, int rows) {
  // The new block starts at zero, so the old values aren't carried over. An invalid size throws
  // here, before this matrix changes.
  CMatrix fresh(columns, rows);
  TakeOver(fresh);
}

void CMatrix::GetNumericRange(double& min, double& max) const {
  min = max = m_pData[0];
  size_t count = (size_t)m_nCols * (size_t)m_nRows;
  for (size_t i = 1; i < count; ++i) {
    min = std::min(min, m_pData[i]);
    max = std::max(max, m_pData[i]);
  }
}

// --- Elements ---

bool CMatrix::SetElement(int c, int r, double value) {
  size_t index = IndexOf(c, r);
  Detach();
  m_pData[index] = value;
  return true;
}

CMatrixHelper CMatrix::operator[](int c) {
  // Only the column can be checked here; the helper checks the row when its own index is given.
  if (c < 0 || c >= m_nCols) throw MATRIX_ERR_INDEX;
  return CMatrixHelper(this, c);
}

const CMatrixHelper CMatrix::operator[](int c) const {
  if (c < 0 || c >= m_nCols) throw MATRIX_ERR_INDEX;
  return CMatrixHelper(this, c);
}

bool CMatrix::operator==(const CMatrix& other) const {
  if (this == &other || m_pData == other.m_pData) return true;
  if (m_nCols != other.m_nCols || m_nRows != other.m_nRows) return false;
  // Compares bits, not numbers: 0.0 and -0.0 count as different, and NaNs with the same bits as
  // equal.
  return memcmp(m_pData, other.m_pData, (size_t)m_nCols * (size_t)m_nRows * sizeof(double)) == 0;
}

// --- Shape ---

void CMatrix::Transpose() {
  CMatrix transposed = GetTransposed();
  TakeOver(transposed);
}

CMatrix CMatrix::GetTransposed() const {
  CMatrix t(m_nRows, m_nCols);
  for (int r = 0; r < m_nRows; ++r) {
    for (int c = 0; c < m_nCols; ++c) t.At(r, c) = At(c, r);
  }
  return t;
}

CMatrix CMatrix::ExtractSubMatrix(int c0, int r0, int columns, int rows) const {
  // The sums are taken in 64 bits, so a large start can't wrap past the test. With 5 columns,
  // start 3 takes 2 columns (5 > 5 is false) but not 3.
  if (c0 < 0 || r0 < 0 || columns < 1 || rows < 1 || (LONGLONG)c0 + columns > m_nCols || (LONGLONG)r0 + rows > m_nRows)
    throw MATRIX_ERR_SUBMATRIX;
  CMatrix sub(columns, rows);
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) sub.At(i, j) = At(c0 + i, r0 + j);
  }
  return sub;
}

void CMatrix::SetSubMatrix(int c0, int r0, const CMatrix& m) {
  if (c0 < 0 || r0 < 0 || (LONGLONG)c0 + m.m_nCols > m_nCols || (LONGLONG)r0 + m.m_nRows > m_nRows)
    throw MATRIX_ERR_SUBMATRIX;
  CMatrix source(m);  // m may share this matrix's storage
  // While source holds a share, Detach moves this matrix to a new block when the two were one, so
  // the loop doesn't read cells it has just written.
  Detach();
  for (int j = 0; j < source.m_nRows; ++j) {
    for (int i = 0; i < source.m_nCols; ++i) At(c0 + i, r0 + j) = source.At(i, j);
  }
}

CMatrix CMatrix::ExtractDiagonal() const {
  if (m_nCols != m_nRows) throw MATRIX_ERR_DIAGONAL;
  // The diagonal comes back as a single row of n columns.
  CMatrix diagonal(m_nCols, 1);
  for (int i = 0; i < m_nCols; ++i) diagonal.At(i, 0) = At(i, i);
  return diagonal;
}

CMatrix CMatrix::GetConcatinatedColumns(const CMatrix& m) const {
  if (m_nRows != m.m_nRows) throw MATRIX_ERR_CONCATENATE;
  CMatrix joined(m_nCols + m.m_nCols, m_nRows);
  joined.SetSubMatrix(0, 0, *this);
  joined.SetSubMatrix(m_nCols, 0, m);
  return joined;
}

CMatrix CMatrix::GetConcatinatedRows(const CMatrix& m) const {
  if (m_nCols != m.m_nCols) throw MATRIX_ERR_CONCATENATE;
  CMatrix joined(m_nCols, m_nRows + m.m_nRows);
  joined.SetSubMatrix(0, 0, *this);
  joined.SetSubMatrix(0, m_nRows, m);
  return joined;
}

void CMatrix::ConcatinateColumns(const CMatrix& m) {
  CMatrix joined = GetConcatinatedColumns(m);
  TakeOver(joined);
}

void CMatrix::ConcatinateRows(const CMatrix& m) {
  CMatrix joined = GetConcatinatedRows(m);
  TakeOver(joined);
}

// An index equal to the column count inserts behind the last column.
void CMatrix::AddColumn(const double* v) { InsertCol(m_nCols, v); }

void CMatrix::AddRow(const double* v) { InsertRow(m_nRows, v); }

// v must hold one value for each column. It may point into this matrix, since the old block is
// released only after the new one is filled.
void CMatrix::InsertRow(int r, const double* v) {
  if (!v) throw MATRIX_ERR_INVALID_OPERATION;
  // Out-of-range positions are pulled to the ends: with 3 rows, -2 inserts at the top and 9
  // appends.
  r = std::max(0, std::min(r, m_nRows));
  CMatrix grown(m_nCols, m_nRows + 1);
  for (int j = 0; j < grown.m_nRows; ++j) {
    for (int i = 0; i < m_nCols; ++i) grown.At(i, j) = j < r ? At(i, j) : (j == r ? v[i] : At(i, j - 1));
  }
  TakeOver(grown);
}

// v must hold one value for each row; the position is clamped as in InsertRow.
void CMatrix::InsertCol(int c, const double* v) {
  if (!v) throw MATRIX_ERR_INVALID_OPERATION;
  c = std::max(0, std::min(c, m_nCols));
  CMatrix grown(m_nCols + 1, m_nRows);
  for (int j = 0; j < m_nRows; ++j) {
    for (int i = 0; i < grown.m_nCols; ++i) grown.At(i, j) = i < c ? At(i, j) : (i == c ? v[j] : At(i - 1, j));
  }
  TakeOver(grown);
}

int CMatrix::DeleteRow(int r) {
  // A matrix has at least one row, so the last one is refused with 0, like an index out of range.
  if (m_nRows == 1 || r < 0 || r >= m_nRows) return 0;
  CMatrix shrunk(m_nCols, m_nRows - 1);
  for (int j = 0; j < shrunk.m_nRows; ++j) {
    for (int i = 0; i < m_nCols; ++i) shrunk.At(i, j) = At(i, j < r ? j : j + 1);
  }
  TakeOver(shrunk);
  return 1;
}

int CMatrix::DeleteCol(int c) {
  if (m_nCols == 1 || c < 0 || c >= m_nCols) return 0;
  CMatrix shrunk(m_nCols - 1, m_nRows);
  for (int j = 0; j < m_nRows; ++j) {
    for (int i = 0; i < shrunk.m_nCols; ++i) shrunk.At(i, j) = At(i < c ? i : i + 1, j);
  }
  TakeOver(shrunk);
  return 1;
}

CMatrix CMatrix::GetSquareMatrix() const {
  int n = std::min(m_nCols, m_nRows);
  // The shorter side has step 1 and the longer one is sampled evenly: 7 columns by 3 rows give n =
  // 3 and step 2, so columns 0, 2 and 4 are kept.
  int columnStep = m_nCols / n;
  int rowStep = m_nRows / n;
  CMatrix square(n, n);
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) square.At(i, j) = At(columnStep * i, rowStep * j);
  }
  return square;
}

void CMatrix::MakeSquare() {
  CMatrix square = GetSquareMatrix();
  TakeOver(square);
}

CMatrix CMatrix::GetNormalised(double lo, double hi) const {
  double min, max;
  GetNumericRange(min, max);
  // Refuses a matrix of equal values, which would divide by zero, and being negated also a range
  // that is NaN.
  if (!(max > min)) throw MATRIX_ERR_ZERO_RANGE;
  // Values from 2 to 6 mapped to 0 to 1 give a scale of 0.25, and 3 becomes 0.25.
  double scale = (1.0 / (max - min)) * (hi - lo);
  CMatrix normalised(m_nCols, m_nRows);
  size_t count = (size_t)m_nCols * (size_t)m_nRows;
  for (size_t i = 0; i < count; ++i) normalised.m_pData[i] = lo + (m_pData[i] - min) * scale;
  return normalised;
}

void CMatrix::Normalise(double lo, double hi) {
  CMatrix normalised = GetNormalised(lo, hi);
  TakeOver(normalised);
}

CMatrix CMatrix::SiftZeroRowAndCol() const {
  CMatrix sifted(*this);
  // Going from the last row up, a deletion moves only rows already tested.
  for (int r = sifted.m_nRows - 1; r >= 0; --r) {
    bool zero = true;
    for (int c = 0; zero && c < sifted.m_nCols; ++c) zero = sifted.At(c, r) == 0.0;
    // DeleteRow refuses the last row and DeleteCol the last column, so a matrix of zeros ends as a
    // single zero.
    if (zero) sifted.DeleteRow(r);
  }
  for (int c = sifted.m_nCols - 1; c >= 0; --c) {
    bool zero = true;
    for (int r = 0; zero && r < sifted.m_nRows; ++r) zero = sifted.At(c, r) == 0.0;
    if (zero) sifted.DeleteCol(c);
  }
  return sifted;
}

// --- Arithmetic ---

void CMatrix::CheckSameSize(const CMatrix& m) const {
  if (m_nCols != m.m_nCols || m_nRows != m.m_nRows) throw MATRIX_ERR_INVALID_OPERATION;
}

CMatrix CMatrix::operator+(const CMatrix& m) const {
  CMatrix sum(*this);
  // The copy shares this matrix's block until += detaches it, which happens after the size check.
  sum += m;
  return sum;
}

CMatrix CMatrix::operator-(const CMatrix& m) const {
  CMatrix difference(*this);
  difference -= m;
  return difference;
}

CMatrix& CMatrix::operator+=(const CMatrix& m) {
  CheckSameSize(m);
  CMatrix other(m);  // keeps m's values when m shares this storage
  Detach();
  size_t count = (size_t)m_nCols * (size_t)m_nRows;
  for (size_t i = 0; i < count; ++i) m_pData[i] += other.m_pData[i];
  return *this;
}

CMatrix& CMatrix::operator-=(const CMatrix& m) {
  CheckSameSize(m);
  CMatrix other(m);
  Detach();
  size_t count = (size_t)m_nCols * (size_t)m_nRows;
  for (size_t i = 0; i < count; ++i) m_pData[i] -= other.m_pData[i];
  return *this;
}

// Row k of the product is a sum of rows of this matrix (contiguous in storage) weighted by m's row k, four rows
// at a time and over blocks of rows that stay in cache.
CMatrix CMatrix::operator*(const CMatrix& m) const {
  // The left matrix's rows are summed against the right one's columns: 2 columns by 3 rows times 3
  // columns by 4 rows gives 2 columns by 4 rows.
  if (m_nRows != m.m_nCols) throw MATRIX_ERR_COMMON_SIZE;
  const int columns = m_nCols;
  const int inner = m_nRows;
  CMatrix product(columns, m.m_nRows);
  const double* a = m_pData;
  const double* b = m.m_pData;
  // With 150 inner rows the blocks are 0 to 63, 64 to 127 and 128 to 149. Each block adds to the
  // same product cells, which therefore have to start at zero.
  for (int n0 = 0; n0 < inner; n0 += kProductBlock) {
    const int n1 = std::min(inner, n0 + kProductBlock);
    for (int k = 0; k < m.m_nRows; ++k) {
      double* __restrict p = product.m_pData + (size_t)k * columns;
      const double* weights = b + (size_t)k * inner;
      int n = n0;
      // Stops while four rows are still left in the block; the loop after it takes the remainder.
      // The 22 rows from 128 to 149 make five groups and two single rows.
      for (; n + 3 < n1; n += 4) {
        const double w0 = weights[n], w1 = weights[n + 1], w2 = weights[n + 2], w3 = weights[n + 3];
        const double* __restrict a0 = a + (size_t)n * columns;
        const double* __restrict a1 = a0 + columns;
        const double* __restrict a2 = a1 + columns;
        const double* __restrict a3 = a2 + columns;
        for (int c = 0; c < columns; ++c) p[c] += a0[c] * w0 + a1[c] * w1 + a2[c] * w2 + a3[c] * w3;
      }
      for (; n < n1; ++n) {
        const double w = weights[n];
        const double* __restrict row = a + (size_t)n * columns;
        for (int c = 0; c < columns; ++c) p[c] += row[c] * w;
      }
    }
  }
  return product;
}

CMatrix& CMatrix::operator*=(const CMatrix& m) {
  // The product is complete before the old block goes, so multiplying a matrix by itself works.
  CMatrix product = *this * m;
  TakeOver(product);
  return *this;
}

CMatrix& CMatrix::operator*=(double factor) {
  Detach();
  size_t count = (size_t)m_nCols * (size_t)m_nRows;
  for (size_t i = 0; i < count; ++i) m_pData[i] *= factor;
  return *this;
}

CMatrix operator*(const CMatrix& m, double factor) {
  CMatrix scaled(m);
  scaled *= factor;
  return scaled;
}

// Element (i, j) is the sum over all rows of column i times column j, giving a square matrix as
// wide as this one. No mean is subtracted.
CMatrix CMatrix::Covariant() const { return *this * GetTransposed(); }

// --- Inversion ---

namespace {

// In-place Gauss-Jordan on n x n values a(i, k) at i + k x n, exchanging i with the largest pivot candidate at each
// step; false when a pivot is zero relative to the matrix's scale (the matrix is singular, though rounding may have
// left a pivot of 1e-17 where exact arithmetic gives 0). The exchanges are undone on k at the end.
bool GaussJordan(double* a, int n) {
  std::vector<int> pivots((size_t)n);
  std::vector<double> factors((size_t)n);
  double scale = 0.0;
  for (size_t i = 0; i < (size_t)n * (size_t)n; ++i) scale = std::max(scale, std::fabs(a[i]));
  // For n = 3 and a largest value of 1000 the limit is about 6.7e-13. A matrix of zeros gives
  // limit 0, which is why the test below uses <= and not <.
  const double smallest = scale * n * std::numeric_limits<double>::epsilon();
  for (int i = 0; i < n; ++i) {
    double* column = a + (size_t)i * n;  // a(., i)
    int best = i;
    // Entries before i already served as pivots, so the search covers only i and those after it.
    for (int j = i + 1; j < n; ++j) {
      if (std::fabs(column[j]) > std::fabs(column[best])) best = j;
    }
    pivots[i] = best;
    if (best != i) {
      for (int k = 0; k < n; ++k) std::swap(a[i + (size_t)k * n], a[best + (size_t)k * n]);
    }
    const double p = column[i];
    // A NaN pivot passes the comparison, so it needs the separate test for being finite.
    if (std::fabs(p) <= smallest || !std::isfinite(p)) return false;
    // The column is overwritten below, so its multipliers are saved first. A factor of 0 at i
    // keeps the pivot row out of the elimination.
    for (int j = 0; j < n; ++j) factors[j] = column[j];
    factors[i] = 0.0;
    column[i] = 1.0;
    const double inverse = 1.0 / p;
    for (int k = 0; k < n; ++k) a[i + (size_t)k * n] *= inverse;
    // Column i now starts to hold the inverse's values. For a first column (4, 2) the factors are
    // (0, 2) and the column becomes (0.25, 0); the loop below, which includes k = i, then makes
    // its second entry 0 - 2 x 0.25 = -0.5.
    for (int j = 0; j < n; ++j) column[j] = 0.0;
    column[i] = inverse;
    const double* __restrict f = factors.data();
    for (int k = 0; k < n; ++k) {
      double* __restrict target = a + (size_t)k * n;
      const double s = target[i];
      // A zero multiplier would change nothing, so the inner loop is spared.
      if (s == 0.0) continue;
      for (int j = 0; j < n; ++j) target[j] -= f[j] * s;
      target[i] = s;
    }
  }
  // Exchanges don't commute, so they are undone last first. Exchanging i in the input is matched
  // by exchanging k in the inverse, and each k is one contiguous run of n values.
  for (int i = n - 1; i >= 0; --i) {
    if (pivots[i] != i) std::swap_ranges(a + (size_t)i * n, a + (size_t)(i + 1) * n, a + (size_t)pivots[i] * n);
  }
  return true;
}

}  // namespace

CMatrix CMatrix::GetInverted() const {
  if (m_nCols != m_nRows) throw MATRIX_ERR_NOT_SQUARE;
  CMatrix inverse(m_nCols, m_nRows);
  // The kernel writes through a bare pointer, past Detach, so the values are copied into a block
  // of their own and not shared.
  memcpy(inverse.m_pData, m_pData, (size_t)m_nCols * (size_t)m_nRows * sizeof(double));
  if (!GaussJordan(inverse.m_pData, m_nCols)) throw MATRIX_ERR_INVERSION;
  return inverse;
}

void CMatrix::Invert() {
  // A singular matrix throws here and this one keeps its values.
  CMatrix inverse = GetInverted();
  TakeOver(inverse);
}

// --- Safe arrays and archives ---

VARIANT CMatrix::GetSafeArray() const {
  VARIANT var;
  // The variant stays empty when the array can't be made or locked, so callers have to look at vt.
  // On success they own the array and clear it.
  VariantInit(&var);
  SAFEARRAYBOUND bounds[2] = {{(ULONG)m_nCols, 0}, {(ULONG)m_nRows, 0}};
  SAFEARRAY* array = SafeArrayCreate(VT_R8, 2, bounds);
  if (!array) return var;
  void* data = NULL;
  if (FAILED(SafeArrayAccessData(array, &data))) {
    SafeArrayDestroy(array);
    return var;
  }
  double* values = static_cast<double*>(data);
  for (int c = 0; c < m_nCols; ++c) {
    for (int r = 0; r < m_nRows; ++r) values[(size_t)c * (size_t)m_nRows + (size_t)r] = At(c, r);
  }
  SafeArrayUnaccessData(array);
  var.vt = VT_ARRAY | VT_R8;
  var.parray = array;
  return var;
}

void CMatrix::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << (DWORD)MATRIX_ARCHIVE_MAGIC1 << (DWORD)MATRIX_ARCHIVE_MAGIC2 << (DWORD)MATRIX_ARCHIVE_VERSION;
    ar << (LONG)m_nCols << (LONG)m_nRows;
    // Values are stored column by column, unlike the order in memory; the loading loop below walks
    // them the same way.
    for (int c = 0; c < m_nCols; ++c) {
      for (int r = 0; r < m_nRows; ++r) ar << At(c, r);
    }
    return;
  }
  DWORD magic1, magic2, version;
  ar >> magic1 >> magic2;
  if (magic1 != MATRIX_ARCHIVE_MAGIC1 || magic2 != MATRIX_ARCHIVE_MAGIC2)
    AfxThrowArchiveException(CArchiveException::badClass);
  ar >> version;
  LONG columns, rows;
  ar >> columns >> rows;
  if (columns < 1 || rows < 1) AfxThrowArchiveException(CArchiveException::badIndex);
  // The values are read before the matrix is made, so that sizes larger than the archive holds end at its end
  // instead of in an allocation of that size.
  std::vector<double> values;
  size_t count = (size_t)columns * (size_t)rows;
  const size_t kChunk = 4096;
  while (values.size() < count) {
    // 10000 values are read as 4096, 4096 and 1808.
    size_t take = std::min(kChunk, count - values.size());
    size_t at = values.size();
    values.resize(at + take);
    UINT bytes = (UINT)(take * sizeof(double));
    if (ar.Read(values.data() + at, bytes) != bytes) AfxThrowArchiveException(CArchiveException::endOfFile);
  }
  // Loading into a separate matrix leaves this one untouched if reading or allocating throws.
  CMatrix loaded(columns, rows);
  size_t i = 0;
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) loaded.At(c, r) = values[i++];
  }
  TakeOver(loaded);
}

// --- Text ---

CString CMatrix::GetRowAsText(int r) const {
  CString text;
  for (int c = 0; c < m_nCols; ++c) {
    if (c) text += ",";
    text.AppendFormat("%.16e", At(c, r));  // 17 significant digits: the reader gets the same double back
  }
  return text;
}

void CMatrix::CopyToClipboard() const {
  CString text;
  // The text is built before the clipboard is opened, so other programs are locked out only for
  // the hand-over.
  for (int r = 0; r < m_nRows; ++r) text += GetRowAsText(r) + "\r\n";
  if (!::OpenClipboard(NULL)) return;
  // The clipboard needs a movable block, and CF_TEXT ends at a zero, hence the extra byte.
  HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (SIZE_T)text.GetLength() + 1);
  if (memory) {
    if (char* target = static_cast<char*>(::GlobalLock(memory))) {
      memcpy(target, text.GetString(), (size_t)text.GetLength() + 1);
      ::GlobalUnlock(memory);
      ::EmptyClipboard();
      if (::SetClipboardData(CF_TEXT, memory)) memory = NULL;  // the clipboard owns it now
    }
    // Reached with a block only when locking or handing it over failed; a block the clipboard
    // accepted must not be freed.
    if (memory) ::GlobalFree(memory);
  }
  ::CloseClipboard();
}

// Written beside the file and renamed over it once whole and flushed, as drawings are saved: a write that fails
// part-way leaves the old file as it was.
void CMatrix::WriteAsCSVFile(const CString& path) const {
  // Being in the same folder, the temporary file can be renamed over the target without crossing
  // volumes.
  const CString temporary = path + ".~csv";
  CFile file;
  if (!file.Open(temporary, CFile::modeCreate | CFile::modeWrite)) throw MATRIX_ERR_CSV_WRITE;
  try {
    for (int r = 0; r < m_nRows; ++r) {
      CString line = GetRowAsText(r) + "\r\n";
      file.Write(line.GetString(), (UINT)line.GetLength());
    }
    file.Flush();
    // Closing can fail as well, so it stays inside the try block.
    file.Close();
  } catch (CException* e) {
    e->Delete();
    // Abort closes the file without throwing; it has to be closed before it can be deleted.
    file.Abort();
    ::DeleteFile(temporary);
    throw MATRIX_ERR_CSV_WRITE;
  }
  if (!::MoveFileEx(temporary, path, MOVEFILE_REPLACE_EXISTING)) {
    ::DeleteFile(temporary);
    throw MATRIX_ERR_CSV_WRITE;
  }
}

// Returns where the token ended: on the separator, or at the text's length. The next call steps
// over the separator, so "1,2" gives "1" with 1 and then "2" with 3. Runs of separators count as
// one: "1,,2" holds two tokens.
int CMatrix::GetStringToken(CString text, CString& token, int pos, char sep) {
  int length = text.GetLength();
  if (pos >= length) {
    token.Empty();
    return length;
  }
  while (pos < length && text[pos] == sep) ++pos;
  if (pos >= length) {
    token.Empty();
    return length;
  }
  int next = text.Find(sep, pos);  // multi-byte aware: a trail byte never matches
  if (next < 0) {
    token = text.Mid(pos);
    return length;
  }
  token = text.Mid(pos, next - pos);
  return next;
}

// Reads ahead a piece of the file and steps back to just past the line's end (LF, CR, CR LF or LF CR).
CString CMatrix::ReadLine(CFile& file) {
  CString line;
  char piece[512];
  for (;;) {
    UINT read = file.Read(piece, sizeof piece);
    // At the end of the file the text gathered so far is the last line, even without a line end.
    if (read == 0) return line;
    for (UINT i = 0; i < read; ++i) {
      char ch = piece[i];
      if (ch != '\n' && ch != '\r') continue;
      line.Append(piece, (int)i);
      UINT used = i + 1;
      if (used == read && file.Read(piece, 1) == 1) {  // the pair's second character lies in the next piece
        if ((piece[0] == '\n' || piece[0] == '\r') && piece[0] != ch) return line;
        // The character read ahead belongs to the next line, so it is given back.
        file.Seek(-1, CFile::current);
        return line;
      }
      // Only two different characters form one line end; LF LF is a line end followed by a blank
      // line.
      if (used < read && (piece[used] == '\n' || piece[used] == '\r') && piece[used] != ch) ++used;
      // With 512 bytes read and CR LF at 10 and 11, used is 12 and the file steps back 500 bytes,
      // to the start of the next line.
      file.Seek(-(LONGLONG)(read - used), CFile::current);
      return line;
    }
    line.Append(piece, (int)read);
  }
}

CMatrix CMatrix::ReadFromCSVFile(const CString& path) {
  CFile file;
  if (!file.Open(path, CFile::modeRead)) throw MATRIX_ERR_CSV_READ;
  std::vector<double> values;
  int columns = 0;
  int rows = 0;
  try {
    bool blankSeen = false;
    for (;;) {
      CString line = ReadLine(file);
      if (line.IsEmpty()) {
        // ReadLine gives an empty text both for a blank line and at the end of the file; the
        // position tells them apart.
        if (file.GetPosition() >= file.GetLength()) break;
        blankSeen = true;  // blank lines may end the file, but rows after one would be lost
        continue;
      }
      if (blankSeen) throw MATRIX_ERR_CSV_FORMAT;
      int count = 0;
      CString token;
      for (int pos = 0; pos < line.GetLength(); ++count) {
        pos = GetStringToken(line, token, pos, ',');
        double value;
        if (!ReadNumberToken(token, value)) throw MATRIX_ERR_CSV_FORMAT;
        values.push_back(value);
      }
      // The first row sets the width that the later ones must match.
      if (rows == 0) columns = count;
      if (count != columns) throw MATRIX_ERR_CSV_FORMAT;  // a ragged row
      ++rows;
    }
  } catch (CException* e) {
    // File failures arrive here as MFC exceptions; the format errors thrown above are plain
    // MATRIX_ERR values and pass by.
    e->Delete();
    throw MATRIX_ERR_CSV_READ;
  }
  if (rows == 0) throw MATRIX_ERR_CSV_FORMAT;
  CMatrix matrix(columns, rows);
  // The width check guarantees rows x columns values. The lines "1,2" and "3,4" give 1, 2, 3, 4,
  // so column 1 of row 0 is 2.
  memcpy(matrix.m_pData, values.data(), values.size() * sizeof(double));  // row by row, as the file holds them
  return matrix;
}
