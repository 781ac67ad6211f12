// CValmoFile: path texts, listings, folder trees, deletion, module folders, temporary files and shape fonts,
// on real temporary folders.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Register.h"
#include "TempDir.h"
#include "ValmoFile.h"
#include "pfpath.h"

namespace {

// Plain strings let one EXPECT_EQ check number, order and spelling of the entries together.
std::vector<std::string> Items(const CStringArray& array) {
  std::vector<std::string> items;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) items.push_back((LPCSTR)array[i]);
  return items;
}

// Sets an environment variable for one test and puts the old value back.
class EnvVar {
 public:
  // The old value is copied into a string before setenv runs, because the pointer from getenv may
  // no longer be valid afterwards. The environment belongs to the whole process, so tests using
  // this must not run side by side in threads.
  EnvVar(const char* name, const std::string& value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  // A variable that was not set before is removed again; setting it to an empty text would not be
  // the same state.
  ~EnvVar() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::string old_;
  // Tells a variable that was unset from one that was set but empty, since old_ is empty in both
  // cases.
  bool had_ = false;
};

}  // namespace

// --- Path texts ---

struct SplitCase {
  const char* path;
  const char* name;
  // Includes the dot and starts at the last one: "archive.tar.gz" has ".gz".
  const char* ext;
  // Keeps its closing backslash, so folder and name joined give the path again.
  const char* folder;
};

// Two functions return the name and must agree. A path that ends in a separator is all folder: its
// name and extension are empty.
TEST(ValmoFilePathText, SplitsNameExtensionAndFolder) {
  const SplitCase cases[] = {
      {"Z:\\a\\b\\c.dwg", "c.dwg", ".dwg", "Z:\\a\\b\\"},
      {"Z:\\x\\archive.tar.gz", "archive.tar.gz", ".gz", "Z:\\x\\"},
      {"Z:\\图层\\图层管理.txt", "图层管理.txt", ".txt", "Z:\\图层\\"},
      {"Z:\\a\\noext", "noext", "", "Z:\\a\\"},
      {"Z:\\a\\b\\", "", "", "Z:\\a\\b\\"},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_STREQ(c.name, CValmoFile::GetNameFromFileName(c.path));
    EXPECT_STREQ(c.name, CValmoFile::GetFileName(c.path));
    EXPECT_STREQ(c.ext, CValmoFile::GetFileExt(c.path));
    EXPECT_STREQ(c.folder, CValmoFile::GetPathFromFileName(c.path));
  }
}

TEST(ValmoFilePathText, UpLevelDirectory) {
  // A closing separator does not count as a level: with or without it, "Z:\a\b" leads to "Z:\a\".
  // A drive root and a text without separators have nothing above them and give an empty text.
  const std::pair<const char*, const char*> cases[] = {
      {"Z:\\a\\b\\", "Z:\\a\\"}, {"Z:\\a\\b", "Z:\\a\\"}, {"Z:\\a", "Z:\\"}, {"Z:\\", ""}, {"\\a", "\\"}, {"abc", ""},
      {"Z:\\a\\乗b", "Z:\\a\\"},  // the trail byte of "乗" is the byte of "\"
  };
  for (const auto& c : cases) EXPECT_STREQ(c.second, CValmoFile::GetUpLevelDirectory(CString(c.first))) << c.first;
}

// The path is changed in place. Blanks at both ends go, and several closing separators shrink to
// one. An empty text stays empty, since a lone separator would name a root. In the last case the
// final byte equals a backslash but is half a character, so a separator must still be added.
TEST(ValmoFilePathText, AddDirSepLeavesExactlyOneSeparator) {
  const std::pair<const char*, const char*> cases[] = {
      {"  Z:\\a\\b\\\\\\  ", "Z:\\a\\b\\"},
      {"Z:\\a", "Z:\\a\\"},
      {"", ""},
      {"Z:\\乗", "Z:\\乗\\"},
  };
  for (const auto& c : cases) {
    CString path = c.first;
    CValmoFile::AddDirSep(path);
    EXPECT_STREQ(c.second, path) << "[" << c.first << "]";
  }
}

// Only the text is judged, so the folder need not exist. Forward slashes, "." and ".." parts and a
// closing blank are refused, because the text must already be in the form Windows would resolve it
// to.
TEST(ValmoFilePathText, IsPathAcceptsOnlyFullCanonicalPaths) {
  const std::pair<const char*, int> cases[] = {
      {"Z:\\no\\such\\folder", 1}, {"z:\\tmp", 1},        {"a\\b", 0},        {"Z:/tmp/x", 0},
      {"Z:\\tmp\\.\\x", 0},        {"Z:\\tmp\\..\\x", 0}, {"Z:\\tmp\\x ", 0}, {"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, CValmoFile::IsPath(c.first)) << "[" << c.first << "]";
}

// Accepts a bare name or a full path with a name at its end. The check has to go by characters:
// searched byte by byte, the two names with special trail bytes would seem to contain a backslash
// or "|".
TEST(ValmoFilePathText, IsFileName) {
  const std::pair<const char*, int> cases[] = {
      {"a.txt", 1},
      {"图层管理.txt", 1},
      {"Z:\\tmp\\a.txt", 1},
      {"Z:\\乗\\a.txt", 1},  // trail byte 0x5C
      {"亅.txt", 1},         // trail byte 0x7C
      {"", 0},
      {"a*b.txt", 0},
      {"a?.txt", 0},
      {"a|b", 0},
      {"a<b>", 0},
      {"a\"b", 0},
      {"ab:c", 0},              // ":" only after a drive letter
      {"Z:\\tmp\\\\a.txt", 0},  // doubled separator
      {"Z:\\tmp\\", 0},         // no name
      {"tmp\\a.txt", 0},        // a folder, but not a full path
  };
  for (const auto& c : cases) EXPECT_EQ(c.second, CValmoFile::IsFileName(c.first)) << "[" << c.first << "]";
}

// --- Listings ---

class ValmoFileTree : public ::testing::Test {
 protected:
  // The names are chosen as traps: mixed case in the extensions, "c.dwgx", which merely begins
  // like "dwg", and a folder "sub.dwg" that matches the pattern without being a file.
  void SetUp() override {
    dir.Write("a.dwg");
    dir.Write("B.DWG");
    dir.Write("c.dwgx");
    dir.Write("d.txt");
    dir.Write("sub/e.dwg");
    dir.Write("sub/deeper/f.Dwg");
    dir.MakeFolder("sub.dwg");
    dir.Write("z/g.dwg");
  }
  std::string W(const std::string& relative) const { return dir.WindowsFile(relative); }

  TempDir dir;
};

TEST_F(ValmoFileTree, AllFilesInPathWalksLevelByLevelAndAppends) {
  CStringArray files;
  files.Add("kept");
  // The result is the length of the whole array and not the number found: one entry that was there
  // before plus five new files.
  EXPECT_EQ(6, CValmoFile::GetAllFilesInPath(files, dir.WindowsPath().c_str(), "dwg", 1));
  // "z\g.dwg" comes before "sub\deeper\f.Dwg": all folders of one level are listed before the next
  // level. The folder "sub.dwg" is left out when recursing.
  std::vector<std::string> expected = {"kept",          W("a.dwg"),    W("B.DWG"),
                                       W("sub\\e.dwg"), W("z\\g.dwg"), W("sub\\deeper\\f.Dwg")};
  EXPECT_EQ(expected, Items(files));
}

TEST_F(ValmoFileTree, AllFilesInPathWithoutRecursionListsFoldersLikeFiles) {
  CStringArray files;
  // The folder is given with a closing backslash here and without one below; neither form may put
  // a doubled separator into the results.
  CValmoFile::GetAllFilesInPath(files, (dir.WindowsPath() + "\\").c_str(), "dwg", 0);
  EXPECT_EQ((std::vector<std::string>{W("a.dwg"), W("B.DWG"), W("sub.dwg")}), Items(files));

  files.RemoveAll();
  CValmoFile::GetAllFilesInPath(files, dir.WindowsPath().c_str(), "*.*", 0);
  EXPECT_EQ((std::vector<std::string>{W("a.dwg"), W("B.DWG"), W("c.dwgx"), W("d.txt"), W("sub"), W("sub.dwg"), W("z")}),
            Items(files));
}

TEST_F(ValmoFileTree, AllFilesInPathIgnoresRelativeFolders) {
  CStringArray files;
  files.Add("kept");
  // Returns 1 because of the entry already there; the relative folder adds nothing.
  EXPECT_EQ(1, CValmoFile::GetAllFilesInPath(files, "tmp", "*.*", 1));
}

TEST_F(ValmoFileTree, FindFileAndFinePathEmptyTheirArrayFirst) {
  CStringArray names;
  names.Add("old");
  // This call takes a whole pattern, "*.dwg", where GetAllFilesInPath is given the bare extension.
  // It returns names without their folder.
  EXPECT_EQ(2, CValmoFile::FindFile(names, dir.WindowsPath().c_str(), "*.dwg"));
  EXPECT_EQ((std::vector<std::string>{"a.dwg", "B.DWG"}), Items(names));  // not the folder sub.dwg

  names.Add("old");
  // The count of 3 shows that the earlier entries were dropped. Titles lose what follows the dot,
  // so two different folders can yield the same entry.
  EXPECT_EQ(3, CValmoFile::FinePath(names, dir.WindowsPath().c_str()));
  EXPECT_EQ((std::vector<std::string>{"sub", "sub", "z"}), Items(names));  // titles: "sub.dwg" gives "sub"
}

// The GBK trail byte of "乗" is the byte of "\": the folder still needs its separator before the file names.
TEST(ValmoFileListing, FolderNameEndingInATrailByteOfTheSeparator) {
  TempDir dir;
  // The file is created under its UTF-8 host name, while the plain literal below holds the bytes
  // the program works with. Only the latter ends in the byte of a backslash.
  dir.Write(u8"乗/h.dwg");
  std::string folder = dir.WindowsFile("乗");
  CStringArray files;
  EXPECT_EQ(1, CValmoFile::GetAllFilesInPath(files, folder.c_str(), "dwg", 0));
  EXPECT_EQ(std::vector<std::string>{folder + "\\h.dwg"}, Items(files));
  CStringArray names;
  EXPECT_EQ(1, CValmoFile::FindFile(names, folder.c_str(), "*.dwg"));
}

// --- Folder trees ---

TEST(ValmoFileFolders, CreateDirMakesEveryMissingFolder) {
  TempDir dir;
  // Blanks around the path must be trimmed, or they would become part of a folder name.
  EXPECT_EQ(1, CValmoFile::CreateDir(("  " + dir.WindowsFile("one\\two\\three") + " ").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.HostFile("one/two/three")));
  EXPECT_EQ(1, CValmoFile::CreateDir(dir.WindowsFile("one\\two\\3\\").c_str()));  // the first two exist
  EXPECT_TRUE(std::filesystem::is_directory(dir.HostFile("one/two/3")));
  EXPECT_EQ(1, CValmoFile::CreateDir(dir.WindowsFile("图层\\乗").c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(dir.HostFile(u8"图层/乗")));
}

TEST(ValmoFileFolders, CreateDirFailsWithoutCreating) {
  TempDir dir;
  dir.Write("file");
  EXPECT_EQ(0, CValmoFile::CreateDir(dir.WindowsFile("file\\sub").c_str()));  // a part is a file
  EXPECT_FALSE(dir.Exists("file/sub"));
  // A relative path is refused as a whole, and the next check makes sure that nothing appeared
  // under the current directory.
  EXPECT_EQ(0, CValmoFile::CreateDir("valmo-relative\\sub"));
  EXPECT_FALSE(std::filesystem::exists("valmo-relative"));
}

TEST(ValmoFileFolders, SetFileReadOnlySetsAndClearsTheAttribute) {
  TempDir dir;
  dir.Write("f.txt", "x");
  std::string path = dir.WindowsFile("f.txt");
  ASSERT_EQ(1, CValmoFile::SetFileReadOnly(path.c_str(), 1));
  EXPECT_NE(0u, ::GetFileAttributes(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  ASSERT_EQ(1, CValmoFile::SetFileReadOnly(path.c_str(), 0));
  // A failed query returns a value with all bits set, so a 0 here also proves that the file was
  // found.
  EXPECT_EQ(0u, ::GetFileAttributes(path.c_str()) & FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(0, CValmoFile::SetFileReadOnly(dir.WindowsFile("missing").c_str(), 1));
}

TEST(ValmoFileFolders, DeleteDirEmptiesTheFolderAndKeepsIt) {
  TempDir dir;
  dir.Write("doomed/a.txt");
  dir.Write("doomed/ro.txt");
  dir.Write("doomed/sub/deeper/b.txt");
  dir.MakeFolder("doomed/empty");
  // Windows refuses to delete a read-only file, so DeleteDir has to clear the attribute first.
  ASSERT_EQ(1, CValmoFile::SetFileReadOnly(dir.WindowsFile("doomed\\ro.txt").c_str(), 1));
  // With 0 as second argument the contents are removed directly and the folder itself remains;
  // with 1, as tested further down, the folder goes too.
  EXPECT_EQ(1, CValmoFile::DeleteDir(dir.WindowsFile("doomed").c_str(), 0));
  EXPECT_TRUE(std::filesystem::is_directory(dir.HostFile("doomed")));
  EXPECT_TRUE(std::filesystem::is_empty(dir.HostFile("doomed")));
}

// A file whose full path passes the Windows limit can be listed but not removed: the walk goes on and reports it.
TEST(ValmoFileFolders, DeleteDirReportsWhatItCouldNotRemove) {
  TempDir dir;
  // Each name is short enough by itself, but 200 and 80 characters in one path exceed the 260 that
  // Windows allows.
  std::string deep = "doomed/" + std::string(200, 'd');
  dir.Write(deep + "/" + std::string(80, 'f'));
  dir.Write(deep + "/short.txt");
  dir.Write("doomed/z.txt");
  // A 0 means that something was left behind, not that nothing was done: the two short files are
  // gone all the same.
  EXPECT_EQ(0, CValmoFile::DeleteDir(dir.WindowsFile("doomed").c_str(), 0));
  EXPECT_TRUE(dir.Exists(deep + "/" + std::string(80, 'f')));
  EXPECT_FALSE(dir.Exists(deep + "/short.txt"));
  EXPECT_FALSE(dir.Exists("doomed/z.txt"));
}

TEST(ValmoFileFolders, ShellDeletionMovesToTheTrash) {
  TempDir dir;
  // Moves the trash into the temporary folder, so that the test leaves the user's own trash alone
  // and can read what arrived there.
  EnvVar dataHome("XDG_DATA_HOME", dir.HostFile("data"));
  dir.Write("work/doomed/sub/a.txt", "kept in the trash");
  dir.Write("work/single.txt");

  EXPECT_EQ(1, CValmoFile::DeleteDir(dir.WindowsFile("work\\doomed").c_str(), 1));
  EXPECT_FALSE(dir.Exists("work/doomed"));
  // The subfolders and the contents of the file survive the move, so the deletion can be undone.
  EXPECT_EQ("kept in the trash", dir.Read("data/Trash/files/doomed/sub/a.txt"));

  EXPECT_EQ(1, CValmoFile::DeleteFileA(dir.WindowsFile("work\\single.txt").c_str()));
  EXPECT_FALSE(dir.Exists("work/single.txt"));
  EXPECT_TRUE(dir.Exists("data/Trash/files/single.txt"));

  EXPECT_EQ(0, CValmoFile::DeleteFileA(dir.WindowsFile("work\\missing.txt").c_str()));
}

// --- Module and installation folders ---

TEST(ValmoFileModule, FoldersOfTheModule) {
  HINSTANCE korvel = ::GetModuleHandle("Korvel.arx");
  // GetModuleHandle finds only modules that are already loaded. The test stops here on null,
  // because Windows takes a null module to mean the running program.
  ASSERT_NE(nullptr, korvel);
  std::filesystem::path program = std::filesystem::path(VALMO_PROGRAM_DIR).lexically_normal();
  // A path that ends in a slash has an empty last part, and parent_path would only take off the
  // slash. Removing it first makes the next parent_path go up one real level.
  if (!program.has_filename()) program = program.parent_path();
  std::string programFolder = PfWindowsPath(program.string()) + "\\";
  std::string parentFolder = PfWindowsPath(program.parent_path().string()) + "\\";

  EXPECT_STREQ((programFolder + "\\").c_str(), CValmoFile::GetDirectory(korvel));
  EXPECT_STREQ(parentFolder.c_str(), CValmoFile::GetUpLevelDirectory(korvel));
  EXPECT_STREQ(parentFolder.c_str(), CValmoFile::GetUpTwoLevelDirectory(korvel));
}

TEST(ValmoFileModule, SetupPathFromTheInstallersRecord) {
  TempDir dir;
  // Directs the registry to a file in the temporary folder, so the machine-wide key written below
  // stays private to this test. Declared after dir, the variable is put back before the folder
  // object is destroyed.
  EnvVar registry("PLATFORM_REGISTRY_FILE", dir.HostFile("registry"));
  const char* key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Valmo_is1";
  ASSERT_EQ(1, CRegister::SetRegister(HKEY_LOCAL_MACHINE, key, "Inno Setup: App Path", "Z:\\opt\\综合布线"));
  EXPECT_STREQ("Z:\\opt\\综合布线", CValmoFile::GetSetupPath("Valmo_is1"));
  EXPECT_STREQ("", CValmoFile::GetSetupPath("Other_is1"));

  // Overwrites the same value with a text that is too long. The result must be empty and not the
  // first part of it, which would name some other folder.
  ASSERT_EQ(1, CRegister::SetRegister(HKEY_LOCAL_MACHINE, key, "Inno Setup: App Path", std::string(300, 'p').c_str()));
  EXPECT_STREQ("", CValmoFile::GetSetupPath("Valmo_is1"));  // does not fit the installer's 255 bytes
}

TEST(ValmoFileTemp, CreateTempFileMakesANewEmptyFile) {
  TempDir dir;
  EnvVar tmp("TMPDIR", dir.HostPath());
  CString first = CValmoFile::CreateTempFile("vlm");
  // The second name differs because the first call has already created its file and so taken the
  // name.
  CString second = CValmoFile::CreateTempFile("vlm");
  ASSERT_FALSE(first.IsEmpty());
  EXPECT_NE(first, second);
  EXPECT_STREQ((dir.WindowsPath() + "\\").c_str(), CValmoFile::GetPathFromFileName(first));
  EXPECT_EQ(0, CValmoFile::GetFileName(first).Find("vlm"));
  std::string host;
  // The standard library needs the host's form of the path, so the Windows form is translated
  // before the file is examined.
  ASSERT_TRUE(PfHostPath(first, host));
  EXPECT_TRUE(std::filesystem::is_regular_file(host));
  EXPECT_EQ(0u, std::filesystem::file_size(host));
}

TEST(ValmoFileTemp, CreateTempFileFailsWithoutATemporaryFolder) {
  TempDir dir;
  EnvVar tmp("TMPDIR", dir.HostFile("missing"));
  // The missing folder is not created; failure shows only as an empty text, which callers must
  // check before they open the file.
  EXPECT_STREQ("", CValmoFile::CreateTempFile("vlm"));
}

// --- Shape fonts ---

TEST(ValmoFileFonts, SortsShapeFontsByTheirFirstLine) {
  TempDir dir;
  // The kind is read from the first line: "bigfont" goes to the big fonts, "shapes" and "unifont"
  // to the shape fonts.
  dir.Write("one/gbcbig.shx", "AutoCAD-86 bigfont 1.0\r\n\x1a\x01\x02");
  dir.Write("one/txt.shx", "AutoCAD-86 shapes 1.1\r\n\x1a");
  // Has a valid first line but the wrong extension, so it must not be listed.
  dir.Write("one/readme.txt", "AutoCAD-86 bigfont 1.0\r\n");
  dir.Write("two/uni.SHX", "AutoCAD-86 unifont 1.0\r\n\x1a");
  // The word "shapes" stands only in the second line, which must not count.
  dir.Write("two/junk.shx", "not a font\r\nshapes\r\n");
  CStringArray folders, bigFonts, shapeFonts;
  folders.Add(dir.WindowsFile("one").c_str());
  folders.Add((dir.WindowsFile("two") + "\\").c_str());
  // A folder that does not exist is passed over, and the call still returns 1.
  folders.Add(dir.WindowsFile("missing").c_str());
  bigFonts.Add("kept.shx");

  EXPECT_EQ(1, CValmoFile::GetFontName(folders, bigFonts, shapeFonts));
  // Fonts are added behind the existing entries, by name alone; the folder they came from is not
  // kept.
  EXPECT_EQ((std::vector<std::string>{"kept.shx", "gbcbig.shx"}), Items(bigFonts));
  EXPECT_EQ((std::vector<std::string>{"txt.shx", "uni.SHX"}), Items(shapeFonts));
}
