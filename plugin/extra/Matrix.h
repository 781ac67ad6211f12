// CMatrix: a dense matrix of doubles with value semantics over shared storage copied on the first write; CMatrixHelper:
// the proxy of the first subscript, so that m[c][r] addresses the element of column c and row r.
#pragma once

#include <afx.h>
#include <oleauto.h>

#include "KorvelExport.h"

// The errors a matrix throws, as pointers to these texts.
#define MATRIX_ERR_NOT_SQUARE "Matrix must be square."
#define MATRIX_ERR_INVERSION "Matrix inversion error"
#define MATRIX_ERR_SUBMATRIX "Sub matrix is not contained in source"
#define MATRIX_ERR_DIAGONAL "Can only extract diagonal from square matrix"
#define MATRIX_ERR_CONCATENATE "Cannot concatenate matrices, not same size"
#define MATRIX_ERR_INVALID_OPERATION "Invalid operation"
#define MATRIX_ERR_COMMON_SIZE "Matrices do not have common size"
#define MATRIX_ERR_NOT_SAFEARRAY "Not a SafeArray"
#define MATRIX_ERR_NOT_DOUBLE_SAFEARRAY "Not a double SafeArray"
#define MATRIX_ERR_SAFEARRAY_DIMENSIONS "SafeArray, incorrect number of dimensions"
#define MATRIX_ERR_SAFEARRAY_ACCESS "SafeArray access error"
#define MATRIX_ERR_INDEX "Matrix index out of range"
#define MATRIX_ERR_SIZE "Invalid matrix size"
#define MATRIX_ERR_ZERO_RANGE "Cannot normalise, matrix range is zero"
#define MATRIX_ERR_CSV_READ "Cannot read CSV file"
#define MATRIX_ERR_CSV_FORMAT "CSV file is not a matrix of numbers"
#define MATRIX_ERR_CSV_WRITE "Cannot write CSV file"

// The archive's header words and version.
#define MATRIX_ARCHIVE_MAGIC1 0x434D6174u
#define MATRIX_ARCHIVE_MAGIC2 0x72697843u
#define MATRIX_ARCHIVE_VERSION 1u

class CMatrix;

class KORVEL_API CMatrixHelper {
 public:
  ~CMatrixHelper() {}
  // The element of the proxy's column at row r; through a modifiable matrix its storage is made private first.
  double& operator[](int r);
  const double& operator[](int r) const;

 protected:
  friend class CMatrix;
  CMatrixHelper(CMatrix* matrix, int column);
  CMatrixHelper(const CMatrix* matrix, int column);
  CMatrixHelper(const CMatrixHelper& other) = default;

 private:
  CMatrixHelper& operator=(const CMatrixHelper&) = delete;

  CMatrix* m_pMatrix;
  const CMatrix* m_pConstMatrix;
  int m_nColumn;
};

// Every element is addressed by (column c, row r), both from 0; indices outside the matrix throw MATRIX_ERR_INDEX.
class KORVEL_API CMatrix : public CObject {
  DECLARE_SERIAL(CMatrix)

 public:
  CMatrix();                         // 1 x 1, zero
  CMatrix(int columns, int rows);    // zero
  CMatrix(int size, bool identity);  // square, zero or the identity
  CMatrix(const CMatrix& other);     // shares the other's storage
  // From a two-dimensional safe array of doubles (VT_ARRAY | VT_R8), as GetSafeArray makes it.
  CMatrix(VARIANT& var);
  ~CMatrix() override;
  CMatrix& operator=(const CMatrix& other);

  int GetNumColumns() const { return m_nCols; }
  int GetNumRows() const { return m_nRows; }
  // A new zero matrix of the size; copies keep the old contents.
  void SetSize(int columns, int rows);
  void GetNumericRange(double& min, double& max) const;

  bool SetElement(int c, int r, double value);
  CMatrixHelper operator[](int c);
  const CMatrixHelper operator[](int c) const;
  bool operator==(const CMatrix& other) const;

  // --- Whole-matrix operations ---
  void Transpose();
  CMatrix GetTransposed() const;
  // Gauss-Jordan with partial pivoting; a singular matrix throws MATRIX_ERR_INVERSION and is left unchanged.
  void Invert();
  CMatrix GetInverted() const;
  CMatrix Covariant() const;  // this x this transposed
  CMatrix ExtractSubMatrix(int c0, int r0, int columns, int rows) const;
  void SetSubMatrix(int c0, int r0, const CMatrix& m);
  CMatrix ExtractDiagonal() const;
  void ConcatinateColumns(const CMatrix& m);
  void ConcatinateRows(const CMatrix& m);
  CMatrix GetConcatinatedColumns(const CMatrix& m) const;
  CMatrix GetConcatinatedRows(const CMatrix& m) const;
  // v holds one value per row (AddColumn, InsertCol) or per column (AddRow, InsertRow).
  void AddColumn(const double* v);
  void AddRow(const double* v);
  void InsertRow(int r, const double* v);
  void InsertCol(int c, const double* v);
  // 0, and nothing changes, for the last row (column) or an index outside the matrix; else 1.
  int DeleteRow(int r);
  int DeleteCol(int c);
  void MakeSquare();
  CMatrix GetSquareMatrix() const;
  // Maps [min, max] onto [lo, hi]; a constant matrix throws MATRIX_ERR_ZERO_RANGE.
  void Normalise(double lo, double hi);
  CMatrix GetNormalised(double lo, double hi) const;
  CMatrix SiftZeroRowAndCol() const;

  // --- Arithmetic ---
  CMatrix operator+(const CMatrix& m) const;
  CMatrix operator-(const CMatrix& m) const;
  CMatrix& operator+=(const CMatrix& m);
  CMatrix& operator-=(const CMatrix& m);
  // P(c, k) = sum over n of this(c, n) x m(n, k): C columns, m's row count rows.
  CMatrix operator*(const CMatrix& m) const;
  CMatrix& operator*=(const CMatrix& m);
  CMatrix& operator*=(double factor);

  // --- Exchange ---
  // VT_ARRAY | VT_R8, bounds (C, 0) then (R, 0), a(c, r) at position c x R + r; empty when it cannot be made.
  VARIANT GetSafeArray() const;
  void Serialize(CArchive& ar) override;
  void CopyToClipboard() const;
  // One line per row, values with 17 significant digits joined by ","; throws MATRIX_ERR_CSV_WRITE on failure.
  void WriteAsCSVFile(const CString& path) const;
  // Reads what WriteAsCSVFile writes; throws MATRIX_ERR_CSV_READ or MATRIX_ERR_CSV_FORMAT (ragged rows, values
  // that are not numbers).
  static CMatrix ReadFromCSVFile(const CString& path);

 private:
  friend class CMatrixHelper;

  // The storage: C x R doubles row by row (a(c, r) at c + r x C), followed by the count of matrices sharing it.
  // A new block counted once; zeroed unless the caller fills it whole.
  static double* NewBlock(int columns, int rows, bool zeroed = true);
  static LONG& RefCount(double* block, int columns, int rows);
  void Release();
  void Share(const CMatrix& other);
  void TakeOver(CMatrix& other);
  void Detach();  // makes the storage private before a write
  size_t IndexOf(int c, int r) const;
  double& At(int c, int r) { return m_pData[(size_t)c + (size_t)r * (size_t)m_nCols]; }
  double At(int c, int r) const { return m_pData[(size_t)c + (size_t)r * (size_t)m_nCols]; }
  void CheckSameSize(const CMatrix& m) const;

  CString GetRowAsText(int r) const;
  static int GetStringToken(CString text, CString& token, int pos, char sep);
  static CString ReadLine(CFile& file);

  int m_nCols;
  int m_nRows;
  double* m_pData;
};

KORVEL_API CMatrix operator*(const CMatrix& m, double factor);
