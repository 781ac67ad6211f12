// SHFileOperation's delete: to the freedesktop.org trash with FOF_ALLOWUNDO (names made unique, Path= encoded,
// across file systems), for good without it, folders with their contents, and its failures.
#include <gtest/gtest.h>
#include <shellapi.h>
#include <sys/stat.h>
#include <windows.h>

#include <filesystem>
#include <regex>
#include <string>

#include "ScopedEnv.h"
#include "TempDir.h"

namespace {

// Items to delete are made in `temp`. `data` is set as XDG_DATA_HOME, so the trash appears there
// as "Trash" and the user's own is left alone.
class ShellDelete : public ::testing::Test {
 protected:
  ShellDelete() : dataHome_("XDG_DATA_HOME", data.HostPath().c_str()) {}

  // Deletes the items (GBK Windows paths) as one operation; the shell's list ends in two zeros.
  int Delete(std::initializer_list<std::string> items, FILEOP_FLAGS flags, BOOL* aborted = nullptr) {
    // Each item ends in a zero and one more closes the list: items a and b become "a\0b\0\0".
    std::string list;
    for (const std::string& item : items) list += item + '\0';
    list += '\0';
    SHFILEOPSTRUCTA operation{};
    operation.wFunc = FO_DELETE;
    operation.pFrom = list.c_str();
    operation.fFlags = flags;
    // Starts as TRUE, so that a test can tell whether the call itself sets it to FALSE.
    operation.fAnyOperationsAborted = TRUE;
    int result = SHFileOperationA(&operation);
    if (aborted) *aborted = operation.fAnyOperationsAborted;
    return result;
  }

  static constexpr FILEOP_FLAGS kToTrash = FOF_NOCONFIRMATION | FOF_ALLOWUNDO | FOF_NOCONFIRMMKDIR;

  TempDir temp;
  TempDir data;

 private:
  // Declared after `data`, whose path its initialiser needs.
  ScopedEnv dataHome_;
};

TEST_F(ShellDelete, ForGoodRemovesFoldersWithReadOnlyContents) {
  temp.Write("tree/a.txt");
  temp.Write("tree/sub/b.txt");
  chmod(temp.HostFile("tree/sub/b.txt").c_str(), 0444);
  // On POSIX, removing a file needs write permission on its folder, not on the file. Mode 0555
  // therefore blocks the removal of b.txt until the folder is made writable.
  chmod(temp.HostFile("tree/sub").c_str(), 0555);
  temp.Write("single.txt");
  EXPECT_EQ(0, Delete({temp.WindowsFile("TREE"), temp.WindowsFile("single.txt")}, FOF_NOCONFIRMATION));
  EXPECT_FALSE(temp.Exists("tree"));
  EXPECT_FALSE(temp.Exists("single.txt"));
  // Without FOF_ALLOWUNDO not even the trash folder is created.
  EXPECT_FALSE(data.Exists("Trash"));
}

TEST_F(ShellDelete, AllowUndoMovesToTheTrash) {
  temp.Write(u8"图层 1.txt", "first");
  ASSERT_EQ(0, Delete({temp.WindowsFile("图层 1.txt")}, kToTrash));
  EXPECT_FALSE(temp.Exists(u8"图层 1.txt"));
  EXPECT_EQ("first", data.Read(u8"Trash/files/图层 1.txt"));

  std::string info = data.Read(u8"Trash/info/图层 1.txt.trashinfo");
  // Path= holds the original location, with each UTF-8 byte outside ASCII and the blank written as
  // % and two hex digits: 图 is E5 9B BE, the blank 20.
  std::string path = temp.HostPath() + "/%E5%9B%BE%E5%B1%82%201.txt";
  EXPECT_TRUE(std::regex_match(info, std::regex("\\[Trash Info\\]\nPath=" + path +
                                                "\nDeletionDate=\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\n")))
      << info;

  // A second item of the same name gets a numbered variant.
  temp.Write(u8"图层 1.txt", "second");
  ASSERT_EQ(0, Delete({temp.WindowsFile("图层 1.txt")}, kToTrash));
  // The number goes before the extension, and the info file takes the same changed name, so that
  // the two still belong together.
  EXPECT_EQ("second", data.Read(u8"Trash/files/图层 1.2.txt"));
  EXPECT_TRUE(data.Exists(u8"Trash/info/图层 1.2.txt.trashinfo"));
}

TEST_F(ShellDelete, FoldersGoToTheTrashWhole) {
  temp.Write("Drawings/a.dwg", "a");
  temp.Write("Drawings/old/b.dwg", "b");
  // The folder is found without regard to case, but the trash keeps its name as spelled on disk.
  ASSERT_EQ(0, Delete({temp.WindowsFile("drawings")}, kToTrash));
  EXPECT_FALSE(temp.Exists("Drawings"));
  EXPECT_EQ("b", data.Read("Trash/files/Drawings/old/b.dwg"));
}

TEST_F(ShellDelete, WildcardsDeleteWhatTheyMatch) {
  temp.Write("a.tmp");
  temp.Write("B.TMP");
  temp.Write("keep.txt");
  temp.MakeFolder("dir.tmp");
  // The pattern matches dir.tmp as well; FOF_FILESONLY is what keeps the folder.
  EXPECT_EQ(0, Delete({temp.WindowsFile("*.tmp")}, FOF_NOCONFIRMATION | FOF_FILESONLY));
  EXPECT_FALSE(temp.Exists("a.tmp"));
  EXPECT_FALSE(temp.Exists("B.TMP"));
  EXPECT_TRUE(temp.Exists("keep.txt"));
  EXPECT_TRUE(temp.Exists("dir.tmp"));
}

TEST_F(ShellDelete, AMissingItemFailsTheWholeOperation) {
  temp.Write("exists.txt");
  BOOL aborted = TRUE;
  // The existing item comes first and must still be there afterwards, so the items have to be
  // checked before any of them is moved. The failure is not reported as an abort.
  EXPECT_NE(0, Delete({temp.WindowsFile("exists.txt"), temp.WindowsFile("missing.txt")}, kToTrash, &aborted));
  EXPECT_FALSE(aborted);
  EXPECT_TRUE(temp.Exists("exists.txt"));
  EXPECT_NE(0, Delete({temp.WindowsFile("no\\such\\folder")}, FOF_NOCONFIRMATION));
}

TEST_F(ShellDelete, OtherOperationsAreRefused) {
  temp.Write("a.txt");
  // With the zero that c_str() adds, this makes the two zeros that end a list.
  std::string from = temp.WindowsFile("a.txt") + '\0';
  std::string to = temp.WindowsFile("b.txt") + '\0';
  SHFILEOPSTRUCTA operation{};
  operation.wFunc = FO_COPY;
  operation.pFrom = from.c_str();
  operation.pTo = to.c_str();
  EXPECT_EQ(ERROR_NOT_SUPPORTED, SHFileOperationA(&operation));
  EXPECT_FALSE(temp.Exists("b.txt"));
}

TEST_F(ShellDelete, TheTrashOnAnotherFileSystemIsReachedByCopying) {
  struct stat tmp {
  }, shm{};
  // A rename cannot cross file systems, so the copying is only exercised if /dev/shm and the test
  // folder are on different devices.
  if (stat("/dev/shm", &shm) != 0 || stat(temp.HostPath().c_str(), &tmp) != 0 || shm.st_dev == tmp.st_dev) {
    GTEST_SKIP() << "no second file system at hand";
  }
  // The process id keeps test programs running at the same time apart.
  std::string trashHome = "/dev/shm/valmo-trash-" + std::to_string(getpid());
  ScopedEnv dataHome("XDG_DATA_HOME", trashHome.c_str());
  temp.Write("Folder/inner.txt", "moved");
  EXPECT_EQ(0, Delete({temp.WindowsFile("Folder")}, kToTrash));
  EXPECT_FALSE(temp.Exists("Folder"));
  struct stat copied {};
  EXPECT_EQ(0, stat((trashHome + "/Trash/files/Folder/inner.txt").c_str(), &copied));
  // This folder lies outside the fixture's temporary folders, so it is removed here.
  std::filesystem::remove_all(trashHome);
}

}  // namespace
