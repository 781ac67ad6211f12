// Tests of the SQL text builders: the exact statements built from small descriptors and packed records, the
// quoting of values, the bounds of the caller's buffer and names that fill their 24 bytes.
#include "TableSql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks the statement builders by comparing the text they write, and the number they return, with
// literal statements. Static descriptors stand for small tables, and PackRecord turns a list of
// texts into the packed record from which criteria and key values are read. Built runs one builder
// on a fresh buffer and hands back its text, with the return value going out through an optional
// pointer. The bounds tests also call the builders directly, on buffers cut to the exact size of a
// statement.
const Tw_Field_Desc kLoopIdFields[] = {
    {TW_TYPE_TEXT, 50, 0, TW_FLAG_WHERE | TW_FLAG_NOT_NULL, "Code"},
    {TW_TYPE_TEXT, 255, 0, TW_FLAG_NOT_NULL, "Desc"},
};
// The first count covers the fields that are read, the second those that CREATE TABLE writes.
const Tw_Table_Desc kLoopId = {"LoopId", 2, 2, kLoopIdFields};

// A per-device property table: named by the device's ID, two columns read, five created.
const Tw_Field_Desc kDevPropFields[] = {
    {TW_TYPE_TEXT, 50, 0, TW_FLAG_KEY, "PropName"},
    {TW_TYPE_TEXT, 50, 0, 0, "PropValue"},
    {TW_TYPE_REAL, 8, 0, 0, "COORx"},
    {TW_TYPE_REAL, 8, 0, 0, "COORy"},
    {TW_TYPE_INTEGER, 4, 0, 0, "FONTID"},
};
const Tw_Table_Desc kDevProp17 = {"17", 2, 5, kDevPropFields};

// Values of a record, one text per field; integer fields take the decimal text. A text as long as its field
// fills it without a terminator.
std::vector<char> PackRecord(const Tw_Table_Desc& table, const std::vector<std::string>& values) {
  // Values are matched to fields by position, so a list may be shorter than the descriptor but
  // never longer.
  std::vector<char> record;
  for (size_t i = 0; i < values.size(); ++i) {
    const Tw_Field_Desc& field = table.pFieldDesc[i];
    // Each value starts as wSize zero bytes, so a short text is padded and the next field keeps
    // its offset. For kCriteria this puts Id at 0, Code at 4, Skip at 12, Num at 18 and Name at
    // 22, 30 bytes in all.
    std::vector<char> value(field.wSize, '\0');
    if (field.wType == TW_TYPE_INTEGER) {
      // std::stoi throws on an empty text, so the cases give an unset integer as "0" or as a
      // negative number.
      LONG number = std::stoi(values[i]);
      memcpy(value.data(), &number, sizeof(number));
    } else {
      memcpy(value.data(), values[i].data(), std::min(values[i].size(), value.size()));
    }
    record.insert(record.end(), value.begin(), value.end());
  }
  return record;
}

std::string Built(const std::function<int(char*, int)>& builder, int* result = nullptr) {
  char text[TW_SQL_TEXT_SIZE];
  // The filling makes sure that an empty result comes from a terminator the builder wrote, not
  // from zeros that happened to be on the stack.
  memset(text, 'x', sizeof(text));
  int length = builder(text, sizeof(text));
  if (result != nullptr) *result = length;
  // The return type makes this a copy up to the first zero, so nothing refers to the local buffer
  // afterwards.
  return text;
}

TEST(TableSqlSelect, ListsTheReadColumnsOfTheBracketedTable) {
  int length = 0;
  EXPECT_EQ("SELECT Code, Desc FROM [LoopId]",
            Built([](char* text, int size) { return Make_Table_Select(text, &kLoopId, size); }, &length));
  // The result is the length without the terminator: 7 for the word SELECT and its space, 11 for
  // the column list and its space, 5 for FROM and its space, and 8 for the bracketed name.
  EXPECT_EQ(31, length);
  EXPECT_EQ("SELECT PropName, PropValue FROM [17]",
            Built([](char* text, int size) { return Make_Table_Select(text, &kDevProp17, size); }));
}

TEST(TableSqlSelect, RefusesATableItCannotName) {
  // Each copy of kLoopId spoils one thing: no field to list, a bracket that would end the quoted
  // name early, or an empty name. The null descriptor is the fourth case.
  Tw_Table_Desc noField = kLoopId;
  noField.nFieldCount = 0;
  Tw_Table_Desc bracketInName = kLoopId;
  strcpy(bracketInName.szTableName, "a]b");
  Tw_Table_Desc noName = kLoopId;
  noName.szTableName[0] = '\0';
  const Tw_Table_Desc* const tables[] = {&noField, &bracketInName, &noName, nullptr};
  for (const Tw_Table_Desc* table : tables) {
    int length = 0;
    EXPECT_EQ("", Built([table](char* text, int size) { return Make_Table_Select(text, table, size); }, &length));
    EXPECT_EQ(TW_SQL_FAILED, length);
  }
}

const Tw_Field_Desc kAllTypeFields[] = {
    {TW_TYPE_INTEGER, 4, 0, TW_FLAG_NOT_NULL | TW_FLAG_KEY, "I"},
    {TW_TYPE_TEXT, 10, 0, TW_FLAG_FIXED_CHAR | TW_FLAG_KEY, "C"},
    {TW_TYPE_TEXT, 20, 0, 0, "V"},
    {TW_TYPE_DATETIME, 16, 0, 0, "D"},
    {TW_TYPE_REAL, 8, 0, TW_FLAG_NOT_NULL, "R"},
    {TW_TYPE_NUMERIC, 19, 4, 0, "N"},
    {TW_TYPE_BLOB, 40, 0, 0, "B"},
};
// Only one field is read but seven are created, so a builder that went by the first count would
// stop after I.
const Tw_Table_Desc kAllTypes = {"All", 1, 7, kAllTypeFields};

struct CreateCase {
  DWORD dbType;
  const char* expected;
};

TEST(TableSqlCreate, WritesTheTypeWordsOfEachDatabase) {
  // The expected texts differ in two words: Oracle has DATE and BLOB where the other two databases
  // have DATETIME and IMAGE.
  const CreateCase cases[] = {
      {TW_DB_SQLSERVER,
       "CREATE TABLE [All] ( I INTEGER NOT NULL, C CHAR(10), V VARCHAR(20), D DATETIME, R FLOAT NOT NULL, "
       "N NUMERIC(38, 4), B IMAGE, CONSTRAINT PK_All PRIMARY KEY (I, C) )"},
      {TW_DB_ORACLE,
       "CREATE TABLE [All] ( I INTEGER NOT NULL, C CHAR(10), V VARCHAR(20), D DATE, R FLOAT NOT NULL, "
       "N NUMERIC(38, 4), B BLOB, CONSTRAINT PK_All PRIMARY KEY (I, C) )"},
      {TW_DB_ACCESS,
       "CREATE TABLE [All] ( I INTEGER NOT NULL, C CHAR(10), V VARCHAR(20), D DATETIME, R FLOAT NOT NULL, "
       "N NUMERIC(38, 4), B IMAGE, CONSTRAINT PK_All PRIMARY KEY (I, C) )"},
  };
  for (const CreateCase& c : cases) {
    EXPECT_EQ(c.expected,
              Built([&c](char* text, int size) { return Make_Table_Create(c.dbType, text, &kAllTypes, size); }))
        << std::hex << c.dbType;
  }
}

TEST(TableSqlCreate, NamesTheConstraintPlainAndLeavesItOutWithoutKeys) {
  EXPECT_EQ(
      "CREATE TABLE [17] ( PropName VARCHAR(50), PropValue VARCHAR(50), COORx FLOAT, COORy FLOAT, "
      "FONTID INTEGER, CONSTRAINT PK_17 PRIMARY KEY (PropName) )",
      Built([](char* text, int size) { return Make_Table_Create(TW_DB_ACCESS, text, &kDevProp17, size); }));
  // No field of kLoopId carries TW_FLAG_KEY, so the list must close right after the last column,
  // with no comma left over.
  EXPECT_EQ("CREATE TABLE [LoopId] ( Code VARCHAR(50) NOT NULL, Desc VARCHAR(255) NOT NULL )",
            Built([](char* text, int size) { return Make_Table_Create(TW_DB_ACCESS, text, &kLoopId, size); }));
}

TEST(TableSqlCreate, RefusesUnknownTypesAndDatabases) {
  const Tw_Field_Desc unknownTypeFields[] = {{7, 4, 0, 0, "X"}};
  const Tw_Table_Desc unknownType = {"T", 1, 1, unknownTypeFields};
  int length = 0;
  EXPECT_EQ("", Built([&](char* text, int size) { return Make_Table_Create(TW_DB_ACCESS, text, &unknownType, size); },
                      &length));
  EXPECT_EQ(TW_SQL_FAILED, length);
  // kLoopId is a good descriptor, as the test above shows, so this refusal can come only from the
  // database value.
  EXPECT_EQ("", Built([](char* text, int size) { return Make_Table_Create(0x401, text, &kLoopId, size); }, &length));
  EXPECT_EQ(TW_SQL_FAILED, length);
}

// Criteria of every kind, with a field between them that is none, so that the offsets must run over it.
const Tw_Field_Desc kCriteriaFields[] = {
    {TW_TYPE_INTEGER, 4, 0, TW_FLAG_WHERE, "Id"},
    {TW_TYPE_TEXT, 8, 0, TW_FLAG_WHERE, "Code"},
    {TW_TYPE_TEXT, 6, 0, 0, "Skip"},
    {TW_TYPE_INTEGER, 4, 0, TW_FLAG_WHERE | TW_FLAG_WHERE_EMPTY, "Num"},
    {TW_TYPE_TEXT, 8, 0, TW_FLAG_WHERE | TW_FLAG_WHERE_EMPTY, "Name"},
};
const Tw_Table_Desc kCriteria = {"Crit", 5, 5, kCriteriaFields};

// One record and the clause expected from it. The values follow the order of the table's fields,
// and the expected length is taken from the expected text.
struct ClauseCase {
  const char* title;
  const Tw_Table_Desc* table;
  std::vector<std::string> values;
  const char* expected;
};

// Runs each case through one builder. The WHERE and the key builders share this signature, so both
// are held to the same two checks: the exact text, and its length as the result.
void ExpectClauses(const ClauseCase* cases, size_t count,
                   int (*builder)(char*, const char*, const Tw_Table_Desc*, int)) {
  for (size_t i = 0; i < count; ++i) {
    const ClauseCase& c = cases[i];
    std::vector<char> record = PackRecord(*c.table, c.values);
    // This is no possible length, so the check below cannot pass unless Built has stored the
    // builder's result.
    int length = -2;
    std::string text =
        Built([&](char* buffer, int size) { return builder(buffer, record.data(), c.table, size); }, &length);
    EXPECT_EQ(c.expected, text) << c.title;
    EXPECT_EQ(static_cast<int>(strlen(c.expected)), length) << c.title;
  }
}

// A plain criterion counts when its integer is positive or its text is not empty.
// TW_FLAG_WHERE_EMPTY also admits 0 and the empty text, so a record of zeros and empty texts still
// gives Num = 0 AND Name = ''. A negative integer is left out under either flag, which is how a
// record switches Num off; an empty Name has no such way out and stays in the clause.
TEST(TableSqlWhere, WritesTheCriteriaThatHoldValues) {
  // In the last case Code fills its 8 bytes without a terminator and the Skip text follows
  // directly, so a read past the field would show up in the quoted value. The first criterion
  // written takes WHERE and the later ones AND, whichever fields were passed over before it.
  const ClauseCase cases[] = {
      {"a code is a criterion, its description is not", &kLoopId, {"L1", "x"}, " WHERE Code = 'L1'"},
      {"empty criteria make no clause", &kLoopId, {"", "x"}, ""},
      {"quotes are doubled", &kLoopId, {"O'Brien''s", ""}, " WHERE Code = 'O''Brien''''s'"},
      {"GBK text stands as it is", &kLoopId, {"普通'线", ""}, " WHERE Code = '普通''线'"},
      {"every kind set",
       &kCriteria,
       {"7", "K", "skip", "2", "n"},
       " WHERE Id = 7 AND Code = 'K' AND Num = 2 AND Name = 'n'"},
      {"0 and empty are criteria only with 0x200",
       &kCriteria,
       {"0", "", "skip", "0", ""},
       " WHERE Num = 0 AND Name = ''"},
      {"negative integers are never criteria", &kCriteria, {"-3", "", "", "-1", ""}, " WHERE Name = ''"},
      {"a text filling its field stops at its end",
       &kCriteria,
       {"0", "ABCDEFGH", "skip", "-1", ""},
       " WHERE Code = 'ABCDEFGH' AND Name = ''"},
  };
  ExpectClauses(cases, std::size(cases), Make_Table_Where);
}

// A leading run of keys (K1, K2), a field that ends it, then a key outside the run.
const Tw_Field_Desc kKeyFields[] = {
    {TW_TYPE_INTEGER, 4, 0, TW_FLAG_KEY, "K1"},
    {TW_TYPE_TEXT, 10, 0, TW_FLAG_KEY | TW_FLAG_WHERE, "K2"},
    {TW_TYPE_INTEGER, 4, 0, 0, "X"},
    {TW_TYPE_TEXT, 10, 0, TW_FLAG_KEY, "K3"},
};
const Tw_Table_Desc kKeys = {"Keys", 4, 4, kKeyFields};

TEST(TableSqlIndex, WritesTheSetValuesOfTheLeadingKeys) {
  // X carries no key flag and ends the run, so K3 is left out although it is a key with a value.
  // Within the run, 0, negative integers and empty texts count as unset: the values 0 and b leave
  // K2 alone, and it then takes the word WHERE itself.
  const ClauseCase cases[] = {
      {"the leading run only", &kKeys, {"3", "b'c", "9", "d"}, " WHERE K1 = 3 AND K2 = 'b''c'"},
      {"an unset key is left out", &kKeys, {"0", "b", "9", "d"}, " WHERE K2 = 'b'"},
      {"no key value set, no criterion", &kKeys, {"-4", "", "9", "d"}, ""},
      {"a descriptor without keys", &kLoopId, {"L1", "x"}, ""},
  };
  ExpectClauses(cases, std::size(cases), Make_Table_Index);
}

// The last order field lies beyond the read fields.
const Tw_Field_Desc kOrderedFields[] = {{TW_TYPE_INTEGER, 4, 0, TW_FLAG_ORDER, "a"},
                                        {TW_TYPE_TEXT, 4, 0, 0, "b"},
                                        {TW_TYPE_TEXT, 4, 0, TW_FLAG_ORDER, "c"},
                                        {TW_TYPE_TEXT, 4, 0, TW_FLAG_ORDER, "beyond"}};
// With three of four fields read, the clause must stop at c, although the fourth field has the
// order flag too.
const Tw_Table_Desc kOrdered = {"O", 3, 4, kOrderedFields};

TEST(TableSqlOrder, ListsTheOrderColumns) {
  int length = -2;
  EXPECT_EQ(" ORDER BY a, c", Built([](char* text, int size) { return Make_Table_Order(text, &kOrdered, size); }));
  // A descriptor without order fields is a valid case: the clause is empty and the result is its
  // length, 0.
  EXPECT_EQ("", Built([](char* text, int size) { return Make_Table_Order(text, &kLoopId, size); }, &length));
  EXPECT_EQ(0, length);
}

// Unlike in ClauseCase the expected result stands beside the text, because it cannot be worked out
// from the length of the text.
struct IdentCase {
  const char* title;
  const Tw_Table_Desc* table;
  std::vector<std::string> values;
  int expectedResult;
  const char* expectedText;
};

const Tw_Field_Desc kFirstIdFields[] = {{TW_TYPE_INTEGER, 4, 0, TW_FLAG_IDENTITY, "id"}, {TW_TYPE_TEXT, 8, 0, 0, "n"}};
const Tw_Table_Desc kFirstId = {"T", 2, 2, kFirstIdFields};
const Tw_Field_Desc kKeyedIdFields[] = {{TW_TYPE_INTEGER, 4, 0, TW_FLAG_KEY, "Dev"},
                                        {TW_TYPE_TEXT, 10, 0, TW_FLAG_KEY, "Grp"},
                                        {TW_TYPE_INTEGER, 4, 0, TW_FLAG_IDENTITY | TW_FLAG_KEY, "Seq"}};
const Tw_Table_Desc kKeyedId = {"17", 3, 3, kKeyedIdFields};
// Only the first count differs from kKeyedId: Seq now lies beyond the two read fields, so no query
// may be built for it.
const Tw_Table_Desc kKeyedIdUnread = {"17", 2, 3, kKeyedIdFields};
const Tw_Field_Desc kLooseIdFields[] = {{TW_TYPE_INTEGER, 4, 0, 0, "A"},
                                        {TW_TYPE_INTEGER, 4, 0, TW_FLAG_IDENTITY, "id"}};
const Tw_Table_Desc kLooseId = {"T", 2, 2, kLooseIdFields};

TEST(TableSqlIdent, AsksForTheLargestIdentityUnderTheKeysBeforeIt) {
  // On success the result is the identity's byte offset in the record, not the length of the text:
  // 0 for an id in front, and 14 for Seq, which follows Dev (4 bytes) and Grp (10 bytes). A query
  // is built only while the identity is 0 or negative, so a given 5 needs none. The keys before it
  // are written even when they are 0 or empty, unlike in the other clauses, since they choose the
  // group whose maximum is asked for.
  const IdentCase cases[] = {
      {"first field", &kFirstId, {"0", "n"}, 0, "SELECT MAX(id) FROM [T]"},
      {"value given", &kFirstId, {"5", "n"}, TW_IDENT_NOT_NEEDED, ""},
      {"keys before it, 0 and quotes written",
       &kKeyedId,
       {"0", "a'b", "0"},
       14,
       "SELECT MAX(Seq) FROM [17] WHERE Dev = 0 AND Grp = 'a''b'"},
      {"negative value means none",
       &kKeyedId,
       {"4", "", "-1"},
       14,
       "SELECT MAX(Seq) FROM [17] WHERE Dev = 4 AND Grp = ''"},
      {"identity beyond the read fields", &kKeyedIdUnread, {"4", "g", "0"}, TW_IDENT_NOT_NEEDED, ""},
      {"a field that is no key before it", &kLooseId, {"1", "0"}, TW_IDENT_NOT_NEEDED, ""},
      {"no identity field", &kLoopId, {"L1", "x"}, TW_IDENT_NOT_NEEDED, ""},
  };
  for (const IdentCase& c : cases) {
    std::vector<char> record = PackRecord(*c.table, c.values);
    int result = -3;
    std::string text =
        Built([&](char* buffer, int size) { return Make_Table_Ident(buffer, record.data(), c.table, size); }, &result);
    EXPECT_EQ(c.expectedResult, result) << c.title;
    EXPECT_EQ(c.expectedText, text) << c.title;
  }
}

// A builder writes the whole statement or nothing, and never past the size it is given.
struct BoundCase {
  const char* title;
  std::function<int(char*, int)> build;
  // Held per case because the identity builder fails with TW_IDENT_FAILED and the others with
  // TW_SQL_FAILED.
  int failure;
};

TEST(TableSqlBounds, AStatementThatDoesNotFitFailsWithoutWritingPastTheBuffer) {
  // Seq is 0 so that the identity builder has a query to write, and the quote in the group makes
  // the written text longer than the value, which the room check has to allow for.
  std::vector<char> record = PackRecord(kKeyedId, {"4", "g'h", "0"});
  const char* data = record.data();
  std::vector<char> criteria = PackRecord(kCriteria, {"7", "K", "", "0", ""});
  const char* criteriaData = criteria.data();
  const BoundCase cases[] = {
      {"select", [](char* t, int n) { return Make_Table_Select(t, &kKeyedId, n); }, TW_SQL_FAILED},
      {"create", [](char* t, int n) { return Make_Table_Create(TW_DB_ACCESS, t, &kKeyedId, n); }, TW_SQL_FAILED},
      {"ident", [data](char* t, int n) { return Make_Table_Ident(t, data, &kKeyedId, n); }, TW_IDENT_FAILED},
      {"index", [data](char* t, int n) { return Make_Table_Index(t, data, &kKeyedId, n); }, TW_SQL_FAILED},
      {"where", [criteriaData](char* t, int n) { return Make_Table_Where(t, criteriaData, &kCriteria, n); },
       TW_SQL_FAILED},
      {"order", [](char* t, int n) { return Make_Table_Order(t, &kOrdered, n); }, TW_SQL_FAILED},
      {"name", [](char* t, int n) { return Make_Table_Name(t, &kDevProp17, n); }, TW_SQL_FAILED},
  };
  for (const BoundCase& c : cases) {
    int roomyResult = 0;
    std::string full = Built(c.build, &roomyResult);
    // An empty text would make the short run below a run with size 0, which has no byte for the
    // terminator that is checked there.
    ASSERT_FALSE(full.empty()) << c.title;
    // The exact size is the text plus its terminator, and the buffer has one guard byte more. The
    // order clause has 14 characters, so fit is 15, the guard sits at index 15, and the second run
    // gets 14 bytes.
    int fit = static_cast<int>(full.size()) + 1;
    std::vector<char> buffer(fit + 1, '#');
    int result = c.build(buffer.data(), fit);
    EXPECT_EQ(roomyResult, result) << c.title;
    EXPECT_EQ(full, std::string(buffer.data())) << c.title;
    EXPECT_EQ('#', buffer[fit]) << c.title;
    std::fill(buffer.begin(), buffer.end(), '#');
    result = c.build(buffer.data(), fit - 1);
    EXPECT_EQ(c.failure, result) << c.title;
    EXPECT_EQ('\0', buffer[0]) << c.title;
    // Bytes 1 to fit - 1 must still hold the filling: a failed builder leaves just the terminator
    // at byte 0, with no part of a statement behind it.
    EXPECT_EQ(std::string(fit - 1, '#'), std::string(buffer.data() + 1, fit - 1)) << c.title;
    // Size 0 leaves no room even for a terminator and must still be reported as a failure.
    EXPECT_EQ(c.failure, c.build(buffer.data(), 0)) << c.title;
  }
}

TEST(TableSqlBounds, AppendedClausesShareTheRoomOfOneBuffer) {
  std::vector<char> record = PackRecord(kLoopId, {"L1", ""});
  const char expected[] = "SELECT Code, Desc FROM [LoopId] WHERE Code = 'L1'";
  // Exactly 50 bytes: 31 for the SELECT, 18 for the WHERE clause and 1 for the terminator. The
  // clause starts on the terminator of the SELECT, at index 31, and is given the remaining 19
  // bytes.
  char text[sizeof(expected)];
  int select = Make_Table_Select(text, &kLoopId, sizeof(text));
  // The result is used as an offset below, so a failure has to end the test here.
  ASSERT_GT(select, 0);
  EXPECT_EQ(static_cast<int>(sizeof(expected)) - 1 - select,
            Make_Table_Where(text + select, record.data(), &kLoopId, sizeof(text) - select));
  EXPECT_STREQ(expected, text);
  // An empty clause fits even the last byte; one more criterion does not.
  std::vector<char> none = PackRecord(kLoopId, {"", ""});
  EXPECT_EQ(0, Make_Table_Where(text + sizeof(text) - 1, none.data(), &kLoopId, 1));
  EXPECT_EQ(TW_SQL_FAILED, Make_Table_Where(text + sizeof(text) - 1, record.data(), &kLoopId, 1));
}

TEST(TableSqlNames, NamesFillingAllTwentyFourBytesAreReadToTheirEnd) {
  const char name24[] = "ABCDEFGHIJKLMNOPQRSTUVWX";
  static_assert(sizeof(name24) == TW_NAME_SIZE + 1, "a name without room for its terminator");
  Tw_Field_Desc fields[2] = {{TW_TYPE_TEXT, 4, 0, TW_FLAG_WHERE | TW_FLAG_ORDER | TW_FLAG_KEY, ""},
                             {TW_TYPE_INTEGER, 4, 0, 0, "B"}};
  // The name is copied without its terminator; C++ does not accept a literal of 24 characters as
  // the initializer of a 24-byte array.
  memcpy(fields[0].szFieldName, name24, TW_NAME_SIZE);
  // The bytes after each name (the field count, the next field's type) are not zero: a read past 24 bytes shows.
  Tw_Table_Desc table = {"", 2, 2, fields};
  memcpy(table.szTableName, name24, TW_NAME_SIZE);
  std::vector<char> record = PackRecord(table, {"v", "1"});

  const std::string n(name24);
  EXPECT_EQ("SELECT " + n + ", B FROM [" + n + "]",
            Built([&](char* t, int s) { return Make_Table_Select(t, &table, s); }));
  EXPECT_EQ(
      "CREATE TABLE [" + n + "] ( " + n + " VARCHAR(4), B INTEGER, CONSTRAINT PK_" + n + " PRIMARY KEY (" + n + ") )",
      Built([&](char* t, int s) { return Make_Table_Create(TW_DB_ACCESS, t, &table, s); }));
  EXPECT_EQ(" WHERE " + n + " = 'v'",
            Built([&](char* t, int s) { return Make_Table_Where(t, record.data(), &table, s); }));
  EXPECT_EQ(" ORDER BY " + n, Built([&](char* t, int s) { return Make_Table_Order(t, &table, s); }));
}

}  // namespace
