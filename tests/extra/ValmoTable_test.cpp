// CValmoTable: fields and records by index and by key, look-ups that must see every record, and sorting as text
// and as numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ValmoTable.h"

namespace {

// A record of the texts (CStringArray itself cannot be copied).
CValmoRecord Texts(std::initializer_list<const char*> texts) {
  CValmoRecord array;
  for (const char* text : texts) array.Add(text);
  return array;
}

// The values of one column, joined by ",".
std::string Column(CValmoTable& table, int column) {
  std::string joined;
  for (int i = 0; i < table.GetSize(); ++i) {
    if (i) joined += ",";
    joined += (LPCSTR)table.GetRecord(i, column);
  }
  return joined;
}

class ValmoTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CValmoRecord fields = Texts({"名称", "数量", "型号"});
    table.SetField(fields);
    for (auto row : {Texts({"交换机", "10", "S-24"}), Texts({"面板", "9", "P-1"}), Texts({"配线架", "100", "D-48"})}) {
      table.AddRecord(row);
    }
  }
  CValmoTable table;
};

TEST_F(ValmoTableTest, FieldsInsertFindAndRemove) {
  EXPECT_EQ(0, table.InsertField(-1, "x"));
  EXPECT_EQ(3, table.GetFieldCount());
  EXPECT_EQ(1, table.InsertField(1, "备注"));
  EXPECT_EQ(4, table.InsertField(9, "备注"));
  EXPECT_EQ(1, table.FindField("备注"));
  table.RemoveField(CString("备注"));  // every field of the name
  EXPECT_EQ(3, table.GetFieldCount());
  EXPECT_EQ(-1, table.FindField("备注"));
  EXPECT_EQ(3, table.GetRecord(0).GetSize());  // the records keep their values
  // Indices outside the fields change nothing and read empty.
  table.SetFieldAt(7, "y");
  table.RemoveField(7);
  table.RemoveField(-1);
  EXPECT_STREQ("", table.GetFieldAt(-1));
  EXPECT_STREQ("", table.GetFieldAt(3));
  EXPECT_EQ(3, table.GetFieldCount());
}

TEST_F(ValmoTableTest, RecordsByIndexStayInsideTheTable) {
  CValmoRecord row = Texts({"新", "1"});
  EXPECT_EQ(0, table.InsertAt(-1, row));
  EXPECT_EQ(3, table.GetSize());
  EXPECT_EQ(3, table.InsertAt(3, row));  // the size: appended
  EXPECT_EQ(0, table.SetRecord(4, row));
  EXPECT_EQ(0, table.RemoveAt(-1));
  EXPECT_EQ(0, table.GetRecord(9).GetSize());
  struct Read {
    int index, column;
    const char* value;
  } reads[] = {{0, 0, "交换机"}, {2, 2, "D-48"}, {0, 3, ""}, {0, -1, ""}, {9, 0, ""}, {3, 2, ""} /* a short record */};
  for (const Read& read : reads) EXPECT_STREQ(read.value, table.GetRecord(read.index, read.column)) << read.index;
  EXPECT_EQ(0, table.SetRecordAt(3, 2, "x"));  // past the short record's end
  EXPECT_EQ(1, table.SetRecordAt(3, 1, "2"));
  EXPECT_STREQ("2", table.GetRecord(3, 1));
}

TEST_F(ValmoTableTest, TheFirstFieldIsFoundByName) {
  // Column 0 is a column, not "not found".
  EXPECT_STREQ("面板", table.GetRecord(CString("名称"), 1));
  EXPECT_EQ(1, table.SetRecordAt(CString("名称"), 1, "面板86"));
  EXPECT_STREQ("面板86", table.GetRecord(1, 0));
  EXPECT_STREQ("", table.GetRecord(CString("无"), 1));
  EXPECT_EQ(0, table.SetRecordAt(CString("无"), 1, "x"));
}

TEST_F(ValmoTableTest, KeyedOperationsVisitEveryRecord) {
  CValmoRecord again = Texts({"面板", "5", "P-2"});
  table.AddRecord(again);
  EXPECT_EQ(2, table.SetRecordAt(0, "面板", 1, "7"));
  EXPECT_EQ("10,7,100,7", Column(table, 1));
  CValmoRecordArray found;
  EXPECT_EQ(2, table.GetRecord(found, 0, "面板"));
  ASSERT_EQ(2, found.GetSize());
  EXPECT_STREQ("P-2", found[1][2]);
  CValmoRecord replacement(Texts({"面板", "1"}));
  EXPECT_EQ(2, table.SetRecord(replacement, 0, "面板"));
  EXPECT_EQ(1, table.GetRecord(3) == replacement);
  EXPECT_EQ(0, table.SetRecordAt(-1, "面板", 1, "7"));
  EXPECT_EQ(0, table.RemoveRecord(3, "面板"));  // not a field's column
  EXPECT_EQ(2, table.RemoveRecord(0, "面板"));
  EXPECT_EQ("交换机,配线架", Column(table, 0));
}

TEST_F(ValmoTableTest, FindRecordSearchesPastShortRecords) {
  CValmoRecord shortRow = Texts({"ABC"});
  CValmoRecord match = Texts({"ABC", "x", "S-1"});
  table.AddRecord(shortRow);
  table.AddRecord(match);
  CUIntArray columns;
  columns.Add(0);
  columns.Add(2);
  CValmoRecord keys = Texts({"abc", "s-1"});
  EXPECT_EQ(4, table.FindRecord(columns, keys));  // letter case ignored; the short record 3 is passed over
  EXPECT_EQ(-1, table.FindRecord(0, "abc"));      // letter case counts
  EXPECT_EQ(3, table.FindRecord(0, "ABC"));
  EXPECT_EQ(0, table.FindRecord(0, "交换机"));  // found at 0, not "not found"
  keys.RemoveAt(1);
  EXPECT_EQ(-1, table.FindRecord(columns, keys));  // arrays of different sizes
}

TEST_F(ValmoTableTest, SortsAsTextOrAsNumbers) {
  struct Case {
    int ascending, numeric;
    const char* order;
  } cases[] = {{1, 0, "10,100,9"}, {1, 1, "9,10,100"}, {0, 1, "100,10,9"}, {0, 0, "9,100,10"}};
  for (const Case& c : cases) {
    table.Sort(1, c.ascending, c.numeric);
    EXPECT_EQ(c.order, Column(table, 1)) << c.ascending << c.numeric;
    EXPECT_EQ(1, table.FindRecord(1, "9") >= 0);
    EXPECT_STREQ("P-1", table.GetRecord(table.FindRecord(1, "9"), 2));  // records move whole
  }
}

// Keys are read as the original's atof read them: decimal numbers only, so hexadecimal, "inf" and "nan" texts read as
// 0, and a number followed by other text as that number.
TEST_F(ValmoTableTest, NumericSortReadsDecimalNumbersOnly) {
  table.RemoveAll(0);
  for (const char* key : {"5", "0x10", "inf", "-1", "nan", "2e1", "1.5abc", " +.5"}) {
    CValmoRecord record = Texts({key});
    table.AddRecord(record);
  }
  table.Sort(0, 1, 1);
  EXPECT_EQ("-1,0x10,inf,nan, +.5,1.5abc,5,2e1", Column(table, 0));
  table.Sort(0, 0, 1);
  EXPECT_EQ("2e1,5,1.5abc, +.5,0x10,inf,nan,-1", Column(table, 0));
}

TEST_F(ValmoTableTest, SortKeepsEqualKeysInOrderAndShortRecordsInside) {
  table.RemoveAll(0);
  for (auto row : {Texts({"a", "2"}), Texts({"b"}), Texts({"c", "1"}), Texts({"d", "2"}), Texts({"e", "1"})}) {
    table.AddRecord(row);
  }
  table.Sort(1, 1, 1);
  EXPECT_EQ("b,c,e,a,d", Column(table, 0));  // the short record counts as 0
  table.Sort(1, 1, 0);
  EXPECT_EQ("b,c,e,a,d", Column(table, 0));
  table.Sort(-1, 1, 0);
  EXPECT_EQ("b,c,e,a,d", Column(table, 0));
}

// A shuffled table of records of different lengths, sorted every way: each record arrives whole (its own texts,
// as many as it had) at the place its key gives it, equal keys in their first order; a key that is no decimal
// number ("nan") reads as 0.
TEST_F(ValmoTableTest, SortMovesEveryRecordWholeToItsPlace) {
  const int kRecords = 500;
  table.RemoveAll(0);
  std::vector<std::vector<std::string>> originals;
  unsigned seed = 7;
  for (int i = 0; i < kRecords; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int key = (int)(seed >> 16) % 97;  // many equal keys
    char name[8];
    std::snprintf(name, sizeof name, "r%04d", i);  // names sort as text in the first order
    std::vector<std::string> texts = {name, i % 13 == 0 ? "nan" : std::to_string(key) + ".5"};
    for (int extra = 0; extra < i % 4; ++extra) texts.push_back("x" + std::to_string(i * 10 + extra));
    if (i % 11 == 0) texts.resize(1);  // shorter than the key column: an empty text, 0 as a number
    CValmoRecord record;
    for (const std::string& text : texts) record.Add(text.c_str());
    table.AddRecord(record);
    originals.push_back(texts);
  }
  for (int numeric : {0, 1}) {
    for (int ascending : {1, 0}) {
      SCOPED_TRACE("numeric " + std::to_string(numeric) + " ascending " + std::to_string(ascending));
      table.Sort(1, ascending, numeric);
      ASSERT_EQ(kRecords, table.GetSize());
      std::vector<bool> seen(kRecords, false);
      for (int i = 0; i < kRecords; ++i) {
        CValmoRecord record = table.GetRecord(i);
        const int id = std::atoi((LPCSTR)record[0] + 1);
        ASSERT_TRUE(id >= 0 && id < kRecords && !seen[id]) << record[0];
        seen[id] = true;
        std::vector<std::string> texts;
        for (INT_PTR k = 0; k < record.GetSize(); ++k) texts.push_back((LPCSTR)record[k]);
        EXPECT_EQ(originals[id], texts);
        if (i == 0) continue;
        CValmoRecord before = table.GetRecord(i - 1);
        const std::string a = before.GetSize() > 1 ? (LPCSTR)before[1] : "";
        const std::string b = record.GetSize() > 1 ? (LPCSTR)record[1] : "";
        const double keyA = numeric && a != "nan" ? std::atof(a.c_str()) : 0;
        const double keyB = numeric && b != "nan" ? std::atof(b.c_str()) : 0;
        const int order = !numeric ? a.compare(b) : (keyA < keyB ? -1 : keyA > keyB);
        EXPECT_TRUE(ascending ? order <= 0 : order >= 0) << a << " then " << b;
      }
    }
  }
  table.Sort(0, 1, 0);
  table.Sort(0, 1, 1);  // every name reads as 0: all keys equal, nothing moves
  for (int i = 0; i < kRecords; ++i) EXPECT_EQ(originals[i][0], std::string(table.GetRecord(i, 0))) << i;
}

TEST_F(ValmoTableTest, CopiesAreIndependent) {
  CValmoTable copy(table);
  copy.SetRecordAt(0, 0, "x");
  EXPECT_STREQ("交换机", table.GetRecord(0, 0));
  table = copy;
  EXPECT_STREQ("x", table.GetRecord(0, 0));
  table.RemoveAll(1);
  EXPECT_EQ(0, table.GetSize());
  EXPECT_EQ(0, table.GetFieldCount());
  EXPECT_EQ(3, copy.GetSize());
}

}  // namespace
