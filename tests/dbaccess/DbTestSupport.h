// Shared set-up of the Hollis tests: COM for the test's thread, a real database file in a temporary folder made
// with the sqlite3 C API, an accessor connected to it, and an independent reader of its contents. Texts are the
// program's (GBK, as the literals of the tests are) and converted to UTF-8 at the sqlite3 calls.
#pragma once

#include <gtest/gtest.h>
#include <objbase.h>
#include <pfautomation.h>
#include <pftext.h>

#include <memory>
#include <string>

#include "TempDir.h"
#include "ValmoDataBase.h"

// The test schema: wire types keyed by name, parts with an identity ID, and documents with a BLOB column.
#define TEST_SCHEMA                                                                                          \
  "CREATE TABLE Wire (Name VARCHAR(49) NOT NULL PRIMARY KEY, Kind VARCHAR(19), Width FLOAT, Count INTEGER);" \
  "CREATE TABLE Part (ID INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(49), Note VARCHAR(99));"                 \
  "CREATE TABLE Doc (ID INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(49), Data IMAGE);"
#define TEST_WIRES                                                     \
  "INSERT INTO Wire VALUES ('六类双绞线', '数据', 0.35, 4);"    \
  "INSERT INTO Wire VALUES ('超五类双绞线', '数据', 0.25, 3);" \
  "INSERT INTO Wire VALUES ('电源线', '电源', 0.3, 6);"

// Records as the descriptors lay them out: packed, each field its descriptor size.
#pragma pack(push, 1)
struct WireRecord {
  char Name[50];
  char Kind[20];
  double Width;
  LONG Count;
};
struct PartRecord {
  LONG ID;
  char Name[50];
  char Note[100];
};
#pragma pack(pop)

// Name is the key, a criterion and the order; Kind a criterion.
const Tw_Field_Desc kWireFields[] = {
    {TW_TYPE_TEXT, 50, 0, TW_FLAG_WHERE | TW_FLAG_NOT_NULL | TW_FLAG_KEY | TW_FLAG_ORDER, "Name"},
    {TW_TYPE_TEXT, 20, 0, TW_FLAG_WHERE, "Kind"},
    {TW_TYPE_REAL, 8, 0, 0, "Width"},
    {TW_TYPE_INTEGER, 4, 0, 0, "Count"},
};
const Tw_Table_Desc kWire = {"Wire", 4, 4, kWireFields};

const Tw_Field_Desc kPartFields[] = {
    {TW_TYPE_INTEGER, 4, 0, TW_FLAG_WHERE | TW_FLAG_NOT_NULL | TW_FLAG_KEY | TW_FLAG_IDENTITY, "ID"},
    {TW_TYPE_TEXT, 50, 0, TW_FLAG_WHERE, "Name"},
    {TW_TYPE_TEXT, 100, 0, 0, "Note"},
};
const Tw_Table_Desc kPart = {"Part", 3, 3, kPartFields};

// The BLOB column follows the two bound fields.
const Tw_Field_Desc kDocFields[] = {
    {TW_TYPE_INTEGER, 4, 0, TW_FLAG_WHERE | TW_FLAG_KEY, "ID"},
    {TW_TYPE_TEXT, 50, 0, 0, "Name"},
    {TW_TYPE_BLOB, 48, 0, 0, "Data"},
};
const Tw_Table_Desc kDoc = {"Doc", 2, 3, kDocFields};

WireRecord MakeWire(const std::string& name, const std::string& kind = "", double width = 0, LONG count = 0);

// Sends the platform log to a file of its own while it lives, so that a test can read what was written.
class LogCapture {
 public:
  explicit LogCapture(const std::string& hostFile);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  std::string Text() const;  // the log as written, UTF-8

 private:
  std::string file_;
  bool hadValue_;
  std::string savedValue_;
};

class DbTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs SQL on a database file of the test's folder (created when missing).
  void Exec(const std::string& sql, const std::string& file = "test.mdb");
  // The first column of the first row as text ("<null>" for NULL, "<none>" without a row).
  std::string Query(const std::string& sql, const std::string& file = "test.mdb");
  // An accessor connected to the file (its Windows path given to setDataBasePara first); null on failure.
  std::unique_ptr<CValmoDataBase> Open(const std::string& file = "test.mdb");

  TempDir dir;
};
