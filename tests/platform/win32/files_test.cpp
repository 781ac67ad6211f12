// Files and folders through the Win32 calls: dispositions and their errors, reading and writing, the read-only
// attribute, attributes of names, copy, move, delete, folders, and GBK names that are UTF-8 on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <windows.h>

#include <string>

#include "TempDir.h"
#include "pftext.h"

namespace {

// Drives the Win32 file calls against a temporary folder and checks them from two sides: by return
// value and GetLastError, and by what TempDir finds on the host. W turns a name relative to that
// folder into the Windows path a call takes, Open fills in the usual CreateFileA arguments, and
// File closes the handle at the end of its scope. Tests lay out entries through temp, make the
// calls, and read the last error straight after the call it belongs to. The FileTimes test at the
// end works on time values alone and needs no folder.
class Files : public ::testing::Test {
 protected:
  std::string W(const std::string& relativeGbk) const { return temp.WindowsFile(relativeGbk); }

  // Opens, checks the handle, and closes on destruction.
  struct File {
    HANDLE handle;
    explicit File(HANDLE h) : handle(h) {}
    ~File() {
      // CreateFileA reports failure with INVALID_HANDLE_VALUE, not null, so that is the value that
      // must not be closed.
      if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
    bool Open() const { return handle != INVALID_HANDLE_VALUE; }
  };

  // Returns the raw handle, so a test can compare a refused open directly; a handle that opened
  // belongs to the caller, usually through File.
  HANDLE Open(const std::string& windows, DWORD access, DWORD disposition, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    return CreateFileA(windows.c_str(), access, FILE_SHARE_READ, nullptr, disposition, flags, nullptr);
  }

  static std::string ReadAll(HANDLE file) {
    char buffer[256];
    DWORD read = 0;
    // One read from the current position, at most 256 bytes, and it moves the position: a second
    // call continues where the first stopped.
    EXPECT_TRUE(ReadFile(file, buffer, sizeof buffer, &read, nullptr));
    return std::string(buffer, read);
  }

  static void WriteText(HANDLE file, const std::string& text) {
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr));
    EXPECT_EQ(text.size(), written);
  }

  void MakeReadOnly(const std::string& relative) { chmod(temp.HostFile(relative).c_str(), 0444); }

  TempDir temp;
};

TEST_F(Files, DispositionsAndTheirErrors) {
  temp.Write("old.txt", "old");
  // The rows run in order on one folder and build on each other: "old.txt" must keep its text
  // until the last row truncates it. The error is checked for successful opens too, because
  // OPEN_ALWAYS and CREATE_ALWAYS succeed with ERROR_ALREADY_EXISTS when the file was there.
  struct Case {
    const char* name;
    DWORD disposition;
    bool opens;
    DWORD error;
    const char* contentAfter;  // null: the file does not exist afterwards
  } cases[] = {
      {"old.txt", CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
      {"new1.txt", CREATE_NEW, true, ERROR_SUCCESS, ""},
      {"old.txt", OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
      {"new2.txt", OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"missing\\new3.txt", OPEN_EXISTING, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"missing\\new3.txt", CREATE_ALWAYS, false, ERROR_PATH_NOT_FOUND, nullptr},
      {"old.txt", OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {"new4.txt", OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {"new5.txt", TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"OLD.TXT", CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " disposition " + std::to_string(c.disposition));
    // A value that no row expects, so rows with ERROR_SUCCESS show that a successful open also
    // sets the last error.
    SetLastError(12345);
    File file(Open(W(c.name), GENERIC_READ | GENERIC_WRITE, c.disposition));
    EXPECT_EQ(c.opens, file.Open());
    EXPECT_EQ(c.error, GetLastError());
    // The host lookup needs the name as it is stored, and the row that opens "OLD.TXT" is expected
    // to reach the existing "old.txt".
    std::string host = temp.HostFile(c.name == std::string("OLD.TXT") ? "old.txt" : c.name);
    for (char& ch : host) ch = ch == '\\' ? '/' : ch;
    if (c.contentAfter) {
      // Read takes a name relative to the folder, so the folder's path and one separator are cut
      // off: with "/tmp/x" of 6 characters, "/tmp/x/old.txt" from position 7 is "old.txt".
      EXPECT_EQ(c.contentAfter, temp.Read(host.substr(temp.HostPath().size() + 1)));
    } else {
      EXPECT_FALSE(temp.Exists(host.substr(temp.HostPath().size() + 1)));
    }
  }
  EXPECT_FALSE(temp.Exists("OLD.TXT"));  // truncated in place, under its own name
}

TEST_F(Files, ReadWriteSeekAndSize) {
  File file(Open(W("data.bin"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
  ASSERT_TRUE(file.Open());
  WriteText(file.handle, "0123456789");
  EXPECT_EQ(10u, GetFileSize(file.handle, nullptr));
  // Writing left the position at 10; from 4 the read returns the six bytes "456789" and ends at 10
  // again.
  EXPECT_EQ(4u, SetFilePointer(file.handle, 4, nullptr, FILE_BEGIN));
  EXPECT_EQ("456789", ReadAll(file.handle));
  EXPECT_EQ("", ReadAll(file.handle));  // end of file: success with nothing read
  // Three back from the end of 10 bytes is 7, and SetEndOfFile cuts the file at that position.
  EXPECT_EQ(7u, SetFilePointer(file.handle, -3, nullptr, FILE_END));
  EXPECT_TRUE(SetEndOfFile(file.handle));
  EXPECT_EQ(7u, GetFileSize(file.handle, nullptr));

  // From position 7, a move by -8 would land at -1, which is refused.
  EXPECT_EQ(INVALID_SET_FILE_POINTER, SetFilePointer(file.handle, -8, nullptr, FILE_CURRENT));
  EXPECT_EQ(DWORD(ERROR_NEGATIVE_SEEK), GetLastError());

  // The high part moves past 4 GB without writing anything.
  LONG high = 1;
  // The target is 1 * 2^32 + 2 = 4294967298. The return value carries the low half, 2, and high
  // receives the upper half, 1.
  EXPECT_EQ(2u, SetFilePointer(file.handle, 2, &high, FILE_BEGIN));
  EXPECT_EQ(1, high);
  // With a high part, a low half of 0xFFFFFFFF can be a valid position, so callers tell success
  // from failure by the last error.
  EXPECT_EQ(DWORD(ERROR_SUCCESS), GetLastError());
  // Still the seven bytes left by the cut: moving the position does not make the file longer.
  EXPECT_EQ("0123456", temp.Read("data.bin"));
}

TEST_F(Files, AccessIsCheckedPerHandle) {
  temp.Write("a.txt", "abc");
  File reader(Open(W("a.txt"), GENERIC_READ, OPEN_EXISTING));
  ASSERT_TRUE(reader.Open());
  DWORD done = 0;
  // The file itself may be written; the refusal comes from the access this handle was opened with.
  EXPECT_FALSE(WriteFile(reader.handle, "x", 1, &done, nullptr));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_FALSE(SetEndOfFile(reader.handle));

  File writer(Open(W("a.txt"), GENERIC_WRITE, OPEN_EXISTING));
  char buffer[4];
  EXPECT_FALSE(ReadFile(writer.handle, buffer, 4, &done, nullptr));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());

  EXPECT_FALSE(CloseHandle(reinterpret_cast<HANDLE>(0x7FF0)));
  EXPECT_EQ(DWORD(ERROR_INVALID_HANDLE), GetLastError());
}

TEST_F(Files, DirectoriesCannotBeOpenedAsFiles) {
  temp.MakeFolder("sub");
  EXPECT_EQ(INVALID_HANDLE_VALUE, Open(W("sub"), GENERIC_READ, OPEN_EXISTING));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  // Win32 opens a folder only with FILE_FLAG_BACKUP_SEMANTICS; without it the same call is refused
  // as above.
  File folder(Open(W("sub"), GENERIC_READ, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS));
  EXPECT_TRUE(folder.Open());
}

TEST_F(Files, ReadOnlyFilesRefuseWritingReplacingAndDeleting) {
  temp.Write("ro.txt", "keep");
  ASSERT_TRUE(SetFileAttributesA(W("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_READONLY), GetFileAttributesA(W("ro.txt").c_str()));

  // The last two dispositions would empty the file, so they also show that the refusal comes
  // before any truncation; the text is checked at the end.
  for (DWORD disposition : {OPEN_EXISTING, CREATE_ALWAYS, TRUNCATE_EXISTING}) {
    EXPECT_EQ(INVALID_HANDLE_VALUE, Open(W("ro.txt"), GENERIC_WRITE, disposition)) << disposition;
    EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  }
  File reader(Open(W("ro.txt"), GENERIC_READ, OPEN_EXISTING));
  EXPECT_TRUE(reader.Open());
  EXPECT_FALSE(DeleteFileA(W("ro.txt").c_str()));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  temp.Write("other.txt", "new");
  EXPECT_FALSE(CopyFileA(W("other.txt").c_str(), W("ro.txt").c_str(), FALSE));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_FALSE(MoveFileExA(W("other.txt").c_str(), W("ro.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_EQ("keep", temp.Read("ro.txt"));

  // Clearing the attribute gives the owner the write permission back.
  ASSERT_TRUE(SetFileAttributesA(W("ro.txt").c_str(), FILE_ATTRIBUTE_NORMAL));
  // FILE_ATTRIBUTE_NORMAL is reported only when no other attribute applies, so it shows that
  // read-only is gone.
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_NORMAL), GetFileAttributesA(W("ro.txt").c_str()));
  EXPECT_TRUE(DeleteFileA(W("ro.txt").c_str()));
}

TEST_F(Files, AttributesOfNames) {
  temp.Write(".hidden");
  temp.MakeFolder("folder");
  temp.Write("plain.txt", "12345");
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_HIDDEN), GetFileAttributesA(W(".hidden").c_str()));
  // The folder was made in lower case, so this also checks that names are found whatever their
  // case.
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_DIRECTORY), GetFileAttributesA(W("FOLDER").c_str()));
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(W("none").c_str()));
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
  // The error tells which part is missing: the last name gives ERROR_FILE_NOT_FOUND, a folder on
  // the way to it ERROR_PATH_NOT_FOUND.
  EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(W("none\\x").c_str()));
  EXPECT_EQ(DWORD(ERROR_PATH_NOT_FOUND), GetLastError());

  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExA(W("plain.txt").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(5u, data.nFileSizeLow);
  EXPECT_EQ(DWORD(FILE_ATTRIBUTE_NORMAL), data.dwFileAttributes);

  // Hidden is the leading '.', not something a call can set.
  EXPECT_FALSE(SetFileAttributesA(W("plain.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
  EXPECT_EQ(DWORD(ERROR_NOT_SUPPORTED), GetLastError());
}

TEST_F(Files, GbkNamesAreUtf8OnDisk) {
  // "乗" (81 5C) has '\' as its trail byte.
  File file(Open(W("图层管理\\乗.txt"), GENERIC_WRITE, CREATE_NEW));
  EXPECT_FALSE(file.Open());
  EXPECT_EQ(DWORD(ERROR_PATH_NOT_FOUND), GetLastError());
  ASSERT_TRUE(CreateDirectoryA(W("图层管理").c_str(), nullptr));
  // With the folder in place, this succeeds only if the 5C inside the character is not taken for a
  // separator, which would split the name and look for another folder.
  File created(Open(W("图层管理\\乗.txt"), GENERIC_WRITE, CREATE_NEW));
  ASSERT_TRUE(created.Open());
  WriteText(created.handle, "gbk");
  EXPECT_EQ("gbk", temp.Read(u8"图层管理/乗.txt"));
}

TEST_F(Files, CopyMoveAndDelete) {
  temp.Write("a.txt", "A");
  temp.Write("b.txt", "B");
  // The last argument TRUE forbids overwriting, so "b.txt" must keep its text and the call fails.
  EXPECT_FALSE(CopyFileA(W("a.txt").c_str(), W("b.txt").c_str(), TRUE));
  EXPECT_EQ(DWORD(ERROR_FILE_EXISTS), GetLastError());
  EXPECT_TRUE(CopyFileA(W("a.txt").c_str(), W("b.txt").c_str(), FALSE));
  EXPECT_EQ("A", temp.Read("b.txt"));
  EXPECT_FALSE(CopyFileA(W("none.txt").c_str(), W("c.txt").c_str(), FALSE));
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());

  EXPECT_FALSE(MoveFileA(W("a.txt").c_str(), W("b.txt").c_str()));
  // A move onto an existing name reports ERROR_ALREADY_EXISTS, where the copy above reported
  // ERROR_FILE_EXISTS.
  EXPECT_EQ(DWORD(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_TRUE(MoveFileExA(W("a.txt").c_str(), W("b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(temp.Exists("a.txt"));
  // A move to another spelling of the same name changes its case.
  EXPECT_TRUE(MoveFileA(W("b.txt").c_str(), W("B.TXT").c_str()));
  EXPECT_TRUE(temp.Exists("B.TXT"));
  EXPECT_FALSE(temp.Exists("b.txt"));

  // The file is now stored as "B.TXT", and the lower-case spelling still deletes it; the second
  // call shows that nothing is left under either.
  EXPECT_TRUE(DeleteFileA(W("b.txt").c_str()));
  EXPECT_FALSE(DeleteFileA(W("b.txt").c_str()));
  EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), GetLastError());
}

TEST_F(Files, Folders) {
  EXPECT_TRUE(CreateDirectoryA(W("one").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryA(W("ONE").c_str(), nullptr));
  EXPECT_EQ(DWORD(ERROR_ALREADY_EXISTS), GetLastError());
  EXPECT_FALSE(CreateDirectoryA(W("two\\three").c_str(), nullptr));
  EXPECT_EQ(DWORD(ERROR_PATH_NOT_FOUND), GetLastError());

  temp.Write("one/f.txt");
  EXPECT_FALSE(RemoveDirectoryA(W("one").c_str()));
  EXPECT_EQ(DWORD(ERROR_DIR_NOT_EMPTY), GetLastError());
  // Each call refuses the other kind of entry with its own error: removing a file as a folder
  // gives ERROR_DIRECTORY, deleting a folder as a file ERROR_ACCESS_DENIED.
  EXPECT_FALSE(RemoveDirectoryA(W("one\\f.txt").c_str()));
  EXPECT_EQ(DWORD(ERROR_DIRECTORY), GetLastError());
  EXPECT_FALSE(DeleteFileA(W("one").c_str()));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
  EXPECT_TRUE(DeleteFileA(W("one\\F.TXT").c_str()));
  EXPECT_TRUE(RemoveDirectoryA(W("One").c_str()));
  EXPECT_FALSE(temp.Exists("one"));
}

TEST_F(Files, TimesOfAHandle) {
  File file(Open(W("t.txt"), GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
  ASSERT_TRUE(file.Open());
  // The third field is the day of the week, which the conversion to a file time ignores, so 0 is
  // fine although the day was a Tuesday.
  SYSTEMTIME when{2004, 8, 0, 31, 22, 32, 8, 0};
  FILETIME written{};
  ASSERT_TRUE(SystemTimeToFileTime(&when, &written));
  // Null for the creation and access times leaves those two unchanged.
  ASSERT_TRUE(SetFileTime(file.handle, nullptr, nullptr, &written));
  FILETIME creation{}, access{}, lastWrite{};
  ASSERT_TRUE(GetFileTime(file.handle, &creation, &access, &lastWrite));
  EXPECT_EQ(0, CompareFileTime(&written, &lastWrite));
  struct stat status {};
  stat(temp.HostFile("t.txt").c_str(), &status);
  EXPECT_EQ(1093991528, status.st_mtime);  // 2004-08-31 22:32:08 UTC

  File reader(Open(W("t.txt"), GENERIC_READ, OPEN_EXISTING));
  // Setting times needs write access on the handle, even though the file was writable a moment
  // ago.
  EXPECT_FALSE(SetFileTime(reader.handle, nullptr, nullptr, &written));
  EXPECT_EQ(DWORD(ERROR_ACCESS_DENIED), GetLastError());
}

TEST_F(Files, DeleteOnClose) {
  {
    // The inner braces matter: File closes the handle at their end, and that close removes the
    // file.
    File file(Open(W("gone.tmp"), GENERIC_WRITE, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE));
    ASSERT_TRUE(file.Open());
    EXPECT_TRUE(temp.Exists("gone.tmp"));
  }
  EXPECT_FALSE(temp.Exists("gone.tmp"));
}

TEST(FileTimes, SystemTimeConversions) {
  struct Case {
    SYSTEMTIME time;
    // File times count 100 ns steps from 1601-01-01 UTC. 1970 lies 11644473600 seconds later,
    // which times 10^7 gives the second row; the 250 ms of the third row are its last 2500000
    // ticks.
    LONGLONG ticks;
    WORD dayOfWeek;
  } cases[] = {
      {{1601, 1, 0, 1, 0, 0, 0, 0}, 0, 1},
      {{1970, 1, 0, 1, 0, 0, 0, 0}, 116444736000000000LL, 4},
      {{2000, 2, 0, 29, 12, 30, 15, 250}, 125963010152500000LL, 2},
  };
  for (const Case& c : cases) {
    FILETIME file{};
    ASSERT_TRUE(SystemTimeToFileTime(&c.time, &file));
    // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
    EXPECT_EQ(c.ticks, LONGLONG((ULONGLONG(file.dwHighDateTime) << 32) | file.dwLowDateTime));
    SYSTEMTIME back{};
    ASSERT_TRUE(FileTimeToSystemTime(&file, &back));
    EXPECT_EQ(c.time.wYear, back.wYear);
    EXPECT_EQ(c.time.wMonth, back.wMonth);
    EXPECT_EQ(c.time.wDay, back.wDay);
    // The rows pass 0 as the day of the week, so the value coming back must have been computed
    // from the date.
    EXPECT_EQ(c.dayOfWeek, back.wDayOfWeek);
    EXPECT_EQ(c.time.wSecond, back.wSecond);
    EXPECT_EQ(c.time.wMilliseconds, back.wMilliseconds);
  }
  // 2001 is not a leap year, so 29 February does not exist.
  SYSTEMTIME invalid{2001, 2, 0, 29, 0, 0, 0, 0};
  FILETIME file{};
  EXPECT_FALSE(SystemTimeToFileTime(&invalid, &file));
  EXPECT_EQ(DWORD(ERROR_INVALID_PARAMETER), GetLastError());

  // Local time and back is the identity.
  FILETIME local{}, utc{};
  ASSERT_TRUE(SystemTimeToFileTime(&cases[2].time, &file));
  ASSERT_TRUE(FileTimeToLocalFileTime(&file, &local));
  ASSERT_TRUE(LocalFileTimeToFileTime(&local, &utc));
  // Only the round trip is compared, so the test does not depend on the machine's time zone.
  EXPECT_EQ(0, CompareFileTime(&file, &utc));
}

}  // namespace
