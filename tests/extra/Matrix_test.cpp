// CMatrix: copies that share until written, checked indices, identities of the arithmetic and the inverse, the
// shape operations, and round trips through archives, safe arrays, the clipboard and comma-separated files.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <random>
#include <string>

#include "Matrix.h"
#include "TempDir.h"

namespace {

// The text a matrix operation throws, or "" when it throws nothing.
std::string ErrorOf(const std::function<void()>& operation) {
  // Only thrown texts are caught; an exception of another type passes through and fails the test.
  // The result is a std::string, so texts are compared by content and not by address.
  try {
    operation();
  } catch (const char* text) {
    return text;
  }
  return "";
}

// Builds a matrix from rows of values: rows[r][c] is a(c, r).
CMatrix FromRows(std::initializer_list<std::initializer_list<double>> rows) {
  // The first row sets the width, so the list must hold at least one row. A longer row later on
  // throws the index error, and a shorter one leaves zeros at its end.
  CMatrix m((int)rows.begin()->size(), (int)rows.size());
  int r = 0;
  for (const auto& row : rows) {
    int c = 0;
    for (double value : row) m.SetElement(c++, r, value);
    ++r;
  }
  return m;
}

// Every value, row by row, as "a b; c d".
std::string Text(const CMatrix& m) {
  std::string text;
  for (int r = 0; r < m.GetNumRows(); ++r) {
    if (r) text += "; ";
    for (int c = 0; c < m.GetNumColumns(); ++c) {
      if (c) text += " ";
      char number[32];
      // Six significant digits keep the expected texts short. Where exact values matter, the tests
      // compare matrices with == instead.
      snprintf(number, sizeof number, "%g", m[c][r]);
      text += number;
    }
  }
  return text;
}

// A random matrix made well-conditioned by a dominant diagonal.
CMatrix WellConditioned(int n, std::mt19937& random) {
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  CMatrix m(n, n);
  for (int r = 0; r < n; ++r) {
    // The diagonal is at least n - 1, while the n - 1 other values of a row add up to at most that
    // in size. For n = 3 the diagonal lies between 2 and 4 and the two others are at most 1 each.
    for (int c = 0; c < n; ++c) m.SetElement(c, r, value(random) + (c == r ? n : 0.0));
  }
  return m;
}

// The largest absolute difference from the identity over all elements, so one bad element is
// enough to fail a test and is not averaged away.
double MaxDistanceFromIdentity(const CMatrix& m) {
  double worst = 0;
  for (int r = 0; r < m.GetNumRows(); ++r) {
    for (int c = 0; c < m.GetNumColumns(); ++c) worst = std::max(worst, std::fabs(m[c][r] - (c == r ? 1.0 : 0.0)));
  }
  return worst;
}

TEST(Matrix, CopiesShareUntilOneWrites) {
  // All three matrices start on the same values, and each way of writing must separate the writer
  // first: b writes through subscripts, c through SetElement, and a must keep its values through
  // both.
  CMatrix a = FromRows({{1, 2}, {3, 4}});
  CMatrix b(a);
  CMatrix c;
  c = a;
  b[0][0] = 9;  // through the subscripts
  c.SetElement(1, 1, 8);
  EXPECT_EQ("1 2; 3 4", Text(a));
  EXPECT_EQ("9 2; 3 4", Text(b));
  EXPECT_EQ("1 2; 3 8", Text(c));
  const CMatrix& constant = a;
  // The first subscript is the column: [0][1] is column 0, row 1, which holds 3.
  EXPECT_EQ(3.0, constant[0][1]);
  CMatrix d(a);
  EXPECT_TRUE(d == a);
  a.SetSize(3, 1);  // a new block: the copy keeps the old values
  EXPECT_EQ("0 0 0", Text(a));
  EXPECT_EQ("1 2; 3 4", Text(d));
}

TEST(Matrix, IndicesOutsideTheMatrixThrow) {
  CMatrix m(2, 3);
  // Picks the const subscript, whose bounds are to be checked like those of the writing one.
  const CMatrix& constant = m;
  std::function<void()> operations[] = {
      [&] { m.SetElement(2, 0, 1); },
      [&] { m.SetElement(0, 3, 1); },
      [&] { m.SetElement(-1, 0, 1); },
      [&] { m[2][0] = 1; },
      [&] { m[0][-1] = 1; },
      [&] { (void)constant[0][3]; },
      [&] { m.SetSubMatrix(1, 0, CMatrix(2, 1)); },
      [&] { m.ExtractSubMatrix(-1, 0, 1, 1); },
      [&] { m.ExtractSubMatrix(1, 1, 2, 1); },
      [&] { CMatrix bad(0, 2); },
  };
  // Matched to the operations by position, so both lists must change together. A block that starts
  // inside may still reach outside: two columns from column 1 would need three, and m has two.
  const char* expected[] = {MATRIX_ERR_INDEX,     MATRIX_ERR_INDEX, MATRIX_ERR_INDEX,     MATRIX_ERR_INDEX,
                            MATRIX_ERR_INDEX,     MATRIX_ERR_INDEX, MATRIX_ERR_SUBMATRIX, MATRIX_ERR_SUBMATRIX,
                            MATRIX_ERR_SUBMATRIX, MATRIX_ERR_SIZE};
  for (size_t i = 0; i < std::size(operations); ++i) EXPECT_EQ(expected[i], ErrorOf(operations[i])) << i;
  // No refused call has written anything, and a new matrix starts out as zeros.
  EXPECT_EQ("0 0; 0 0; 0 0", Text(m));
}

TEST(Matrix, ProductSumAndScaling) {
  CMatrix a = FromRows({{1, 2, 3}, {4, 5, 6}});  // 3 columns, 2 rows
  CMatrix b = FromRows({{1, 0}, {0, 1}, {2, 2}});
  // P(c, k) = sum over n of a(c, n) b(n, k): 3 columns, 3 rows.
  EXPECT_EQ("1 2 3; 4 5 6; 10 14 18", Text(a * b));
  // The top left value is 1*5 + 3*6 = 23, not the 19 of the textbook rule: the sum runs down a
  // column of the left matrix and along a row of the right one. Swapping the operands therefore
  // gives the usual product.
  CMatrix product = CMatrix(FromRows({{1, 2}, {3, 4}})) * FromRows({{5, 6}, {7, 8}});
  EXPECT_EQ("23 34; 31 46", Text(product));
  // The left matrix's rows must match the right one's columns, and here they are 2 and 3.
  EXPECT_EQ(MATRIX_ERR_COMMON_SIZE, ErrorOf([&] { (void)(a * a); }));
  EXPECT_EQ("2 4 6; 8 10 12", Text(a * 2.0));
  EXPECT_EQ("2 4 6; 8 10 12", Text(a + a));
  EXPECT_EQ("0 0 0; 0 0 0", Text(a - a));
  // Both hold six values, but 3 by 2 and 2 by 3 are different shapes, so comparing the number of
  // values would not be enough.
  EXPECT_EQ(MATRIX_ERR_INVALID_OPERATION, ErrorOf([&] { a += b; }));
  a += a;  // the operand shares the target
  EXPECT_EQ("2 4 6; 8 10 12", Text(a));
  // Products of the columns with each other, with no mean taken off: 1+4+9 = 14, 4+10+18 = 32 and
  // 16+25+36 = 77.
  EXPECT_EQ("14 32; 32 77", Text(FromRows({{1, 4}, {2, 5}, {3, 6}}).Covariant()));
}

TEST(Matrix, InverseIsTheIdentityOfTheProduct) {
  EXPECT_EQ("0.5 0; 0 0.25", Text(FromRows({{2, 0}, {0, 4}}).GetInverted()));
  // A zero on the diagonal needs an exchange, not a division by zero.
  EXPECT_EQ("0 1; 1 0", Text(FromRows({{0, 1}, {1, 0}}).GetInverted()));
  // The determinant is 1*4 - 2*3 = -2, so the first value is 4 / -2 = -2.
  EXPECT_EQ("-2 1; 1.5 -0.5", Text(FromRows({{1, 2}, {3, 4}}).GetInverted()));
  // A fixed seed, so that a failure can be repeated.
  std::mt19937 random(35);
  for (int n : {1, 3, 17, 64, 150}) {
    CMatrix a = WellConditioned(n, random);
    CMatrix inverse = a.GetInverted();
    // Here a is used again after GetInverted, so these products would also fail if that call
    // changed its source. Both orders are tried because the product is not commutative.
    EXPECT_LT(MaxDistanceFromIdentity(a * inverse), 1e-9) << n;
    EXPECT_LT(MaxDistanceFromIdentity(inverse * a), 1e-9) << n;
    // The copy starts out sharing with a, and inverting it in place must give the same result as
    // GetInverted.
    CMatrix inPlace(a);
    inPlace.Invert();
    EXPECT_TRUE(inPlace == inverse) << n;
  }
}

TEST(Matrix, SingularAndNonSquareMatricesAreRefusedUnchanged) {
  // The second row is twice the first. The elimination only finds this out on the way, yet the
  // matrix must come back with its old values and not half reduced.
  CMatrix singular = FromRows({{1, 2, 3}, {2, 4, 6}, {0, 1, 1}});
  EXPECT_EQ(MATRIX_ERR_INVERSION, ErrorOf([&] { singular.Invert(); }));
  EXPECT_EQ("1 2 3; 2 4 6; 0 1 1", Text(singular));
  EXPECT_EQ(MATRIX_ERR_INVERSION, ErrorOf([] { CMatrix(2, 2).GetInverted(); }));
  // Singular in exact arithmetic, though rounding leaves a pivot of about 1e-17 instead of 0.
  for (CMatrix inexact :
       {FromRows({{0.1, 0.3}, {0.7, 2.1}}), FromRows({{0.1, 0.2, 0.3}, {0.4, 0.5, 0.6}, {0.7, 0.8, 0.9}}),
        FromRows({{1e-20, 3e-20}, {7e-20, 21e-20}})})
    EXPECT_EQ(MATRIX_ERR_INVERSION, ErrorOf([&] { inexact.GetInverted(); })) << Text(inexact);
  // These values are as small as those of the last matrix refused above, so a fixed limit on the
  // pivot could not tell the two apart; it has to be judged against the size of the matrix's own
  // values.
  EXPECT_EQ("2e+20 0; 0 5e+19", Text(FromRows({{5e-21, 0}, {0, 2e-20}}).GetInverted())) << "small, yet regular";
  CMatrix wide(3, 2);
  EXPECT_EQ(MATRIX_ERR_NOT_SQUARE, ErrorOf([&] { wide.Invert(); }));
  EXPECT_EQ(MATRIX_ERR_DIAGONAL, ErrorOf([&] { wide.ExtractDiagonal(); }));
}

TEST(Matrix, ShapeOperations) {
  // The table's functions refer to this matrix and run only in the loop below, so they must all be
  // done before the insertions further down change it.
  CMatrix m = FromRows({{1, 2, 3}, {4, 5, 6}});
  struct Case {
    const char* name;
    std::function<CMatrix()> make;
    const char* expected;
  } cases[] = {
      {"transposed", [&] { return m.GetTransposed(); }, "1 4; 2 5; 3 6"},
      {"sub", [&] { return m.ExtractSubMatrix(1, 0, 2, 2); }, "2 3; 5 6"},
      {"diagonal",
       [] {
         return FromRows({{1, 2}, {3, 4}}).ExtractDiagonal();
       },
       "1 4"},
      {"columns",
       [&] {
         return m.GetConcatinatedColumns(FromRows({{7}, {8}}));
       },
       "1 2 3 7; 4 5 6 8"},
      {"rows",
       [&] {
         return m.GetConcatinatedRows(FromRows({{7, 8, 9}}));
       },
       "1 2 3; 4 5 6; 7 8 9"},
      {"square",
       [&] {
         // Four columns over two rows: every second column is kept, 0 and 2, rather than the first
         // two.
         return FromRows({{1, 2, 3, 4}, {5, 6, 7, 8}}).GetSquareMatrix();
       },
       "1 3; 5 7"},
      {"normalised", [&] { return m.GetNormalised(0, 10); }, "0 2 4; 6 8 10"},
      {"sifted",
       [] {
         // Rows and columns 0 and 2 hold only zeros and go. The value left is negative, so a test
         // for values above zero would lose it.
         return FromRows({{0, 0, 0}, {0, -1, 0}, {0, 0, 0}}).SiftZeroRowAndCol();
       },
       "-1"},
      {"sifted keeps",
       [] {
         // Each row and column has one value other than zero, so nothing may be removed.
         return FromRows({{0, 1}, {-1, 0}}).SiftZeroRowAndCol();
       },
       "0 1; -1 0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, Text(c.make())) << c.name;
  EXPECT_EQ(MATRIX_ERR_CONCATENATE, ErrorOf([&] { m.ConcatinateRows(CMatrix(2, 1)); }));
  // All values are equal, so there is no range to divide by.
  EXPECT_EQ(MATRIX_ERR_ZERO_RANGE, ErrorOf([] { CMatrix(2, 2).Normalise(0, 1); }));

  // The insertions take bare pointers, so each array must be long enough: three values for the
  // columns, and five for the rows there are by the time a column is inserted.
  double row[] = {7, 8, 9};
  double column[] = {0, 0, 0, 0, 0};
  m.InsertRow(1, row);
  EXPECT_EQ("1 2 3; 7 8 9; 4 5 6", Text(m));
  // A negative position counts as the front: this row becomes the first one, as the text below
  // shows.
  m.InsertRow(-5, row);
  m.AddRow(row);
  EXPECT_EQ(5, m.GetNumRows());
  m.InsertCol(0, column);
  m.AddColumn(column);
  EXPECT_EQ("0 7 8 9 0; 0 1 2 3 0; 0 7 8 9 0; 0 4 5 6 0; 0 7 8 9 0", Text(m));
  EXPECT_EQ(1, m.DeleteRow(0));
  // Four rows are left after the deletion above, so index 4 is just past the end, and 0 reports
  // that nothing was deleted.
  EXPECT_EQ(0, m.DeleteRow(4));
  EXPECT_EQ(1, m.DeleteCol(4));
  CMatrix one(2, 1);
  // The last row cannot be deleted, in keeping with the constructor's refusal of a zero size.
  EXPECT_EQ(0, one.DeleteRow(0));
  // Already 4 by 4 after the deletions, so the call has nothing to drop.
  m.MakeSquare();
  EXPECT_EQ(4, m.GetNumColumns());
  m.Transpose();
  EXPECT_EQ("0 0 0 0; 1 7 4 7; 2 8 5 8; 3 9 6 9", Text(m));
}

// Each test gets a directory of its own. The matrix code opens files by the Windows name from
// Path, while the tests read and write the same files through dir by their plain names.
class MatrixFiles : public ::testing::Test {
 protected:
  CString Path(const char* name) { return dir.WindowsFile(name).c_str(); }
  TempDir dir;
};

TEST_F(MatrixFiles, ArchivesRoundTripInTheirFormat) {
  CMatrix m = FromRows({{1.5, -2}, {0.1, 1e300}, {3, 4}});
  {
    // The archive is declared after the file and so destroyed before it, which flushes its buffer
    // into a file that is still open. The block ends before the bytes are read.
    CFile file(Path("m.bin"), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    m.Serialize(ar);
    ar << &m;  // as an object, under its class name
  }
  std::string bytes = dir.Read("m.bin");
  // Eight bytes of tag, then three little-endian integers, the last two being 2 columns and 3
  // rows. The length is given because the text contains zero bytes, at which it would otherwise
  // end.
  EXPECT_EQ(std::string("taMCCxir\x01\0\0\0\x02\0\0\0\x03\0\0\0", 20), bytes.substr(0, 20));
  double second;
  // Skips the 20 bytes of header and the first value. Stored row by row, the second value would be
  // -2 instead of 0.1.
  memcpy(&second, bytes.data() + 20 + 8, sizeof second);
  EXPECT_EQ(0.1, second);  // column by column: a(0, 0), a(0, 1), ...

  CFile file(Path("m.bin"), CFile::modeRead);
  CArchive ar(&file, CArchive::load);
  CMatrix back;
  // Reading follows the order of writing: first the bare contents, then the object with its class.
  back.Serialize(ar);
  EXPECT_TRUE(back == m);
  CMatrix* object = NULL;
  // The archive creates the object from the class name it finds, and the caller has to delete it.
  ar >> object;
  ASSERT_NE(nullptr, object);
  EXPECT_TRUE(*object == m);
  delete object;
}

TEST_F(MatrixFiles, CorruptArchivesThrowBeforeAllocating) {
  struct Case {
    std::string bytes;
    int cause;
  } cases[] = {
      {std::string("XaMCCxir\x01\0\0\0\x01\0\0\0\x01\0\0\0", 20) + std::string(8, '\0'), CArchiveException::badClass},
      // Claims 2^31-1 x 2^31-1 values and holds one.
      {std::string("taMCCxir\x01\0\0\0\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F", 20) + std::string(8, '\0'),
       CArchiveException::endOfFile},
      {std::string("taMCCxir\x01\0\0\0\x00\0\0\0\x01\0\0\0", 20), CArchiveException::badIndex},
  };
  for (const Case& c : cases) {
    dir.Write("bad.bin", c.bytes);
    CFile file(Path("bad.bin"), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    // The matrix holds a value beforehand, to show that a failed load leaves it as it was.
    CMatrix m = FromRows({{5}});
    int cause = -1;
    try {
      m.Serialize(ar);
    } catch (CArchiveException* e) {
      // The cause is read before Delete, which may free the exception. The initial -1 is no cause,
      // so it would show that nothing was thrown.
      cause = e->m_cause;
      e->Delete();
    }
    EXPECT_EQ(c.cause, cause);
    EXPECT_EQ("5", Text(m));
  }
}

TEST(Matrix, SafeArraysRoundTripAndWrongVariantsAreRefused) {
  CMatrix m = FromRows({{1, 2, 3}, {4, 5, 6}});
  VARIANT var = m.GetSafeArray();
  ASSERT_EQ(VT_ARRAY | VT_R8, var.vt);
  EXPECT_EQ(2u, SafeArrayGetDim(var.parray));
  LONG upper1 = 0, upper2 = 0;
  // Dimensions count from 1 and the bounds are the last indices: dimension 1 runs over the three
  // columns up to 2, dimension 2 over the two rows up to 1.
  SafeArrayGetUBound(var.parray, 1, &upper1);
  SafeArrayGetUBound(var.parray, 2, &upper2);
  EXPECT_EQ(2, upper1);
  EXPECT_EQ(1, upper2);
  EXPECT_TRUE(CMatrix(var) == m);
  // The caller owns the returned array, and clearing the variant frees it.
  VariantClear(&var);

  VARIANT plain;
  VariantInit(&plain);
  plain.vt = VT_R8;
  EXPECT_EQ(MATRIX_ERR_NOT_SAFEARRAY, ErrorOf([&] { CMatrix bad(plain); }));
  // Floats share a bit with doubles: their array must not be read as doubles.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  VARIANT floats;
  // VT_R4 is 4 and VT_R8 is 5, so 4 & 5 is not zero: the type has to be compared whole, not tested
  // by its bits.
  floats.vt = VT_ARRAY | VT_R4;
  floats.parray = SafeArrayCreate(VT_R4, 2, bounds);
  EXPECT_EQ(MATRIX_ERR_NOT_DOUBLE_SAFEARRAY, ErrorOf([&] { CMatrix bad(floats); }));
  VariantClear(&floats);
  VARIANT vector;
  vector.vt = VT_ARRAY | VT_R8;
  // The element type is right this time, but the array has one dimension where a matrix needs two.
  vector.parray = SafeArrayCreateVector(VT_R8, 0, 4);
  EXPECT_EQ(MATRIX_ERR_SAFEARRAY_DIMENSIONS, ErrorOf([&] { CMatrix bad(vector); }));
  VariantClear(&vector);
}

TEST_F(MatrixFiles, CsvFilesRoundTripExactly) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-1e6, 1e6);
  CMatrix m(4, 3);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 4; ++c) m.SetElement(c, r, value(random));
  }
  m.SetElement(0, 0, 0.1);
  // A negative value with a three-digit exponent, beside 0.1, which has no exact binary form.
  // Seventeen significant digits bring back every finite double unchanged.
  m.SetElement(1, 0, -1e-300);
  m.SetElement(2, 0, 1.5);
  m.WriteAsCSVFile(Path("m.csv"));
  std::string text = dir.Read("m.csv");
  EXPECT_EQ(3, std::count(text.begin(), text.end(), '\n'));
  // The text stops after the exponent's first zero, so it matches exponents of two digits and of
  // three.
  EXPECT_NE(std::string::npos, text.find(",1.5000000000000000e+0"));
  EXPECT_TRUE(CMatrix::ReadFromCSVFile(Path("m.csv")) == m);
}

// NaN and the infinities are written as the runtime prints them, and read back as what they were.
TEST_F(MatrixFiles, CsvFilesRoundTripNanAndInfinities) {
  CMatrix m = FromRows({{std::nan(""), HUGE_VAL, -HUGE_VAL, 2.5}});
  m.WriteAsCSVFile(Path("special.csv"));
  CMatrix back = CMatrix::ReadFromCSVFile(Path("special.csv"));
  // Asserted first, since a missing column would make the subscripts below throw. The values are
  // then checked one by one, as NaN is not equal even to itself.
  ASSERT_EQ(4, back.GetNumColumns());
  EXPECT_TRUE(std::isnan(back[0][0])) << dir.Read("special.csv");
  EXPECT_EQ(HUGE_VAL, back[1][0]);
  EXPECT_EQ(-HUGE_VAL, back[2][0]);
  EXPECT_EQ(2.5, back[3][0]);
}

// A write that fails part-way (the file may not grow past 1 KB, as on a full disk) leaves the old file whole and
// nothing beside it.
TEST_F(MatrixFiles, AFailedCsvWriteKeepsTheOldFile) {
  FromRows({{1, 2}, {3, 4}}).WriteAsCSVFile(Path("m.csv"));
  const std::string before = dir.Read("m.csv");
  // 2500 values of more than 20 characters each, far beyond the 1024 bytes allowed below.
  CMatrix big(50, 50);
  {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going past the file size limit raises this signal, which ends the process by default. When
    // it is ignored, the write merely fails and the code under test can report it.
    sighandler_t handler = signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old;
    // Only the soft limit is lowered; the hard one stays, so the process may raise the soft one
    // again.
    limit.rlim_cur = 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string error = ErrorOf([&] { big.WriteAsCSVFile(Path("m.csv")); });
    // The limit holds for the whole process, so it is lifted before anything else gets to write a
    // file.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, handler);
    EXPECT_EQ(MATRIX_ERR_CSV_WRITE, error);
  }
  EXPECT_TRUE(before == dir.Read("m.csv"));
  int files = 0;
  // If the folder cannot be opened the count stays 0 and the check below fails. Names that start
  // with a dot are passed over, which leaves out the folder's own two entries.
  if (DIR* folder = opendir(dir.HostPath().c_str())) {
    while (dirent* entry = readdir(folder)) files += entry->d_name[0] != '.';
    closedir(folder);
  }
  EXPECT_EQ(1, files) << "only the old file is there";
  // With the limit gone the same write succeeds and replaces the old file, so the failure has left
  // nothing in its way.
  big.WriteAsCSVFile(Path("m.csv"));
  EXPECT_TRUE(CMatrix::ReadFromCSVFile(Path("m.csv")) == big);
}

// Numbers are read as decimals only: hexadecimal, "inf" and "nan" texts are no numbers of such a file.
TEST_F(MatrixFiles, CsvFilesThatAreNoMatrixAreRefused) {
  struct Case {
    const char* content;
    const char* error;
  } cases[] = {
      {"1,2,3\r\n4,5\r\n", MATRIX_ERR_CSV_FORMAT},
      {"1,2\n3,4,5\n", MATRIX_ERR_CSV_FORMAT},
      {"1,x\n", MATRIX_ERR_CSV_FORMAT},
      {"1,0x10\n", MATRIX_ERR_CSV_FORMAT},
      {"inf,2\n", MATRIX_ERR_CSV_FORMAT},
      {"1,nan\n", MATRIX_ERR_CSV_FORMAT},
      {"1,2\n\n3,4\n", MATRIX_ERR_CSV_FORMAT},
      {"", MATRIX_ERR_CSV_FORMAT},
      {"1, 2\r3,4\n\r\n", ""},  // CR, LF CR: line ends of every kind; trailing blank lines
  };
  // The accepted content must stay the last row, because the file it leaves behind is read again
  // after the loop. A blank line is refused between rows but allowed at the end.
  for (const Case& c : cases) {
    dir.Write("in.csv", c.content);
    EXPECT_EQ(c.error, ErrorOf([&] { CMatrix::ReadFromCSVFile(Path("in.csv")); })) << c.content;
  }
  EXPECT_EQ("1 2; 3 4", Text(CMatrix::ReadFromCSVFile(Path("in.csv"))));
  EXPECT_EQ(MATRIX_ERR_CSV_READ, ErrorOf([&] { CMatrix::ReadFromCSVFile(Path("missing.csv")); }));
  EXPECT_EQ(MATRIX_ERR_CSV_WRITE, ErrorOf([&] { CMatrix(1, 1).WriteAsCSVFile(Path("no\\folder\\m.csv")); }));
}

TEST(Matrix, CopiesItsRowsToTheClipboard) {
  FromRows({{1.5, -2}, {0, 1}}).CopyToClipboard();  // exponents of three digits, as the MS C runtime writes them
  // Opening succeeds only if CopyToClipboard has closed the clipboard again.
  ASSERT_TRUE(OpenClipboard(NULL));
  HANDLE data = GetClipboardData(CF_TEXT);
  ASSERT_NE(nullptr, data);
  // The handle still belongs to the clipboard, so the text is copied out while it is locked and
  // the handle is not freed here.
  std::string text = static_cast<const char*>(GlobalLock(data));
  GlobalUnlock(data);
  CloseClipboard();
  EXPECT_EQ("1.5000000000000000e+000,-2.0000000000000000e+000\r\n0.0000000000000000e+000,1.0000000000000000e+000\r\n",
            text);
}

}  // namespace
