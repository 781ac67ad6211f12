// CFileFind on a real folder: the look-ahead of FindNextFile, the paths it builds and the attributes it reports.
#include <afx.h>
#include <gtest/gtest.h>
#include <pftext.h>

#include <string>
#include <vector>

#include "TempDir.h"

namespace {

// A copy of what the finder says about one entry. The finder's getters speak only of the current
// entry, so FindAll must take these values before its next FindNextFile.
struct Entry {
  std::string name;
  std::string path;
  bool directory;
  bool dots;
};

// The loop that MFC code writes: FindNextFile before each entry, and its FALSE means "this is the last one".
std::vector<Entry> FindAll(const std::string& pattern, int* moreAnswers = nullptr) {
  std::vector<Entry> found;
  CFileFind finder;
  BOOL more = finder.FindFile(pattern.c_str());
  int trues = 0;
  while (more) {
    // The answer concerns the entry after the one that this call makes current, so the entry is
    // recorded even on FALSE and only then does the loop end. A loop that stopped before recording
    // would lose the last entry. When FindFile finds nothing, the body never runs.
    more = finder.FindNextFile();
    if (more) ++trues;
    found.push_back({(LPCSTR)finder.GetFileName(), (LPCSTR)finder.GetFilePath(), finder.IsDirectory() != FALSE,
                     finder.IsDots() != FALSE});
  }
  if (moreAnswers) *moreAnswers = trues;
  return found;
}

std::vector<std::string> Names(const std::vector<Entry>& entries, bool withDots = false) {
  std::vector<std::string> names;
  for (const Entry& e : entries) {
    if (withDots || !e.dots) names.push_back(e.name);
  }
  return names;
}

class FileFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("b.txt", "bb");
    dir.Write("A.txt", "a");
    dir.Write("c.dat", "ccc");
    dir.Write(PfGbkToUtf8("图层.txt"), "layer");  // a GBK name in the program is UTF-8 on disk
    // A folder whose name looks like a text file, so that "*.txt" shows that patterns match
    // folders as well as files.
    dir.MakeFolder("sub.txt");
  }
  std::string Path(const std::string& relativeGbk) const { return dir.WindowsFile(relativeGbk); }

  TempDir dir;
};

TEST_F(FileFindTest, FindNextFileAnswersFalseForTheLastEntry) {
  int trues = -1;
  std::vector<Entry> entries = FindAll(Path("*.txt"), &trues);
  // Listed without regard to case, the folder matching too.
  EXPECT_EQ(Names(entries), (std::vector<std::string>{"A.txt", "b.txt", "sub.txt", "图层.txt"}));
  // Four entries match and the last arrives with FALSE, so TRUE is answered three times.
  EXPECT_EQ(trues, (int)entries.size() - 1);
  for (const Entry& e : entries) EXPECT_EQ(e.path, Path(e.name));
  // The indexes rely on the order checked above: 2 is the folder sub.txt and 0 is A.txt.
  EXPECT_TRUE(entries[2].directory);
  EXPECT_FALSE(entries[0].directory);
}

TEST_F(FileFindTest, TheLastEntryStaysCurrentAfterTheSearchEnds) {
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(Path("c.dat").c_str()));
  EXPECT_EQ(std::string(finder.GetFileName()), "");  // nothing is current before FindNextFile
  // The pattern has one match, so the very first call already answers FALSE, yet it makes c.dat
  // the current entry and the getters below can read it.
  EXPECT_FALSE(finder.FindNextFile());
  EXPECT_EQ(std::string(finder.GetFileName()), "c.dat");
  EXPECT_EQ(std::string(finder.GetFileTitle()), "c");
  EXPECT_EQ(finder.GetLength(), 3u);
  EXPECT_EQ(std::string(finder.GetRoot()), dir.WindowsPath());
  EXPECT_EQ(std::string(finder.GetFilePath()), Path("c.dat"));
  // The URL is just the prefix followed by the Windows path, with its backslashes left as they
  // are.
  EXPECT_EQ(std::string(finder.GetFileURL()), "file://" + Path("c.dat"));
  finder.Close();
  EXPECT_FALSE(finder.FindNextFile());
}

TEST_F(FileFindTest, AllEntriesWithDotsAndAttributes) {
  // The leading dot is all that makes this file hidden; no attribute is set for it.
  dir.Write(".hidden", "h");
  dir.Write("ro.txt", "r");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(Path("ro.txt").c_str(), status));
  status.m_attribute |= CFile::readOnly;
  CFile::SetStatus(Path("ro.txt").c_str(), status);

  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(Path("*.*").c_str()));
  int files = 0;
  for (BOOL more = TRUE; more;) {
    more = finder.FindNextFile();
    std::string name = (LPCSTR)finder.GetFileName();
    if (finder.IsDots()) {
      EXPECT_TRUE(name == "." || name == "..");
      continue;
    }
    EXPECT_EQ(finder.IsDirectory() != FALSE, name == "sub.txt") << name;
    EXPECT_EQ(finder.IsHidden() != FALSE, name == ".hidden") << name;
    EXPECT_EQ(finder.IsReadOnly() != FALSE, name == "ro.txt") << name;
    // MatchesMask is true when the entry has at least one of the bits: sub.txt has only the
    // directory bit and ro.txt only the read-only bit, and both match.
    EXPECT_EQ(finder.MatchesMask(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY) != FALSE,
              name == "sub.txt" || name == "ro.txt")
        << name;
    EXPECT_FALSE(finder.IsSystem()) << name;
    ++files;
  }
  // The five entries from SetUp plus .hidden and ro.txt; the dot entries skipped above are not
  // counted.
  EXPECT_EQ(files, 7);
}

TEST_F(FileFindTest, TimesAgreeWithTheFileStatus) {
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(Path("b.txt").c_str(), status));
  status.m_mtime = CTime(2020, 6, 7, 8, 9, 10);
  CFile::SetStatus(Path("b.txt").c_str(), status);

  CFileFind finder;
  ASSERT_TRUE(finder.FindFile(Path("B.TXT").c_str()));
  // The result is not checked because it is FALSE for a single match; the call is still needed to
  // make b.txt current before its times are read.
  finder.FindNextFile();
  CTime written;
  ASSERT_TRUE(finder.GetLastWriteTime(written));
  EXPECT_EQ(written, status.m_mtime);
  FILETIME raw;
  ASSERT_TRUE(finder.GetLastWriteTime(&raw));
  EXPECT_EQ(CTime(raw), written);
  CTime created;
  EXPECT_TRUE(finder.GetCreationTime(created));
}

TEST_F(FileFindTest, FailuresLeaveTheReasonInGetLastError) {
  CFileFind finder;
  EXPECT_FALSE(finder.FindFile(Path("*.none").c_str()));
  // The error is read straight after the failed call, since a later system call may replace it. A
  // pattern without matches and a missing folder give different codes.
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(finder.FindFile(Path("missing\\*.*").c_str()));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_PATH_NOT_FOUND);
  EXPECT_FALSE(finder.FindNextFile());
}

TEST_F(FileFindTest, ARelativePatternGetsAnAbsoluteRoot) {
  char previous[MAX_PATH];
  ASSERT_GT(GetCurrentDirectory(MAX_PATH, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectory(dir.WindowsPath().c_str()));
  std::vector<Entry> entries = FindAll("*.dat");
  CFileFind finder;
  BOOL found = finder.FindFile();  // "*.*" in the current folder
  // The folder is restored before the ASSERT, which may leave the test. GetRoot is read only after
  // this, so it shows that the finder fixed its absolute root in FindFile and does not look up the
  // current folder later.
  SetCurrentDirectory(previous);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, Path("c.dat"));
  EXPECT_TRUE(found);
  EXPECT_EQ(std::string(finder.GetRoot()), dir.WindowsPath());
}

}  // namespace
