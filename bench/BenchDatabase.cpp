// Copies the design database and fills the generated table with the sqlite3 C API, in one transaction.
#include "BenchDatabase.h"

#include <pftext.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace {

// Same order as the columns of kGeneratedSchema, and each text size is one above the declared
// VARCHAR length: 50 for 49, 255 for 254.
const Tw_Field_Desc kGeneratedFields[] = {{1, 4, 0, 0x3, "ID"},  {2, 50, 0, 0x2, "Name"}, {2, 255, 0, 0x2, "Note"},
                                          {4, 8, 0, 0, "COORx"}, {4, 8, 0, 0, "COORy"},   {1, 4, 0, 0, "FONTID"}};

const char* const kGeneratedSchema =
    "CREATE TABLE BenchRows (ID INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(49) COLLATE NOCASE,"
    " Note VARCHAR(254) COLLATE NOCASE, COORx FLOAT, COORy FLOAT, FONTID INTEGER)";

// Program texts (GBK); the rows cycle through them so that lengths vary.
const char* const kDevices[] = {"配线架", "信息插座", "交换机", "光纤配线箱", "无线接入点", "摄像机"};
// Six devices against five places, so a pairing of the two comes back only after 30 rows.
const char* const kPlaces[] = {"网络中心机房", "三层弱电间东侧机柜", "会议室吊顶内", "走廊桥架",
                               "地下一层设备间第二排机柜，靠近消防通道的一侧"};

struct CloseDb {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

// SQLITE_DONE counts as success because a finished INSERT step returns it. The message is copied
// into the exception before unwinding closes the connection it comes from.
void Check(sqlite3* db, int rc, const char* doing) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE) throw std::runtime_error(std::string(doing) + ": " + sqlite3_errmsg(db));
}

void FillGeneratedTable(const std::string& path, int rows) {
  sqlite3* opened = nullptr;
  // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty database.
  int rc = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READWRITE, nullptr);
  // Owned before the check, since SQLite usually hands back a handle even when opening fails, and
  // that handle must still be closed.
  std::unique_ptr<sqlite3, CloseDb> db(opened);
  Check(db.get(), rc, "open");
  Check(db.get(), sqlite3_exec(db.get(), kGeneratedSchema, nullptr, nullptr, nullptr), "create");
  // One transaction around all the inserts; otherwise each row would be committed on its own,
  // which is far slower.
  Check(db.get(), sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr), "begin");
  sqlite3_stmt* prepared = nullptr;
  Check(db.get(),
        sqlite3_prepare_v2(db.get(), "INSERT INTO BenchRows VALUES (?, ?, ?, ?, ?, ?)", -1, &prepared, nullptr),
        "prepare");
  // Declared after db and so finalized before it closes; sqlite3_close refuses a connection that
  // still has statements.
  std::unique_ptr<sqlite3_stmt, FinalizeStatement> insert(prepared);
  const int devices = (int)(sizeof(kDevices) / sizeof(kDevices[0]));
  const int places = (int)(sizeof(kPlaces) / sizeof(kPlaces[0]));
  // Row 1 takes device 1 and place 1 (counted from 0), the name suffix -00001, COORx 0.5, COORy
  // -1799.75 and FONTID 1.
  for (int i = 1; i <= rows; ++i) {
    char number[16];
    std::snprintf(number, sizeof(number), "-%05d", i);
    std::string name = PfGbkToUtf8(std::string(kDevices[i % devices]) + number);
    std::string note = PfGbkToUtf8(std::string(kPlaces[i % places]) + "，编号" + number + "，已验收");
    sqlite3_bind_int(insert.get(), 1, i);
    // SQLITE_TRANSIENT makes SQLite copy the text: the binding outlives this pass of the loop, the
    // string does not.
    sqlite3_bind_text(insert.get(), 2, name.c_str(), (int)name.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert.get(), 3, note.c_str(), (int)note.size(), SQLITE_TRANSIENT);
    sqlite3_bind_double(insert.get(), 4, i * 0.5);
    sqlite3_bind_double(insert.get(), 5, -1800.0 + i * 0.25);
    sqlite3_bind_int(insert.get(), 6, i % 7);
    Check(db.get(), sqlite3_step(insert.get()), "insert");
    // The statement must be reset before its next binds and step; the old bindings stay until
    // overwritten.
    sqlite3_reset(insert.get());
  }
  Check(db.get(), sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr), "commit");
}

}  // namespace

const Tw_Table_Desc kGeneratedTable = {"BenchRows", 6, 6, kGeneratedFields};

// Both paths come from dir_, which the class declares first and which is therefore built first. A
// failed copy throws filesystem_error, itself a std::runtime_error, as the header promises.
BenchDatabase::BenchDatabase(const std::string& designDatabase, int generatedRows)
    : hostPath_(dir_.HostFile("TwDb.mdb")), windowsPath_(dir_.WindowsFile("TwDb.mdb")) {
  std::filesystem::copy_file(designDatabase, hostPath_);
  FillGeneratedTable(hostPath_, generatedRows);
}
