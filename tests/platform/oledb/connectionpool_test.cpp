// The rules of the connection pool itself, at times of the test's choosing: how long and how many connections are
// kept, which file they serve, and that only clean ones are kept.
#include <gtest/gtest.h>
#include <jetpool.h>
#include <sqlite3.h>

#include "TempDir.h"

namespace {

using std::chrono::seconds;

// Runs the pool against one real SQLite file, with the time passed to each Give and Take, so that
// no test has to sleep. Give hands a connection over to the pool, which closes it when it drops
// it. Take hands it back, and the test must then close it or give it again. SetUp creates the file
// and reads its state once, and the tests give connections back under that state.
class ConnectionPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite3* db = Open();
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "CREATE TABLE T (id INTEGER)", nullptr, nullptr, nullptr));
    sqlite3_close(db);
    // Read only after the table is written and the connection closed, since writing changes the
    // file's times and the state would no longer match.
    ASSERT_TRUE(JetReadFileState(path, state));
  }

  sqlite3* Open() {
    sqlite3* db = nullptr;
    EXPECT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
    return db;
  }

  // Counts through a connection of its own, outside the pool, so it sees only what was committed.
  // A failure gives "<error>", which equals no expected count.
  std::string Count() {
    sqlite3* db = Open();
    sqlite3_stmt* stmt = nullptr;
    std::string count = "<error>";
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM T", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      count = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
  }

  // Declared before path, which is built from it: members are initialised in this order.
  TempDir dir;
  std::string path = dir.HostFile("db.mdb");
  JetFileState state;
  JetConnectionPool pool;
  const JetConnectionPool::Clock::time_point start = JetConnectionPool::Clock::now();
};

TEST_F(ConnectionPoolTest, KeepsAConnectionForAMinuteOfIdleness) {
  sqlite3* db = Open();
  pool.Give(path, state, db, start);
  ASSERT_EQ(db, pool.Take(path, state, start + seconds(59)));
  // Giving it back starts the idle time anew. At 119 s it has waited 60 s, which is already too
  // long; at 59 s it was still kept. The pool owns it then, so the test does not close it.
  pool.Give(path, state, db, start + seconds(59));
  EXPECT_EQ(nullptr, pool.Take(path, state, start + seconds(119)));
}

TEST_F(ConnectionPoolTest, KeepsTheNewestFewOfAFileAndOfAll) {
  std::vector<sqlite3*> given;
  for (int i = 0; i < 6; ++i) {
    given.push_back(Open());
    pool.Give(path, state, given.back(), start + seconds(i));
  }
  // Of six connections the newest four stay, and they come out newest first: 5, 4, 3, 2. The pool
  // has dropped 0 and 1, so the loop below closes only from 2 on.
  for (int i = 5; i >= 2; --i) EXPECT_EQ(given[i], pool.Take(path, state, start + seconds(10))) << i;
  EXPECT_EQ(nullptr, pool.Take(path, state, start + seconds(10)));
  for (int i = 2; i < 6; ++i) sqlite3_close(given[i]);

  // One connection each of more files than the pool keeps: the oldest goes.
  const size_t files = JetConnectionPool::kIdleInAll + 1;
  std::vector<std::string> paths;
  for (size_t i = 0; i < files; ++i) {
    paths.push_back(path + std::to_string(i));  // the pool keys by path and state; the file itself is the same
    pool.Give(paths.back(), state, Open(), start + seconds(20));
  }
  // All were given at the same moment, so the oldest here is the one given first, not the one with
  // the earliest time.
  EXPECT_EQ(nullptr, pool.Take(paths.front(), state, start + seconds(21)));
  for (size_t i = 1; i < files; ++i) {
    sqlite3* db = pool.Take(paths[i], state, start + seconds(21));
    EXPECT_NE(nullptr, db) << i;
    sqlite3_close(db);
  }
}

TEST_F(ConnectionPoolTest, ServesOnlyTheFileInTheStateItWasGivenBackIn) {
  JetFileState other = state;
  // A different inode stands for a file put in place of the old one. The other case keeps the
  // inode and moves the change time by a single nanosecond, which must be enough.
  other.inode += 1;
  JetFileState rewritten = state;
  rewritten.changed.tv_nsec += 1;
  for (const JetFileState& now : {other, rewritten}) {
    pool.Give(path, state, Open(), start);
    EXPECT_EQ(nullptr, pool.Take(path, now, start));
    EXPECT_EQ(nullptr, pool.Take(path, state, start)) << "a stale connection is closed, not kept";
  }
  sqlite3* db = Open();
  pool.Give(path, state, db, start);
  // Another path is a plain miss and drops nothing, unlike a changed state: the connection is
  // still there for the next Take.
  EXPECT_EQ(nullptr, pool.Take(path + "x", state, start));
  EXPECT_EQ(db, pool.Take(path, state, start));
  sqlite3_close(db);
}

TEST_F(ConnectionPoolTest, ClosesAConnectionThatIsNotClean) {
  sqlite3* inTransaction = Open();
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(inTransaction, "BEGIN; INSERT INTO T VALUES (1)", nullptr, nullptr, nullptr));
  pool.Give(path, state, inTransaction, start);
  EXPECT_EQ(nullptr, pool.Take(path, state, start));
  EXPECT_EQ("0", Count()) << "closing rolled the transaction back";

  sqlite3* withStatement = Open();
  sqlite3_stmt* stmt = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(withStatement, "SELECT id FROM T", -1, &stmt, nullptr));
  // The statement was never stepped, so no transaction is open. A statement that is not finalised
  // is reason enough to refuse the connection.
  pool.Give(path, state, withStatement, start);
  EXPECT_EQ(nullptr, pool.Take(path, state, start));
  sqlite3_finalize(stmt);  // the connection goes with its last statement
}

TEST_F(ConnectionPoolTest, KeepsNothingOnceClosed) {
  sqlite3* db = Open();
  pool.Give(path, state, db, start);
  pool.Close();
  EXPECT_EQ(nullptr, pool.Take(path, state, start));
  // A closed pool still takes ownership of what it is given, so the caller has nothing to close.
  pool.Give(path, state, Open(), start);
  EXPECT_EQ(nullptr, pool.Take(path, state, start));
}

}  // namespace
