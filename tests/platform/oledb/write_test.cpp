// Values written through a rowset's bindings as the file keeps them: dates as text, exact numbers, currency,
// flags as Jet's -1, text converted to UTF-8, and values that do not fit their column refused with their status.
#include <gtest/gtest.h>

#include <cstring>

#include "JetTestDb.h"

namespace {

// Row 1 has only its id, so every other column starts as NULL and a refused write can be
// recognised by a column that is still NULL.
const char kWriteSchema[] =
    u8"CREATE TABLE W (id INTEGER PRIMARY KEY, d DATETIME, n NUMERIC(38, 12), m MONEY, b BIT, i INTEGER, "
    u8"t VARCHAR(10), p IMAGE);"
    u8"INSERT INTO W (id) VALUES (1);";

struct WriteCase {
  const char* column;
  DBTYPE type;
  // The bytes as they lie in the bound buffer. Text may bring a terminator, which the length then
  // leaves out: {'1', '2', 0} has length 2.
  std::vector<BYTE> value;
  DBLENGTH length;
  DBSTATUS status;     // the status the provider reports (unchanged on success)
  const char* stored;  // typeof(column) || ':' || column after the write; null when nothing may change
};

template <typename T>
std::vector<BYTE> Bytes(const T& value) {
  std::vector<BYTE> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  return bytes;
}

// The value is magnitude / 10^scale, so 1500000000000 at scale 12 is 1.5. The magnitude fills the
// low eight bytes of val, as a little-endian machine stores it, and the initialiser leaves the
// rest zero.
DB_NUMERIC Numeric(unsigned long long magnitude, BYTE scale, bool negative) {
  DB_NUMERIC n{};
  n.precision = 38;
  n.scale = scale;
  n.sign = negative ? DBNUMERIC_SIGN_NEGATIVE : DBNUMERIC_SIGN_POSITIVE;
  std::memcpy(n.val, &magnitude, sizeof magnitude);
  return n;
}

// Takes ten-thousandths: 15000 is 1.5.
CY Currency(long long scaled) {
  CY cy;
  cy.int64 = scaled;
  return cy;
}

TEST(JetWrite, StoresBoundValuesAsJetKeepsThem) {
  const char16_t wide[] = u"中文";
  // The storage class is checked along with the value, since SQLite picks it per value: in the
  // same NUMERIC column 1.5 is kept as real and -42 as integer. An all-zero timestamp has month 0
  // and day 0, which is no date, so it is refused.
  const WriteCase cases[] = {
      {"d", DBTYPE_DBTIMESTAMP, Bytes(DBTIMESTAMP{2023, 12, 31, 23, 59, 58, 0}), 16, DBSTATUS_S_OK,
       "text:2023-12-31 23:59:58"},
      {"d", DBTYPE_DBTIMESTAMP, Bytes(DBTIMESTAMP{}), 16, DBSTATUS_E_CANTCONVERTVALUE, nullptr},
      {"d", DBTYPE_DATE, Bytes(45356.25), 8, DBSTATUS_S_OK, "text:2024-03-05 06:00:00"},
      {"p", DBTYPE_BYTES, {1, 2, 0x7F}, 3, DBSTATUS_S_OK, "blob:\x01\x02\x7F"},
      {"n", DBTYPE_NUMERIC, Bytes(Numeric(1500000000000ULL, 12, false)), 19, DBSTATUS_S_OK, "real:1.5"},
      {"n", DBTYPE_NUMERIC, Bytes(Numeric(42, 0, true)), 19, DBSTATUS_S_OK, "integer:-42"},
      {"m", DBTYPE_CY, Bytes(Currency(15000)), 8, DBSTATUS_S_OK, "real:1.5"},
      {"b", DBTYPE_BOOL, Bytes(VARIANT_TRUE), 2, DBSTATUS_S_OK, "integer:-1"},
      {"t", DBTYPE_I2, Bytes(static_cast<SHORT>(7)), 2, DBSTATUS_S_OK, "text:7"},
      {"t", DBTYPE_WSTR,
       std::vector<BYTE>(reinterpret_cast<const BYTE*>(wide), reinterpret_cast<const BYTE*>(wide) + 4), 4,
       DBSTATUS_S_OK, u8"text:中文"},
      {"i", DBTYPE_STR, {'1', '2', 0}, 2, DBSTATUS_S_OK, "integer:12"},
      {"i", DBTYPE_STR, {'1', 'x', 0}, 2, DBSTATUS_E_CANTCONVERTVALUE, nullptr},
  };
  for (const WriteCase& c : cases) {
    // A new database for each case, so no case sees what an earlier one stored.
    JetTestDb db(kWriteSchema);
    JetTestSession session(db.FilePathGbk());
    ASSERT_EQ(S_OK, session.opened);
    SCOPED_TRACE(std::string(c.column) + " from type " + std::to_string(c.type));
    TestComPtr<IRowset> rows;
    std::string sql = std::string("SELECT ") + c.column + " FROM W WHERE id = 1";
    ASSERT_EQ(S_OK, session.Execute(sql, IID_IRowset, rows.OutUnknown(), true));
    TestComPtr<IRowsetChange> change;
    ASSERT_EQ(S_OK, rows->QueryInterface(IID_IRowsetChange, change.OutVoid()));
    HACCESSOR accessor = MakeAccessor(rows.Get(), {TestBinding({1, c.type, 64, 16, 0, 8})});
    // Zero in the status field is DBSTATUS_S_OK, which tells the provider to take the value as
    // given. The value may use 64 bytes from offset 16, so 96 are enough.
    std::vector<BYTE> buffer(96, 0);
    std::memcpy(buffer.data(), &c.length, sizeof c.length);
    std::memcpy(buffer.data() + 16, c.value.data(), c.value.size());
    HROW row = 0;
    HROW* rowPointer = &row;
    DBCOUNTITEM got = 0;
    ASSERT_EQ(S_OK, rows->GetNextRows(DB_NULL_HCHAPTER, 0, 1, &got, &rowPointer));
    HRESULT hr = change->SetData(row, accessor, buffer.data());
    DBSTATUS status;
    // The provider writes its verdict into the same buffer, so the status is read back only after
    // SetData.
    std::memcpy(&status, buffer.data() + 8, sizeof status);
    EXPECT_EQ(c.status, status);
    EXPECT_EQ(c.stored ? S_OK : DB_E_ERRORSOCCURRED, hr);
    std::string query = std::string("SELECT typeof(") + c.column + ") || ':' || " + c.column + " FROM W";
    // In SQL, joining text with NULL gives NULL, so an untouched column yields an empty result
    // instead of "null:".
    if (c.stored)
      EXPECT_EQ(c.stored, db.QueryText(query.c_str()));
    else
      EXPECT_EQ("", db.QueryText(query.c_str()));  // still NULL
    rows->ReleaseRows(1, &row, nullptr, nullptr, nullptr);
  }
}

}  // namespace
