// The registry kept in a file: keys and dispositions, exact value bytes, sizes and errors as Windows returns them,
// access rights, listing order, deletion, and changes seen at once by other handles and other processes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "LiteralBytes.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "pftext.h"
#include "windows.h"

namespace {

// Five keys deep, so creating it also has to create its parents.
const char kSysPathKey[] = "Software\\Valmo\\Tw\\ForAutoCAD\\V1.00";

// Each test has a registry file of its own, in a folder that does not exist yet.
class Registry : public ::testing::Test {
 protected:
  Registry() : file_("PLATFORM_REGISTRY_FILE", dir_.HostFile("reg/registry.txt").c_str()) {}

  // Records a failure but does not stop the test, and returns whatever handle the call left, null
  // if none was stored. The caller closes the handle.
  HKEY Create(HKEY root, const char* path, REGSAM access = KEY_ALL_ACCESS, DWORD* disposition = nullptr) {
    HKEY key = nullptr;
    EXPECT_EQ(ERROR_SUCCESS,
              RegCreateKeyEx(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, disposition))
        << path;
    return key;
  }

  LONG Open(HKEY root, const char* path, REGSAM access, HKEY& key) {
    // A value that is neither null nor a real handle, so that a test can tell whether a failed
    // open sets the handle to null.
    key = reinterpret_cast<HKEY>(1);
    return RegOpenKeyEx(root, path, 0, access, &key);
  }

  // Stores exactly the given bytes and adds no closing zero, so callers put it in themselves with
  // Bytes. The assertion leaves only this helper: the test is marked as failed but goes on.
  static void Set(HKEY key, const char* name, DWORD type, const std::string& bytes) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(key, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                                           static_cast<DWORD>(bytes.size())));
  }

  // The value's type and bytes, or the error as "error N".
  static std::string Query(HKEY key, const char* name, DWORD* type = nullptr) {
    // Asks for the size with a null buffer first, then reads into a buffer of just that size. The
    // final size trims the result, so that a second call reporting fewer bytes would show.
    DWORD size = 0;
    LONG result = RegQueryValueEx(key, name, nullptr, type, nullptr, &size);
    if (result != ERROR_SUCCESS) return "error " + std::to_string(result);
    std::string bytes(size, '#');
    result = RegQueryValueEx(key, name, nullptr, type, reinterpret_cast<BYTE*>(bytes.data()), &size);
    return result == ERROR_SUCCESS ? bytes.substr(0, size) : "error " + std::to_string(result);
  }

  // Counts the index up until the call fails. Any error other than the end of the list fails the
  // test, but the names found so far are still returned.
  static std::vector<std::string> SubKeys(HKEY key) {
    std::vector<std::string> names;
    char name[256];
    for (DWORD index = 0;; ++index) {
      // Set anew for each call, since the call overwrites it with the length of the name, without
      // its zero.
      DWORD size = sizeof name;
      LONG result = RegEnumKeyEx(key, index, name, &size, nullptr, nullptr, nullptr, nullptr);
      if (result != ERROR_SUCCESS) {
        EXPECT_EQ(ERROR_NO_MORE_ITEMS, result);
        return names;
      }
      names.emplace_back(name, size);
    }
  }

  // Must stay ahead of file_: members are built in the order they are declared, and file_ is
  // initialised with a path from dir_.
  TempDir dir_;
  ScopedEnv file_;
};

}  // namespace

TEST_F(Registry, CreateReportsTheDispositionAndPathsMatchWithoutCase) {
  DWORD disposition = 0;
  HKEY key = Create(HKEY_LOCAL_MACHINE, kSysPathKey, KEY_WRITE, &disposition);
  EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
  RegCloseKey(key);
  // Another case and a trailing backslash still name the same key, so it is opened, not created
  // again.
  key = Create(HKEY_LOCAL_MACHINE, "SOFTWARE\\valmo\\tw\\forautocad\\v1.00\\", KEY_WRITE, &disposition);
  EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
  RegCloseKey(key);

  HKEY opened = nullptr;
  EXPECT_EQ(ERROR_SUCCESS, Open(HKEY_LOCAL_MACHINE, "software\\VALMO", KEY_READ, opened));  // parents are keys too
  RegCloseKey(opened);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Open(HKEY_LOCAL_MACHINE, "Software\\Valmo\\Missing", KEY_READ, opened));
  // The failed open has replaced the value 1 that Open put there.
  EXPECT_EQ(nullptr, opened);
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, Open(HKEY_CURRENT_USER, kSysPathKey, KEY_READ, opened));  // another root
  // A leading backslash is refused, although a trailing one was accepted above.
  EXPECT_EQ(ERROR_BAD_PATHNAME, Open(HKEY_LOCAL_MACHINE, "\\Software", KEY_READ, opened));
}

TEST_F(Registry, ValuesKeepExactlyTheBytesAndTypeGiven) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\测试");
  // The rows include data that does not fit its type: a string without its zero, a two-byte
  // REG_DWORD and an unknown type number. They must come back unchanged, neither completed nor
  // refused. Zeros, quotes, line ends and backslashes within the data must survive being stored as
  // text.
  struct Case {
    const char* name;
    DWORD type;
    std::string bytes;
  } cases[] = {
      {"CurVer", REG_SZ, Bytes("R16.0\0")},
      {"NoZero", REG_SZ, "written without its zero"},
      {"Folder", REG_EXPAND_SZ, Bytes("%ProgramFiles%\\\"Valmo\"\0")},
      {"中文名", REG_SZ, Bytes("Z:\\安装\\目录\0")},
      {"Lines", REG_MULTI_SZ, Bytes("a\0b\r\nc\0\0")},
      {"Count", REG_DWORD, Bytes("\x0a\x00\x00\x80")},
      {"Blob", REG_BINARY, Bytes("\x00\xff\x25\x22\x0d")},
      {"Short", REG_DWORD, Bytes("\x01\x02")},
      {"Odd", 0x1234, "x"},
      {"", REG_SZ, Bytes("default\0")},
  };
  for (const Case& c : cases) Set(key, c.name, c.type, c.bytes);
  RegCloseKey(key);

  HKEY reopened = nullptr;
  // Reads through a new handle, opened with another spelling of the path, after the writing one
  // was closed.
  ASSERT_EQ(ERROR_SUCCESS, Open(HKEY_CURRENT_USER, "SOFTWARE\\测试", KEY_READ, reopened));
  for (const Case& c : cases) {
    DWORD type = 0;
    EXPECT_EQ(c.bytes, Query(reopened, c.name, &type)) << c.name;
    EXPECT_EQ(c.type, type) << c.name;
  }
  // Value names also match without case. The sixth byte, the stored zero, is left out of the
  // comparison.
  EXPECT_EQ("R16.0", Query(reopened, "curver").substr(0, 5));
  EXPECT_EQ(Bytes("default\0"), Query(reopened, nullptr));  // null and "" name the default value
  RegCloseKey(reopened);
}

TEST_F(Registry, QueriesGiveSizesAndErrorsAsWindowsDoes) {
  HKEY key = Create(HKEY_CURRENT_USER, "Software\\Autodesk\\AutoCAD");
  Set(key, "CurVer", REG_SZ, Bytes("R16.1\0"));
  DWORD type = 0;
  DWORD size = 0;
  // A null buffer asks only for the size, which counts the stored zero: five characters and the
  // zero make 6.
  EXPECT_EQ(ERROR_SUCCESS, RegQueryValueEx(key, "CurVer", nullptr, &type, nullptr, &size));
  EXPECT_EQ(6u, size);
  char buffer[8] = "#######";
  size = 3;
  // Three bytes are too few for six. The call fails, but still reports the size needed and the
  // type, so a caller can retry with a larger buffer.
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueEx(key, "CurVer", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size));
  EXPECT_EQ(6u, size);
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  size = 0;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(key, "Missing", nullptr, nullptr, nullptr, &size));
  // A buffer without a size is an error, as the call could not know how much fits.
  EXPECT_EQ(ERROR_INVALID_PARAMETER,
            RegQueryValueEx(key, "CurVer", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValue(key, "Missing"));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteValue(key, "CURVER"));
  // 2 is the number of ERROR_FILE_NOT_FOUND, in the form Query gives to errors.
  EXPECT_EQ("error 2", Query(key, "CurVer"));
  EXPECT_EQ(ERROR_SUCCESS, RegCloseKey(key));
  // A closed handle is reported as invalid, both when closed again and when used for a query.
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegCloseKey(key));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueEx(key, "CurVer", nullptr, nullptr, nullptr, &size));
}

TEST_F(Registry, AccessRightsOfTheHandleAreHonoured) {
  // Creates the key once, so that the rows below only open it and their results depend on the
  // access asked for.
  RegCloseKey(Create(HKEY_LOCAL_MACHINE, kSysPathKey));
  struct Case {
    REGSAM access;
    bool canQuery, canSet, canEnumerate, canCreateSubKey;
  } cases[] = {
      {KEY_READ, true, false, true, false},
      {KEY_WRITE, false, true, false, true},
      {KEY_QUERY_VALUE, true, false, false, false},
      {KEY_SET_VALUE, false, true, false, false},
      {KEY_ALL_ACCESS, true, true, true, true},
      {GENERIC_READ, true, false, true, false},
      {0, false, false, false, false},
  };
  auto outcome = [](bool allowed) { return allowed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED; };
  int round = 0;
  for (const Case& c : cases) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, Open(HKEY_LOCAL_MACHINE, kSysPathKey, c.access, key));
    DWORD size = 0;
    std::string data = "x";
    EXPECT_EQ(outcome(c.canSet), RegSetValueEx(key, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), 2))
        << c.access;
    LONG query = RegQueryValueEx(key, "v", nullptr, nullptr, nullptr, &size);
    // The value "v" does not exist until the second row, KEY_WRITE, sets it. So KEY_READ in round
    // 0 gets ERROR_FILE_NOT_FOUND, and later rows that may query find the value. This needs
    // `round` before it is incremented further down, and the first two rows in their order.
    EXPECT_EQ(c.canQuery ? (c.canSet || round > 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND) : ERROR_ACCESS_DENIED, query)
        << c.access;
    char name[64];
    DWORD length = sizeof name;
    LONG enumerate = RegEnumKeyEx(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
    // The key has no subkeys at this point, so a permitted listing ends at index 0 with
    // ERROR_NO_MORE_ITEMS.
    EXPECT_EQ(c.canEnumerate ? ERROR_NO_MORE_ITEMS : ERROR_ACCESS_DENIED, enumerate) << c.access;
    HKEY child = nullptr;
    std::string childName = "child" + std::to_string(round++);
    EXPECT_EQ(outcome(c.canCreateSubKey),
              RegCreateKeyEx(key, childName.c_str(), 0, nullptr, 0, KEY_READ, nullptr, &child, nullptr))
        << c.access;
    if (child) {
      RegCloseKey(child);
      // Removes the child again; otherwise the next row that may enumerate would find it and
      // succeed.
      EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(key, childName.c_str()));
    }
    RegCloseKey(key);
  }
  // The old RegOpenKey and RegCreateKey open with every right.
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKey(HKEY_LOCAL_MACHINE, kSysPathKey, &key));
  Set(key, "SYSPATH", REG_SZ, Bytes("Z:\\opt\\valmo\0"));
  RegCloseKey(key);
}

TEST_F(Registry, SubKeysAreListedWithoutRegardToCaseAndLongNamesNeedRoom) {
  HKEY base = Create(HKEY_LOCAL_MACHINE, "Software\\Autodesk\\AutoCAD\\R16.0");
  // Created out of order and in mixed case. The path with three parts adds only its first key,
  // "c", to the list of direct subkeys.
  for (const char* name : {"b", "ACAD-201:804", "c\\deep\\deeper", "Bz", "acad-201:409"}) {
    RegCloseKey(Create(base, name));
  }
  // Byte order would put "Bz" ahead of "acad-201:409" and "b"; ignoring case, it comes after both.
  EXPECT_EQ((std::vector<std::string>{"acad-201:409", "ACAD-201:804", "b", "Bz", "c"}), SubKeys(base));

  // Sorts after the five other names and so has index 5. With its zero it needs 41 bytes, one more
  // than the buffer has.
  std::string longName(40, 'n');
  RegCloseKey(Create(base, longName.c_str()));
  char name[40];
  DWORD size = sizeof name;  // room for 39 characters and the zero
  EXPECT_EQ(ERROR_MORE_DATA, RegEnumKeyEx(base, 5, name, &size, nullptr, nullptr, nullptr, nullptr));
  size = sizeof name;
  // A name that does not fit affects only its own index; the one before it is still read.
  EXPECT_EQ(ERROR_SUCCESS, RegEnumKeyEx(base, 4, name, &size, nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(std::string("c"), name);
  EXPECT_EQ(1u, size);

  // Made in an order that sorting would reverse, to show that values, unlike subkeys, are not
  // sorted.
  Set(base, "second", REG_DWORD, std::string(4, '\0'));
  Set(base, "First", REG_DWORD, std::string(4, '\0'));
  std::vector<std::string> values;
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    if (RegEnumValue(base, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    values.emplace_back(name, length);
  }
  EXPECT_EQ((std::vector<std::string>{"second", "First"}), values);  // in the order they were made
  RegCloseKey(base);
}

TEST_F(Registry, KeysWithSubKeysAreNotDeletedAndDeletedKeysFailOnTheirHandles) {
  HKEY parent = Create(HKEY_CURRENT_USER, "Software\\Parent");
  // Kept open while its key is deleted, to check what a handle to a deleted key returns.
  HKEY child = Create(parent, "Child");
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKey(HKEY_CURRENT_USER, "Software\\Parent"));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(parent, "child"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteKey(parent, "child"));
  DWORD size = 0;
  // The handle itself is still open, so the error is ERROR_KEY_DELETED and not
  // ERROR_INVALID_HANDLE.
  EXPECT_EQ(ERROR_KEY_DELETED, RegQueryValueEx(child, "x", nullptr, nullptr, nullptr, &size));
  EXPECT_EQ(ERROR_KEY_DELETED, RegSetValueEx(child, "x", 0, REG_SZ, reinterpret_cast<const BYTE*>("y"), 2));
  // Succeeds now that the child is gone, even though the handle `parent` is still open.
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(HKEY_CURRENT_USER, "Software\\Parent"));
  // The trail byte of 誠 is '\\', which does not separate keys.
  RegCloseKey(Create(HKEY_CURRENT_USER, "Software\\誠信\\子"));
  EXPECT_EQ(std::vector<std::string>{"誠信"}, SubKeys(Create(HKEY_CURRENT_USER, "Software")));
  RegCloseKey(child);
  RegCloseKey(parent);
}

TEST_F(Registry, ChangesAreSeenAtOnceByOtherHandlesAndOtherProcesses) {
  // Opened before the value is written, so the query below shows that an open handle does not keep
  // an old view of the key.
  HKEY reader = Create(HKEY_LOCAL_MACHINE, kSysPathKey, KEY_READ);
  HKEY writer = Create(HKEY_LOCAL_MACHINE, kSysPathKey, KEY_WRITE);
  Set(writer, "SYSPATH", REG_SZ, Bytes("Z:\\a\0"));
  EXPECT_EQ(Bytes("Z:\\a\0"), Query(reader, "SYSPATH"));

  // Several processes write at once; the lock keeps every write.
  std::vector<pid_t> children;
  for (int child = 0; child < 4; ++child) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      bool ok = true;
      for (int round = 0; round < 10; ++round) {
        HKEY key = nullptr;
        std::string name = "p" + std::to_string(child) + "r" + std::to_string(round);
        // Each round opens the key anew and writes a value with a name of its own, so a write lost
        // between the processes lowers the final count.
        ok = ok && RegCreateKey(HKEY_LOCAL_MACHINE, kSysPathKey, &key) == ERROR_SUCCESS &&
             RegSetValueEx(key, name.c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>("z"), 1) == ERROR_SUCCESS;
        RegCloseKey(key);
      }
      // The child must not return into the test, or it would go on to run the rest of the program.
      // _exit also skips exit handlers and buffered output copied from the parent.
      _exit(ok ? 0 : 1);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  DWORD values = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryInfoKey(reader, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                                           nullptr, nullptr, nullptr, nullptr));
  // Four processes with ten values each make 40, and SYSPATH is one more.
  EXPECT_EQ(41u, values);
  RegCloseKey(reader);
  RegCloseKey(writer);
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.HostFile("reg"))) {
    files.push_back(entry.path().filename());
  }
  // Sorted because a directory gives its entries in no fixed order.
  std::sort(files.begin(), files.end());
  EXPECT_EQ((std::vector<std::string>{"registry.txt", "registry.txt.lock"}), files);  // no temporary left behind
}

TEST_F(Registry, TheFileIsReadableTextWithBothRoots) {
  HKEY machine = Create(HKEY_LOCAL_MACHINE, kSysPathKey);
  Set(machine, "SYSPATH", REG_SZ, Bytes("Z:\\opt\\瓦尔莫\0"));
  HKEY user = Create(HKEY_CURRENT_USER, kSysPathKey);
  // The lowest byte comes first in a REG_DWORD, so 2a 00 00 00 must appear in the file as
  // 0000002a.
  Set(user, "SYSPATH", REG_DWORD, Bytes("\x2a\0\0\0"));
  Set(user, "Blob", REG_BINARY, Bytes("\x01\xab"));
  EXPECT_EQ(Bytes("Z:\\opt\\瓦尔莫\0"), Query(machine, "SYSPATH"));
  RegCloseKey(machine);
  RegCloseKey(user);
  std::string text = dir_.Read("reg/registry.txt");
  // The file holds UTF-8, though the value was set in GBK. Backslashes in a value are not doubled,
  // and the closing zero of a string is not shown.
  for (const char* line : {u8"[HKEY_LOCAL_MACHINE\\Software\\Valmo\\Tw\\ForAutoCAD\\V1.00]\r\n"
                           u8"\"SYSPATH\"=sz:\"Z:\\opt\\瓦尔莫\"\r\n",
                           "[HKEY_CURRENT_USER\\Software\\Valmo\\Tw\\ForAutoCAD\\V1.00]\r\n"
                           "\"SYSPATH\"=dword:0000002a\r\n\"Blob\"=hex:01,ab\r\n"}) {
    EXPECT_NE(std::string::npos, text.find(line)) << line << "\nin:\n" << text;
  }
}

// Setting a value to what it holds, or creating a key that exists, leaves the file alone; a change replaces it.
TEST_F(Registry, OnlyAChangeRewritesTheFile) {
  // The file as written: its text and its inode (a replaced file has a new one).
  const auto written = [&] {
    struct stat info {};
    if (stat(dir_.HostFile("reg/registry.txt").c_str(), &info) != 0) return std::string("none");
    // The text is compared as well as the inode, so a change made in place would also be noticed.
    return dir_.Read("reg/registry.txt") + "@" + std::to_string(info.st_ino);
  };
  HKEY key = Create(HKEY_CURRENT_USER, kSysPathKey);
  Set(key, "SYSPATH", REG_SZ, Bytes("Z:\\opt\0"));
  const std::string first = written();
  // The same bytes and type again, followed by creating the existing key again: neither may
  // replace the file.
  Set(key, "SYSPATH", REG_SZ, Bytes("Z:\\opt\0"));
  RegCloseKey(Create(HKEY_CURRENT_USER, kSysPathKey));
  EXPECT_EQ(first, written());
  Set(key, "SYSPATH", REG_SZ, Bytes("Z:\\srv\0"));
  EXPECT_NE(first, written());
  // The handle was opened before the file was replaced, and must still read the new value.
  EXPECT_EQ(Bytes("Z:\\srv\0"), Query(key, "SYSPATH"));
  RegCloseKey(key);
}

TEST_F(Registry, ACorruptFileIsReportedAsSuch) {
  // The closing quote is missing. The damage is in a value, yet opening the key already fails,
  // although its own header is well formed.
  dir_.Write("reg/registry.txt", "[HKEY_CURRENT_USER\\Software]\r\n\"v\"=sz:\"unterminated\r\n");
  HKEY key = nullptr;
  EXPECT_EQ(ERROR_BADDB, Open(HKEY_CURRENT_USER, "Software", KEY_READ, key));
}

TEST(RegistryLocation, DefaultsToTheUsersConfigurationFolder) {
  TempDir dir;
  // Takes away the override that the other tests use, so that the default location applies.
  ScopedEnv noOverride("PLATFORM_REGISTRY_FILE", nullptr);
  ScopedEnv config("XDG_CONFIG_HOME", dir.HostPath().c_str());
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKey(HKEY_CURRENT_USER, "Software\\Valmo", &key));
  RegCloseKey(key);
  // The key holds no values, but its header alone is enough to keep it in the file.
  EXPECT_NE(std::string::npos, dir.Read("winplatform/registry.txt").find("[HKEY_CURRENT_USER\\Software\\Valmo]"));
}
