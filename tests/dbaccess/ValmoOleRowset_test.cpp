// Tests of rowsets over a real database file: the bookmark rule of the all-column binding, moving and counting,
// NULL values with and without statuses, padding, column text bounds, and rows changed through the rowset.
#include "DbTestSupport.h"

#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Rowsets and connections own handles and references: they are handed over, never copied.
static_assert(!std::is_copy_constructible_v<CValmoOleRowset> && !std::is_copy_assignable_v<CValmoOleRowset>);
// A connection can be moved, which is how it is handed over; a rowset and an accessor cannot be
// copied.
static_assert(!std::is_copy_constructible_v<CValmoOleDatabase> && std::is_move_constructible_v<CValmoOleDatabase>);
static_assert(!std::is_copy_constructible_v<CValmoDataBase> && !std::is_copy_assignable_v<CValmoDataBase>);

class RowsetTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Exec(TEST_SCHEMA TEST_WIRES);
    db = Open();
    ASSERT_TRUE(db);
  }

  // The extra zeroed byte keeps the buffer valid when the size is 0, so a column without text
  // gives an empty string.
  std::string Text(const CValmoOleRowset& rowset, int index) {
    std::vector<char> text((size_t)rowset.GetColumnStringSize(index) + 1, '\0');
    rowset.GetColumnString(index, text.data());
    return std::string(text.data());
  }

  std::unique_ptr<CValmoDataBase> db;
};

TEST_F(RowsetTest, TableQueriesBindTheBookmarkFirstAndAggregatesDoNot) {
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset("SELECT Name, Kind FROM Wire WHERE Name = '电源线'", &rowset, 0, 0, NULL, NULL,
                                       (const Tw_Field_Desc*)NULL));
  // Two columns are selected but three are bound: the bookmark takes index 0, so Name is 1 and
  // Kind is 2. Code that uses fixed indexes must allow for it.
  EXPECT_EQ(3, rowset.m_nColumns);
  // Column names are found whatever their case.
  EXPECT_EQ(1, rowset.GetColumnIndex("name"));
  EXPECT_EQ(2, rowset.GetColumnIndex("KIND"));
  EXPECT_EQ(-1, rowset.GetColumnIndex("Width"));
  ASSERT_EQ(S_OK, rowset.MoveFirst(1));
  EXPECT_EQ("电源线", Text(rowset, 1));
  EXPECT_EQ("电源", Text(rowset, 2));

  CValmoOleRowset maximum;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset("select MAX(Count) from Wire", &maximum, 0, 0, NULL, NULL,
                                       (const Tw_Field_Desc*)NULL));
  ASSERT_EQ(S_OK, maximum.MoveFirst(1));
  // An aggregate has no bookmark, so its value stands at index 0. The statement is in lower case
  // to show that recognising it does not depend on case.
  EXPECT_EQ(1, maximum.m_nColumns);
  EXPECT_EQ("6", Text(maximum, 0));
}

TEST_F(RowsetTest, IndexOutOfRangeLeavesTheTextAlone) {
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset("SELECT Name FROM Wire", &rowset, 0, 0, NULL, NULL, (const Tw_Field_Desc*)NULL));
  ASSERT_EQ(S_OK, rowset.MoveFirst(1));
  // The two values just outside the valid range of 0 to m_nColumns - 1.
  for (int index : {-1, rowset.m_nColumns}) {
    char text[8] = "keep";
    rowset.GetColumnString(index, text);
    EXPECT_STREQ("keep", text);
    EXPECT_EQ(0, rowset.GetColumnStringSize(index));
  }
}

TEST_F(RowsetTest, MovesCountAndStandAfterTheLastRow) {
  // The empty name gives no criterion, so all three rows are in the rowset.
  WireRecord record = MakeWire("");
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK, db->GetRowset(&record, &kWire, &rowset));
  // Counting walks through the rows and loses the position, so MoveFirst has to come before any
  // further reading.
  EXPECT_EQ(3, rowset.GetRowCount());
  EXPECT_NE(S_OK, rowset.MoveNext(1)) << "counting leaves the rowset after its last row";

  ASSERT_EQ(S_OK, rowset.MoveFirst(1));
  std::string first = record.Name;
  // Moving before the first row gives the same code as moving past the last one.
  EXPECT_EQ(DB_S_ENDOFROWSET, rowset.MovePrev(1)) << "nothing before the first row";
  ASSERT_EQ(S_OK, rowset.MoveLast(1));
  std::string last = record.Name;
  EXPECT_NE(first, last);
  EXPECT_EQ(Query("SELECT Name FROM Wire ORDER BY Name DESC"), std::string(last));
  ASSERT_EQ(S_OK, rowset.MoveFirst(1));
  ASSERT_EQ(S_OK, rowset.MoveNext(1));
  ASSERT_EQ(S_OK, rowset.MovePrev(1));
  // First, next and previous end on the first row again, and the record has followed each move.
  EXPECT_EQ(first, record.Name);

  // A name that matches nothing: opening still succeeds with S_OK, and only the count and
  // IsRowExist show that it is empty.
  WireRecord none = MakeWire("没有");
  CValmoOleRowset empty;
  ASSERT_EQ(S_OK, db->GetRowset(&none, &kWire, &empty));
  EXPECT_EQ(0, empty.GetRowCount());
  EXPECT_EQ(0, empty.IsRowExist());
}

TEST_F(RowsetTest, NullValuesWithAndWithoutStatuses) {
  Exec("INSERT INTO Wire VALUES ('空值', NULL, NULL, NULL);");
  const char* sql = "SELECT Name, Kind, Width, Count FROM Wire WHERE Name = '空值'";
  // The status array lies apart from the record, before it in memory.
  struct Apart {
    // One status for each column, in the order of the descriptors.
    ULONG status[4];
    WireRecord record;
  } apart;
  // The filler equals neither DBSTATUS_S_OK nor DBSTATUS_S_ISNULL nor an empty value, so whatever
  // is found later was written by the fetch.
  std::memset(&apart, 0x55, sizeof(apart));
  CValmoOleRowset withStatus;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset(sql, &withStatus, 0, 4, &apart.record, apart.status, kWireFields));
  ASSERT_EQ(S_OK, withStatus.MoveFirst(1));
  EXPECT_EQ((ULONG)DBSTATUS_S_OK, apart.status[0]);
  for (int i = 1; i < 4; ++i) {
    // Kind, Width and Count were stored as NULL. Index 0 is Name here, because a binding by
    // descriptors has no bookmark in front.
    EXPECT_EQ((ULONG)DBSTATUS_S_ISNULL, apart.status[i]);
    EXPECT_EQ("", Text(withStatus, i));
  }
  EXPECT_STREQ("空值", apart.record.Name);

  WireRecord plain;
  // The same filler again: with no statuses to look at, the fetch itself must write the empty text
  // and the zeros.
  std::memset(&plain, 0x55, sizeof(plain));
  CValmoOleRowset withoutStatus;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset(sql, &withoutStatus, 0, 4, &plain, NULL, kWireFields));
  ASSERT_EQ(S_OK, withoutStatus.MoveFirst(1));
  EXPECT_STREQ("", plain.Kind);
  EXPECT_EQ(0.0, double(plain.Width));  // copies: packed fields cannot be bound to references
  EXPECT_EQ(0, LONG(plain.Count));
  // Without statuses a NULL number reads as "0" and cannot be told from a stored zero; with them
  // the same column gave an empty text.
  EXPECT_EQ("0", Text(withoutStatus, 3));
}

TEST_F(RowsetTest, TextComesBackWithoutPadding) {
  Exec("INSERT INTO Wire VALUES ('补齐   ', '', 0, 77);");
  WireRecord record = MakeWire("");
  CValmoOleRowset rowset;
  // The count of 77 picks out the new row, so the padded name does not have to be matched.
  ASSERT_EQ(S_OK, db->GetRowset(&record, &kWire, " WHERE Count = 77", &rowset));
  ASSERT_EQ(S_OK, rowset.MoveFirst(1));
  EXPECT_EQ("补齐", std::string(record.Name));
}

TEST_F(RowsetTest, ATextTooLongForItsColumnIsCutBetweenCharacters) {
  Exec("INSERT INTO Wire VALUES ('长名', '一二三四五六七八九十', 0, 0);");
  // Room for 7 bytes and the terminator. The characters take two bytes each, so three fit in 6
  // bytes; the seventh byte would hold half of the fourth and is left out.
  char kind[8];
  const unsigned short types[] = {DBTYPE_STR};
  const unsigned short sizes[] = {sizeof(kind)};
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK,
            db->m_db.QueryRowset("SELECT Kind FROM Wire WHERE Name = '长名'", 0, &rowset, 1, kind, NULL, types, sizes));
  ASSERT_EQ(S_OK, rowset.MoveFirst(1)) << "a cut value is a warning of its column, not of the fetch";
  // The size is that of the bound buffer, terminator included, and not the length of the stored
  // text.
  EXPECT_EQ((int)sizeof(kind), rowset.GetColumnStringSize(0));
  EXPECT_EQ("一二三", Text(rowset, 0));
}

TEST_F(RowsetTest, RowsChangeThroughTheRowset) {
  // Insert through a type-list binding with statuses: an empty text stores NULL.
  struct {
    char name[50];
    char kind[20];
    LONG count;
  } __attribute__((packed)) row = {};
  // SetColumnString sets the status together with the value, and Insert stores a NULL where it
  // says so.
  ULONG status[3] = {};
  const unsigned short types[] = {DBTYPE_STR, DBTYPE_STR, DBTYPE_I4};
  const unsigned short sizes[] = {50, 20, 4};
  CValmoOleRowset rowset;
  // The condition lets no row through, so the rowset serves only to add one. The binding comes
  // from the two lists of types and sizes instead of descriptors.
  ASSERT_EQ(S_OK, db->m_db.QueryRowset("SELECT Name, Kind, Count FROM Wire WHERE 1 < 0", 1, &rowset, 3, &row, status,
                                       types, sizes));
  // Indexes start at 0 for Name in this binding, as there is no bookmark.
  rowset.SetColumnString(0, "新线");
  rowset.SetColumnString(1, "");
  // The text is converted to the column's bound type, so the LONG in the row becomes 42.
  rowset.SetColumnString(2, "42");
  EXPECT_EQ((ULONG)DBSTATUS_S_ISNULL, status[1]);
  ASSERT_EQ(S_OK, rowset.Insert());
  EXPECT_EQ(1, rowset.IsRowExist());
  EXPECT_EQ("<null>", Query("SELECT Kind FROM Wire WHERE Name = '新线'"));
  EXPECT_EQ("42", Query("SELECT Count FROM Wire WHERE Name = '新线'"));

  // Update and delete through the all-column binding.
  CValmoOleRowset every;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset("SELECT Name, Kind FROM Wire WHERE Name = '电源线'", &every, 1, 0, NULL, NULL,
                                       (const Tw_Field_Desc*)NULL));
  ASSERT_EQ(S_OK, every.MoveFirst(1));
  // In the all-column binding the bookmark is 0 and Name is 1, so Kind is 2 and not 1 as above.
  every.SetColumnString(2, "弱电");
  ASSERT_EQ(S_OK, every.Modify());
  EXPECT_EQ("弱电", Query("SELECT Kind FROM Wire WHERE Name = '电源线'"));
  ASSERT_EQ(S_OK, every.Delete());
  EXPECT_EQ("<none>", Query("SELECT Kind FROM Wire WHERE Name = '电源线'"));

  every.CloseRowset();
  // After closing, the object refuses with E_POINTER instead of using the released rowset.
  EXPECT_EQ(E_POINTER, every.Modify());
  EXPECT_EQ(E_POINTER, every.MoveFirst(1));
  EXPECT_EQ(nullptr, every.GetRowBuffer());
}

TEST_F(RowsetTest, ClosingReleasesTheAccessorAndAllowsReuse) {
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK, db->m_db.QueryRowset("SELECT Name FROM Wire", &rowset, 0, 0, NULL, NULL, (const Tw_Field_Desc*)NULL));
  IRowset* raw = rowset.m_pRowset;
  // A reference of the test's own keeps the provider's rowset alive after CloseRowset. Otherwise
  // the accessor would vanish with it and a forgotten release could not be seen.
  raw->AddRef();
  // Noted before closing, as the handle is needed to ask the provider about it afterwards.
  HACCESSOR handle = rowset.m_hAccessor;
  rowset.CloseRowset();
  IAccessor* accessor = nullptr;
  ASSERT_EQ(S_OK, raw->QueryInterface(IID_IAccessor, (void**)&accessor));
  EXPECT_EQ(DB_E_BADACCESSORHANDLE, accessor->ReleaseAccessor(handle, NULL)) << "already released";
  accessor->Release();

  // The same object takes the next query, even over the rowset it held.
  ASSERT_EQ(S_OK, rowset.Initialize(raw));
  raw->Release();
  EXPECT_EQ(3, rowset.GetRowCount());
  // No CloseRowset before this call: the query replaces the rowset and the binding that the object
  // still holds.
  ASSERT_EQ(S_OK, db->m_db.QueryRowset("SELECT Kind FROM Wire WHERE Count = 6", &rowset, 0, 0, NULL, NULL,
                                       (const Tw_Field_Desc*)NULL));
  ASSERT_EQ(S_OK, rowset.MoveFirst(1));
  EXPECT_EQ("电源", Text(rowset, 1));
}

TEST_F(RowsetTest, ReadOnlyRowsetsRefuseChangesAndBlobDescriptorsAreNotBound) {
  WireRecord record = MakeWire("");
  CValmoOleRowset rowset;
  ASSERT_EQ(S_OK, db->GetRowset(&record, &kWire, &rowset));
  ASSERT_EQ(S_OK, rowset.MoveFirst(1));
  // A rowset from GetRowset is for reading only, even when it stands on a row.
  EXPECT_EQ(E_POINTER, rowset.Insert());
  EXPECT_EQ(E_POINTER, rowset.Delete());

  BYTE doc[128] = {};
  CValmoOleRowset blob;
  // The third descriptor is the blob's. The query gives S_FALSE, which is not negative, so callers
  // must test for S_OK; blob values are read through LoadBuffer or LoadFile.
  EXPECT_EQ(S_FALSE, db->m_db.QueryRowset("SELECT ID, Name, Data FROM Doc", &blob, 0, 3, doc, NULL, kDocFields));
}

}  // namespace
