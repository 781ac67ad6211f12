// Reading rows through accessors: conversions with their statuses and lengths, GBK text over UTF-8 storage,
// moving forwards and backwards, and BLOBs through ISequentialStream.
#include <gtest/gtest.h>
#include <pftext.h>

#include <cstring>

#include "JetTestDb.h"

namespace {

// UTF-8, as the file keeps its text.
const char kRowsetSchema[] =
    u8"CREATE TABLE V (id INTEGER PRIMARY KEY, i INTEGER, r FLOAT, t VARCHAR(20), c CHAR(6), d DATETIME, "
    "n NUMERIC(38, 12), m MONEY, b BIT, img IMAGE);"
    u8"INSERT INTO V VALUES (1, 70000, 12.5, '配线架', 'ab', '2024-03-05 06:07:08', 1234.5, 1.5, -1, x'00FF10');"
    u8"INSERT INTO V (id, t) VALUES (2, 'abc');"
    u8"INSERT INTO V (id, i, r, t) VALUES (3, -5, -0.25, 'Zz');";

// Each test gets a fresh database and one session on it. The three rows of V offer a full row, one
// that is mostly NULL and one with negative numbers.
class JetRowsetTest : public ::testing::Test {
 protected:
  JetRowsetTest() : db_(kRowsetSchema), session_(db_.FilePathGbk()) {}
  // A constructor cannot use ASSERT, so the outcome of opening is checked here, before any test
  // body runs.
  void SetUp() override { ASSERT_EQ(S_OK, session_.opened); }

  // Fetches row `id` of "SELECT <column> FROM V" with one binding; the status, length and the value bytes.
  struct Fetched {
    HRESULT result;
    DBSTATUS status;
    // The length of the whole value in bytes, even when the buffer held only part of it; text is
    // counted without its terminator.
    DBLENGTH length;
    // Everything from the value's offset to the end of the buffer, so also the 16 guard bytes
    // behind the bound size.
    std::vector<BYTE> value;
  };
  // Runs one query and binds its only column. The buffer holds the length at 0, the status at 8
  // and the value at 16, matching the offsets in the binding. Precision and scale matter only for
  // the numeric types.
  Fetched Fetch(const char* column, int id, DBTYPE type, DBLENGTH size, BYTE precision = 0, BYTE scale = 0) {
    // These values match no expected outcome, so a fetch that stops early cannot pass for a good
    // one.
    Fetched fetched{E_FAIL, 0xDEAD, 0, {}};
    TestComPtr<IRowset> rows;
    std::string sql = std::string("SELECT ") + column + " FROM V WHERE id = " + std::to_string(id);
    EXPECT_EQ(S_OK, session_.Execute(sql, IID_IRowset, rows.OutUnknown()));
    if (!rows.Get()) return fetched;
    // 16 bytes for length and status, the bound size, and 16 spare bytes. The 0xAB fill shows
    // whether the provider wrote beyond the size it was given.
    std::vector<BYTE> buffer(size + 32, 0xAB);
    HACCESSOR accessor = MakeAccessor(rows.Get(), {TestBinding({1, type, size, 16, 0, 8}, precision, scale)});
    HROW row = 0;
    // GetNextRows takes a pointer to the handle array. Pointing it at a local variable keeps the
    // provider from allocating one that would have to be freed.
    HROW* rowPointer = &row;
    DBCOUNTITEM got = 0;
    EXPECT_EQ(S_OK, rows->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &got, &rowPointer));
    // Kept rather than asserted: a failed conversion makes the call return DB_E_ERRORSOCCURRED,
    // and some tests want exactly that.
    fetched.result = rows->GetData(row, accessor, buffer.data());
    std::memcpy(&fetched.length, buffer.data(), sizeof(DBLENGTH));
    std::memcpy(&fetched.status, buffer.data() + 8, sizeof(DBSTATUS));
    fetched.value.assign(buffer.begin() + 16, buffer.end());
    rows->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
    return fetched;
  }

  // The session needs the file's path, so the database must be declared first. It is also
  // destroyed last, after the session has let go of the file.
  JetTestDb db_;
  JetTestSession session_;
};

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble.
// The vector must hold at least sizeof(T) bytes.
template <typename T>
T As(const std::vector<BYTE>& bytes) {
  T value;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

TEST_F(JetRowsetTest, ConvertsNumbersWithStatusAndLength) {
  // The failures differ in kind: 70000 exceeds the 32767 of an I2, -5 has no place in an unsigned
  // type, and 'abc' is no number. A NULL is a status of its own, not an error.
  struct Case {
    const char* column;
    int id;
    DBTYPE type;
    DBSTATUS status;
    DBLENGTH length;
    double value;
  } cases[] = {
      {"i", 1, DBTYPE_I4, DBSTATUS_S_OK, 4, 70000},
      {"i", 1, DBTYPE_I8, DBSTATUS_S_OK, 8, 70000},
      {"i", 1, DBTYPE_R8, DBSTATUS_S_OK, 8, 70000},
      {"i", 1, DBTYPE_I2, DBSTATUS_E_DATAOVERFLOW, 0, 0},
      {"i", 3, DBTYPE_UI4, DBSTATUS_E_SIGNMISMATCH, 0, 0},
      {"r", 1, DBTYPE_R8, DBSTATUS_S_OK, 8, 12.5},
      {"r", 1, DBTYPE_R4, DBSTATUS_S_OK, 4, 12.5},
      {"r", 3, DBTYPE_R8, DBSTATUS_S_OK, 8, -0.25},
      {"t", 2, DBTYPE_I4, DBSTATUS_E_CANTCONVERTVALUE, 0, 0},
      {"i", 2, DBTYPE_I4, DBSTATUS_S_ISNULL, 0, 0},
  };
  for (const Case& c : cases) {
    Fetched f = Fetch(c.column, c.id, c.type, 8);
    SCOPED_TRACE(std::string(c.column) + " as type " + std::to_string(c.type));
    EXPECT_EQ(c.status, f.status);
    EXPECT_EQ(c.length, f.length);
    bool error = c.status != DBSTATUS_S_OK && c.status != DBSTATUS_S_ISNULL;
    // With a single binding, one failed column means that all failed, so the whole call reports an
    // error. NULL still gives S_OK.
    EXPECT_EQ(error ? DB_E_ERRORSOCCURRED : S_OK, f.result);
    if (c.status != DBSTATUS_S_OK) continue;
    double got = c.type == DBTYPE_I4   ? As<LONG>(f.value)
                 : c.type == DBTYPE_I8 ? As<LONGLONG>(f.value)
                 : c.type == DBTYPE_R4 ? As<float>(f.value)
                                       : As<double>(f.value);
    // Exact comparison is fine here: 70000, 12.5 and -0.25 have exact binary forms, even as a
    // float.
    EXPECT_EQ(c.value, got);
  }
}

TEST_F(JetRowsetTest, ConvertsExactNumbersDatesAndFlags) {
  Fetched numeric = Fetch("n", 1, DBTYPE_NUMERIC, 19, 38, 12);
  ASSERT_EQ(DBSTATUS_S_OK, numeric.status);
  DB_NUMERIC n = As<DB_NUMERIC>(numeric.value);
  unsigned __int128 magnitude = 0;
  // The lowest byte of the magnitude comes first in val, so it is put together from the last byte
  // down.
  for (int i = 15; i >= 0; --i) magnitude = (magnitude << 8) | n.val[i];
  EXPECT_TRUE(magnitude == static_cast<unsigned __int128>(1234500000000000ULL));  // 1234.5 at scale 12
  EXPECT_EQ(DBNUMERIC_SIGN_POSITIVE, n.sign);
  EXPECT_EQ(38, n.precision);
  EXPECT_EQ(12, n.scale);

  Fetched negative = Fetch("r", 3, DBTYPE_NUMERIC, 19, 38, 2);
  EXPECT_EQ(DBNUMERIC_SIGN_NEGATIVE, As<DB_NUMERIC>(negative.value).sign);
  // The magnitude carries no sign: -0.25 at scale 2 is 25, with the sign in its own field.
  EXPECT_EQ(25, As<DB_NUMERIC>(negative.value).val[0]);

  Fetched varnumeric = Fetch("i", 1, DBTYPE_VARNUMERIC, 19, 38, 0);
  EXPECT_EQ(DBSTATUS_S_OK, varnumeric.status);
  // Precision, scale and sign take the first three bytes. The magnitude 70000 is 0x11170, which
  // needs three more, and leading zero bytes are not counted.
  EXPECT_EQ(3u + 3u, varnumeric.length);  // 70000 takes three bytes

  Fetched bytes = Fetch("img", 1, DBTYPE_BYTES, 8);
  EXPECT_EQ(DBSTATUS_S_OK, bytes.status);
  EXPECT_EQ(3u, bytes.length);
  EXPECT_EQ(0xFF, bytes.value[1]);
  Fetched cutBytes = Fetch("img", 1, DBTYPE_BYTES, 2);
  EXPECT_EQ(DBSTATUS_S_TRUNCATED, cutBytes.status);
  // The length stays 3 although only two bytes were copied, so a caller learns how large a buffer
  // it needs.
  EXPECT_EQ(3u, cutBytes.length);
  EXPECT_EQ(0xAB, cutBytes.value[2]);  // nothing written past the buffer

  Fetched money = Fetch("m", 1, DBTYPE_CY, 8);
  // Currency counts ten-thousandths, so 1.5 is 15000.
  EXPECT_EQ(15000, As<CY>(money.value).int64);

  Fetched flag = Fetch("b", 1, DBTYPE_BOOL, 2);
  EXPECT_EQ(VARIANT_TRUE, As<VARIANT_BOOL>(flag.value));

  Fetched stamp = Fetch("d", 1, DBTYPE_DBTIMESTAMP, 16);
  ASSERT_EQ(DBSTATUS_S_OK, stamp.status);
  DBTIMESTAMP t = As<DBTIMESTAMP>(stamp.value);
  EXPECT_EQ(2024, t.year);
  EXPECT_EQ(3, t.month);
  EXPECT_EQ(5, t.day);
  EXPECT_EQ(6, t.hour);
  EXPECT_EQ(7, t.minute);
  EXPECT_EQ(8, t.second);

  Fetched date = Fetch("d", 1, DBTYPE_DATE, 8);
  // Whole days since 1899-12-30 plus the part of the day: 06:07:08 is 22028 of 86400 seconds,
  // about 0.254954.
  EXPECT_NEAR(45356.254953703706, As<double>(date.value), 1e-9);  // 2024-03-05 06:07:08
}

TEST_F(JetRowsetTest, GivesTextInGbkAndUtf16) {
  // Shows first that the file holds UTF-8, so the checks below really test a conversion.
  EXPECT_EQ(std::string(u8"配线架"), db_.QueryText("SELECT t FROM V WHERE id = 1"));
  Fetched ansi = Fetch("t", 1, DBTYPE_STR, 20);
  EXPECT_EQ(DBSTATUS_S_OK, ansi.status);
  EXPECT_EQ(6u, ansi.length);  // three GBK characters
  EXPECT_STREQ("配线架", reinterpret_cast<const char*>(ansi.value.data()));

  Fetched wide = Fetch("t", 1, DBTYPE_WSTR, 20);
  // Bytes, not characters: three UTF-16 units of two bytes each.
  EXPECT_EQ(6u, wide.length);
  EXPECT_EQ(std::u16string(u"配线架"), std::u16string(reinterpret_cast<const char16_t*>(wide.value.data())));

  // A CHAR column comes back padded to its width, as Jet keeps it.
  Fetched fixed = Fetch("c", 1, DBTYPE_STR, 20);
  EXPECT_STREQ("ab    ", reinterpret_cast<const char*>(fixed.value.data()));

  Fetched number = Fetch("r", 3, DBTYPE_STR, 20);
  EXPECT_STREQ("-0.25", reinterpret_cast<const char*>(number.value.data()));
}

TEST_F(JetRowsetTest, TruncatesTextToTheBufferWithoutSplittingACharacter) {
  // The terminator takes one of the four bytes. Of the three left, the first character fills two,
  // and half of the next would be invalid GBK, so it is dropped.
  Fetched cut = Fetch("t", 1, DBTYPE_STR, 4);  // room for one character and a half
  // Truncation shows only in the status. A caller that looks at the result alone would miss it.
  EXPECT_EQ(S_OK, cut.result);
  EXPECT_EQ(DBSTATUS_S_TRUNCATED, cut.status);
  EXPECT_EQ(6u, cut.length);
  EXPECT_STREQ("配", reinterpret_cast<const char*>(cut.value.data()));

  Fetched exact = Fetch("t", 2, DBTYPE_STR, 4);
  EXPECT_EQ(DBSTATUS_S_OK, exact.status);
  EXPECT_STREQ("abc", reinterpret_cast<const char*>(exact.value.data()));
  // One byte less than "abc" and its terminator need: the text gives way, never the terminator.
  Fetched full = Fetch("t", 2, DBTYPE_STR, 3);
  EXPECT_EQ(DBSTATUS_S_TRUNCATED, full.status);
  EXPECT_STREQ("ab", reinterpret_cast<const char*>(full.value.data()));

  Fetched wide = Fetch("t", 2, DBTYPE_WSTR, 6);
  EXPECT_EQ(DBSTATUS_S_TRUNCATED, wide.status);
  // The full length happens to equal the buffer size, yet the terminator leaves room for only two
  // characters. The status, not the length, tells that text was cut.
  EXPECT_EQ(6u, wide.length);
}

TEST_F(JetRowsetTest, MovesForwardsAndBackwards) {
  TestComPtr<IRowset> rows;
  ASSERT_EQ(S_OK, session_.Execute("SELECT id FROM V ORDER BY id", IID_IRowset, rows.OutUnknown()));
  HACCESSOR accessor = MakeAccessor(rows.Get(), {TestBinding({1, DBTYPE_I4, 4, 0, 8, 16})});
  // Skips offset rows from the current position, then reads one; a negative offset goes back. The
  // row is released each time, so none is held when the next call moves. Without a row, id keeps
  // its old value.
  auto move = [&](DBROWOFFSET offset, LONG* id) {
    HROW row = 0;
    HROW* rowPointer = &row;
    DBCOUNTITEM got = 0;
    HRESULT hr = rows->GetNextRows(DB_NULL_HCHAPTER, offset, 1, &got, &rowPointer);
    BYTE buffer[32] = {};
    if (got == 1) {
      rows->GetData(row, accessor, buffer);
      std::memcpy(id, buffer, sizeof *id);
      rows->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
    }
    return hr;
  };
  LONG id = 0;
  ASSERT_EQ(S_OK, move(0, &id));
  EXPECT_EQ(1, id);
  EXPECT_EQ(DB_S_ENDOFROWSET, move(-2, &id));  // nothing before the first row
  // The failed move left the position before the first row. These two calls read rows 1 and 2, so
  // going back two from there reads row 1 again.
  ASSERT_EQ(S_OK, move(0, &id));
  ASSERT_EQ(S_OK, move(0, &id));
  ASSERT_EQ(S_OK, move(-2, &id));  // back over the row just read
  EXPECT_EQ(1, id);
  ASSERT_EQ(S_OK, rows->RestartPosition(DB_NULL_HCHAPTER));
  ASSERT_EQ(S_OK, move(-1, &id));  // from the end after a restart
  EXPECT_EQ(3, id);
  // Row 3 was the last, so reading on simply finds the end. Skipping five rows from there is an
  // error instead, as the start itself lies outside the rowset.
  EXPECT_EQ(DB_S_ENDOFROWSET, move(0, &id));
  EXPECT_EQ(DB_E_BADSTARTPOSITION, move(5, &id));
}

TEST_F(JetRowsetTest, HandsOutBlobsAsStreams) {
  TestComPtr<IRowset> rows;
  ASSERT_EQ(S_OK, session_.Execute("SELECT img FROM V WHERE id = 1", IID_IRowset, rows.OutUnknown()));
  // Names the interface wanted for the column. The binding only points to it, so it must outlive
  // the call that makes the accessor.
  DBOBJECT object{0, IID_ISequentialStream};
  DBBINDING binding = TestBinding({1, DBTYPE_IUNKNOWN, sizeof(IUnknown*), 0, 8, 16});
  binding.pObject = &object;
  HACCESSOR accessor = MakeAccessor(rows.Get(), {binding});
  HROW row = 0;
  HROW* rowPointer = &row;
  DBCOUNTITEM got = 0;
  ASSERT_EQ(S_OK, rows->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &got, &rowPointer));
  BYTE buffer[32] = {};
  ASSERT_EQ(S_OK, rows->GetData(row, accessor, buffer));
  ISequentialStream* stream = nullptr;
  DBLENGTH length = 0;
  // The value slot holds an interface pointer, not the data. Its reference belongs to the caller,
  // hence the Release below.
  std::memcpy(&stream, buffer, sizeof stream);
  std::memcpy(&length, buffer + 8, sizeof length);
  EXPECT_EQ(3u, length);
  ASSERT_NE(nullptr, stream);
  BYTE data[8192] = {};
  ULONG read = 0;
  // S_FALSE means fewer bytes than asked for, here 3 of 8192, not that nothing came. A reader must
  // use the count before it stops.
  EXPECT_EQ(S_FALSE, stream->Read(data, sizeof data, &read));
  EXPECT_EQ(3u, read);
  EXPECT_EQ(0xFF, data[1]);
  EXPECT_EQ(S_FALSE, stream->Read(data, sizeof data, &read));
  EXPECT_EQ(0u, read);
  stream->Release();
  rows->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
}

TEST_F(JetRowsetTest, RejectsBindingsItCannotServe) {
  TestComPtr<IRowset> rows;
  ASSERT_EQ(S_OK, session_.Execute("SELECT id, t FROM V", IID_IRowset, rows.OutUnknown()));
  struct Case {
    DBORDINAL ordinal;
    // An ordinal past the two columns, a type that is not supported, and a value by reference.
    // Each is refused when the accessor is made, before any row is read.
    DBTYPE type;
  } cases[] = {{3, DBTYPE_I4}, {1, DBTYPE_UDT}, {1, DBTYPE_I4 | DBTYPE_BYREF}};
  for (const Case& c : cases) {
    HRESULT hr = S_OK;
    EXPECT_EQ(DB_NULL_HACCESSOR, MakeAccessor(rows.Get(), {TestBinding({c.ordinal, c.type, 4, 0, 8, 16})}, &hr));
    EXPECT_EQ(DB_E_ERRORSOCCURRED, hr);
  }
  HRESULT hr = S_OK;
  EXPECT_NE(DB_NULL_HACCESSOR, MakeAccessor(rows.Get(), {TestBinding({0, DBTYPE_I4, 4, 0, 8, 16})}, &hr));
  EXPECT_EQ(S_OK, hr);  // the bookmark of a base-table query
}

}  // namespace
