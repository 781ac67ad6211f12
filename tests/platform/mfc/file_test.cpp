// CFile, CStdioFile and CFileException on real files: open modes, full-path names, status round trips, the text
// mode's CR LF handling, and the causes and messages of real failures.
#include <afx.h>
#include <gtest/gtest.h>
#include <pfautomation.h>
#include <pftext.h>

#include <string>
#include <vector>

#include "TempDir.h"

namespace {

// gtest builds a new fixture object for each test, so no test sees the files of another. Tests put
// files in place and inspect them through dir with names relative to its folder, while the MFC
// calls under test get the Windows form of the same name from Path; the two routes check each
// other.
class FileTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& relativeGbk) const { return dir.WindowsFile(relativeGbk); }

  TempDir dir;
};

// --- CFile ---

TEST_F(FileTest, WritesReadsSeeksAndTruncates) {
  std::string path = Path("data.bin");
  {
    // The block ends the file's life here: its destructor closes the handle before dir.Read looks
    // at the bytes on disk.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetPosition(), 10u);
  }
  EXPECT_EQ(dir.Read("data.bin"), "0123456789");

  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeReadWrite));
  EXPECT_EQ(file.GetLength(), 10u);
  char buffer[8] = {};
  // The offset counts from the end, so 10 - 3 = 7 is the new position and three bytes are left for
  // the eight-byte buffer.
  EXPECT_EQ(file.Seek(-3, CFile::end), 7u);
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 3u);  // a short read at the end
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
  file.SeekToBegin();
  // The two bytes overwrite the start, giving "ab23456789" with the position at 2. SetLength(4)
  // then cuts the file to "ab23" and also moves the position to the new end, which is why 4 is
  // expected next rather than 2.
  file.Write("ab", 2);
  file.SetLength(4);
  EXPECT_EQ(file.GetPosition(), 4u);
  EXPECT_EQ(file.SeekToEnd(), 4u);
  file.Close();
  EXPECT_EQ(file.m_hFile, CFile::hFileNull);
  EXPECT_EQ(dir.Read("data.bin"), "ab23");
}

TEST_F(FileTest, CreateTruncatesUnlessNoTruncate) {
  dir.Write("keep.txt", "old");
  std::string path = Path("keep.txt");
  {
    // With modeNoTruncate, modeCreate opens an existing file as it is. The position still starts
    // at 0, so a write here would replace "old" from its first byte and not append to it.
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(file.GetLength(), 3u);
    EXPECT_EQ(file.GetPosition(), 0u);
  }
  EXPECT_EQ(dir.Read("keep.txt"), "old");
  { CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite); }
  // Opening with modeCreate alone has emptied the file, though nothing was written through it.
  EXPECT_EQ(dir.Read("keep.txt"), "");
}

TEST_F(FileTest, NamesAreTheFullPathWithTheNameAsStored) {
  dir.Write("Report.Final.TXT", "x");
  CFile file;
  // The file is opened by a name in the wrong case, and the names below must come back in the case
  // stored on disk. The title loses only the last extension, so "Report.Final.TXT" gives
  // "Report.Final".
  ASSERT_TRUE(file.Open(Path("report.final.txt").c_str(), CFile::modeRead));
  EXPECT_EQ(std::string(file.GetFilePath()), Path("Report.Final.TXT"));
  EXPECT_EQ(std::string(file.GetFileName()), "Report.Final.TXT");
  EXPECT_EQ(std::string(file.GetFileTitle()), "Report.Final");

  // A relative name is taken from the current folder.
  char previous[MAX_PATH];
  ASSERT_GT(GetCurrentDirectory(MAX_PATH, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectory(dir.WindowsPath().c_str()));
  CFile relative;
  BOOL opened = relative.Open("report.final.txt", CFile::modeRead);
  // The current folder belongs to the whole process and a failed ASSERT leaves the test at once,
  // so the old folder is put back before the result of Open is checked.
  SetCurrentDirectory(previous);
  ASSERT_TRUE(opened);
  EXPECT_EQ(std::string(relative.GetFilePath()), Path("Report.Final.TXT"));
}

// --- CFileException from real failures ---

struct FailureCase {
  // Printed with each failed check, since the cases share one loop.
  const char* name;
  const char* fileName;  // inside the test folder
  UINT openFlags;
  int cause;
  LONG osError;
};

TEST_F(FileTest, FailedOpensReportMfcCauses) {
  dir.Write("locked.txt", "x");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(Path("locked.txt").c_str(), status));
  // The attribute is added to what GetStatus filled in, so SetStatus gets the file's own values
  // for the other fields.
  status.m_attribute |= CFile::readOnly;
  CFile::SetStatus(Path("locked.txt").c_str(), status);
  dir.MakeFolder("folder");

  // The first two cases differ in where the path breaks: an absent file in an existing folder, and
  // an absent folder. The second fails even with modeCreate, because creating a file does not
  // create the folders above it.
  const FailureCase cases[] = {
      {"missing file", "missing.txt", CFile::modeRead, CFileException::fileNotFound, ERROR_FILE_NOT_FOUND},
      {"missing folder", "nowhere\\a.txt", CFile::modeCreate | CFile::modeWrite, CFileException::badPath,
       ERROR_PATH_NOT_FOUND},
      {"read-only file for writing", "locked.txt", CFile::modeWrite, CFileException::accessDenied, ERROR_ACCESS_DENIED},
      {"a folder", "folder", CFile::modeRead, CFileException::accessDenied, ERROR_ACCESS_DENIED},
  };
  for (const FailureCase& c : cases) {
    std::string path = Path(c.fileName);
    CFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(path.c_str(), c.openFlags, &error)) << c.name;
    EXPECT_EQ(error.m_cause, c.cause) << c.name;
    EXPECT_EQ(error.m_lOsError, c.osError) << c.name;
    EXPECT_EQ(std::string(error.m_strFileName), path) << c.name;
    // A failed Open must leave no handle behind, or the destructor would try to close a file that
    // was never opened.
    EXPECT_EQ(file.m_hFile, CFile::hFileNull) << c.name;
  }

  CFileException tooLong;
  // The 300 letters alone exceed MAX_PATH, which is 260, whatever the length of the test folder's
  // path. The -1 expected below means that the exception carries no system error code.
  std::string longName = Path(std::string(300, 'a'));
  EXPECT_FALSE(CFile().Open(longName.c_str(), CFile::modeRead, &tooLong));
  EXPECT_EQ(tooLong.m_cause, CFileException::badPath);
  EXPECT_EQ(tooLong.m_lOsError, -1);
}

// The cause of the CFileException that action throws, caught through CException as MFC code often does and
// deleted; -1 when nothing is thrown.
template <class ACTION>
int CauseThrown(ACTION action, std::string* fileName = nullptr) {
  try {
    action();
  } catch (CException* e) {
    // The negative results stand apart from MFC's causes, which start at 0: -2 is an exception of
    // some other class and -1 is no exception. The next line relies on this, casting to
    // CFileException only when the cause is 0 or more.
    int cause = e->IsKindOf(RUNTIME_CLASS(CFileException)) ? static_cast<CFileException*>(e)->m_cause : -2;
    if (fileName && cause >= 0) *fileName = (LPCSTR) static_cast<CFileException*>(e)->m_strFileName;
    // An MFC exception caught by pointer is freed by its Delete, so the cause and the file name
    // are copied out before this call.
    e->Delete();
    return cause;
  }
  return -1;
}

TEST_F(FileTest, ConstructorAndStaticsThrowTheException) {
  std::string missing = Path("missing.txt"), a = Path("a.txt"), b = Path("b.txt"), c = Path("c.txt");
  std::string named;
  EXPECT_EQ(CauseThrown([&] { CFile file(missing.c_str(), CFile::modeRead); }, &named), CFileException::fileNotFound);
  EXPECT_EQ(named, missing);
  EXPECT_EQ(CauseThrown([&] { CStdioFile file(missing.c_str(), CFile::modeRead); }), CFileException::fileNotFound);
  EXPECT_EQ(CauseThrown([&] { CFile::Remove(missing.c_str()); }), CFileException::fileNotFound);
  dir.Write("a.txt");
  dir.Write("b.txt");
  // Renaming onto an existing file: ERROR_ALREADY_EXISTS, reported with the old name.
  EXPECT_EQ(CauseThrown([&] { CFile::Rename(a.c_str(), b.c_str()); }, &named), CFileException::accessDenied);
  EXPECT_EQ(named, a);
  // This rename makes c.txt and the Remove after it deletes it again, so both names are gone in
  // the last two checks. Either call throwing would show as a cause other than -1.
  EXPECT_EQ(CauseThrown([&] { CFile::Rename(a.c_str(), c.c_str()); }), -1);
  EXPECT_EQ(CauseThrown([&] { CFile::Remove(c.c_str()); }), -1);
  EXPECT_FALSE(dir.Exists("a.txt"));
  EXPECT_FALSE(dir.Exists("c.txt"));
}

TEST(FileException, OsErrorsMapToMfcCauses) {
  // Several system errors share one MFC cause, so the mapping cannot be reversed:
  // ERROR_HANDLE_DISK_FULL and ERROR_DISK_FULL both give diskFull. A code without a cause of its
  // own, such as -1, falls to genericException.
  const struct {
    LONG osError;
    int cause;
  } cases[] = {
      {NO_ERROR, CFileException::none},
      {ERROR_FILE_NOT_FOUND, CFileException::fileNotFound},
      {ERROR_PATH_NOT_FOUND, CFileException::badPath},
      {ERROR_TOO_MANY_OPEN_FILES, CFileException::tooManyOpenFiles},
      {ERROR_ACCESS_DENIED, CFileException::accessDenied},
      {ERROR_INVALID_HANDLE, CFileException::invalidFile},
      {ERROR_CURRENT_DIRECTORY, CFileException::removeCurrentDir},
      {ERROR_NO_MORE_FILES, CFileException::fileNotFound},
      {ERROR_SHARING_VIOLATION, CFileException::sharingViolation},
      {ERROR_LOCK_VIOLATION, CFileException::lockViolation},
      {ERROR_HANDLE_EOF, CFileException::endOfFile},
      {ERROR_HANDLE_DISK_FULL, CFileException::diskFull},
      {ERROR_DISK_FULL, CFileException::diskFull},
      {ERROR_FILE_EXISTS, CFileException::accessDenied},
      {ERROR_ALREADY_EXISTS, CFileException::accessDenied},
      {ERROR_INVALID_NAME, CFileException::badPath},
      {ERROR_NEGATIVE_SEEK, CFileException::badSeek},
      {ERROR_DIR_NOT_EMPTY, CFileException::removeCurrentDir},
      {ERROR_FILENAME_EXCED_RANGE, CFileException::badPath},
      {ERROR_NOT_SUPPORTED, CFileException::genericException},
      {-1, CFileException::genericException},
  };
  for (const auto& c : cases) EXPECT_EQ(CFileException::OsErrorToException(c.osError), c.cause) << c.osError;
  // ThrowOsError throws only for a real error, so code may pass it a result without testing for
  // NO_ERROR first.
  EXPECT_NO_THROW(CFileException::ThrowOsError(NO_ERROR, "x"));
}

TEST(FileException, MessagesNameTheFile) {
  const struct {
    int cause;
    const char* fileName;
    std::string expected;
  } cases[] = {
      {CFileException::fileNotFound, "Z:\\a\\图层.txt", "未找到 Z:\\a\\图层.txt。"},
      {CFileException::accessDenied, "b.txt", "拒绝访问 b.txt。"},
      {CFileException::sharingViolation, "c.txt", "访问 c.txt 时发生共享冲突。"},
      {CFileException::badPath, "d", "d 的路径无效。"},
      {CFileException::fileNotFound, NULL, "未找到 未命名文件。"},
  };
  for (const auto& c : cases) {
    // The exception is built by hand with -1 as its system error, so the text can depend only on
    // the cause and the name. A NULL name is replaced by a fixed wording instead of leaving a gap
    // in the sentence.
    CFileException error(c.cause, -1, c.fileName);
    char text[256];
    UINT help = 0;
    EXPECT_TRUE(error.GetErrorMessage(text, sizeof text, &help));
    EXPECT_EQ(std::string(text), c.expected);
    // The help number is a fixed base plus the cause: fileNotFound is 2 and gives 0xF122,
    // accessDenied is 5 and gives 0xF125.
    EXPECT_EQ(help, 0xF120u + (UINT)c.cause);
  }
  CFileException error(CFileException::accessDenied, 5, "long-name.txt");
  char small[5];
  error.GetErrorMessage(small, sizeof small);
  EXPECT_EQ(std::string(small), std::string("拒绝"));  // four bytes and the terminator
}

TEST_F(FileTest, ReportErrorShowsTheMessageToTheUser) {
  // The recorded requests are cleared first, so that the single one expected below can only come
  // from ReportError, and again at the end so that none is left for a later test.
  PfAutomationReset();
  std::string missing = Path("gone.txt");
  CFileException error;
  ASSERT_FALSE(CFile().Open(missing.c_str(), CFile::modeRead, &error));
  error.ReportError();
  std::vector<PfRequest> asked = PfAutomationRequests();
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].kind, PF_ASK_MESSAGEBOX);
  EXPECT_EQ(asked[0].text, "未找到 " + missing + "。");
  PfAutomationReset();
}

// --- Status ---

TEST_F(FileTest, StatusReadOnlyAndTimesRoundTrip) {
  dir.Write("s.txt", "12345");
  std::string path = Path("s.txt");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  EXPECT_EQ(status.m_size, 5u);
  EXPECT_EQ(std::string(status.m_szFullName), path);
  EXPECT_EQ(status.m_attribute & CFile::readOnly, 0);

  CTime written(2021, 3, 4, 5, 6, 8);
  status.m_mtime = written;
  // The time and the read-only bit go in with one SetStatus call, and both must be there when the
  // status is read back. A SetStatus that set the bit first could no longer write the time.
  status.m_attribute |= CFile::readOnly;
  CFile::SetStatus(path.c_str(), status);
  CFileStatus after;
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), after));
  EXPECT_TRUE(after.m_attribute & CFile::readOnly);
  EXPECT_EQ(after.m_mtime, written);
  CFileException error;
  // The attribute is also checked by its effect: opening the file for writing must now be refused.
  EXPECT_FALSE(CFile().Open(path.c_str(), CFile::modeWrite, &error));
  EXPECT_EQ(error.m_cause, CFileException::accessDenied);

  // Back to writable, with a new time: the attribute goes first so that the time can be written.
  CTime later(2022, 1, 2, 3, 4, 6);
  after.m_attribute &= ~CFile::readOnly;
  after.m_mtime = later;
  CFile::SetStatus(path.c_str(), after);
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  EXPECT_FALSE(status.m_attribute & CFile::readOnly);
  EXPECT_EQ(status.m_mtime, later);
  EXPECT_TRUE(CFile().Open(path.c_str(), CFile::modeWrite));
}

TEST_F(FileTest, StatusOfFoldersMissingFilesAndOpenFiles) {
  dir.MakeFolder("sub");
  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(Path("sub").c_str(), status));
  EXPECT_TRUE(status.m_attribute & CFile::directory);
  // The two static calls report a missing file differently: GetStatus returns FALSE, while
  // SetStatus throws. A caller of both needs a test for one and a catch for the other.
  EXPECT_FALSE(CFile::GetStatus(Path("none.txt").c_str(), status));
  EXPECT_EQ(CauseThrown([&] { CFile::SetStatus(Path("none.txt").c_str(), status); }), CFileException::fileNotFound);

  dir.Write("open.txt", "abc");
  CFile file(Path("open.txt").c_str(), CFile::modeReadWrite);
  // Open leaves the position at 0, so without this seek "de" would overwrite "ab" and the size
  // would stay 3.
  file.SeekToEnd();
  file.Write("de", 2);
  // The member GetStatus is asked while the file is still open, and its size already counts the
  // two bytes just written: 3 + 2 = 5.
  ASSERT_TRUE(file.GetStatus(status));
  EXPECT_EQ(status.m_size, 5u);
  EXPECT_EQ(std::string(status.m_szFullName), Path("open.txt"));
  EXPECT_NE(status.m_mtime.GetTime(), 0);
}

// --- CStdioFile ---

std::vector<std::string> ReadLines(const std::string& path, UINT flags) {
  // The loop below uses the CString form of ReadString, which drops the newline and returns FALSE
  // only when there was nothing left to read. An empty line therefore still counts as a line, and
  // so does a last line without a newline.
  CStdioFile file(path.c_str(), CFile::modeRead | CFile::shareDenyNone | flags);
  std::vector<std::string> lines;
  CString line;
  while (file.ReadString(line)) lines.push_back((LPCSTR)line);
  EXPECT_FALSE(file.ReadString(line));  // stays at the end
  return lines;
}

struct LinesCase {
  const char* name;
  // The exact bytes put on disk, before the text mode changes anything.
  std::string content;
  UINT flags;
  std::vector<std::string> lines;
};

TEST_F(FileTest, ReadStringSplitsLinesAsTheTextModeGivesThem) {
  std::string longLine(4095, 'x');  // its CR ends the first read chunk, its LF begins the next
  // Text mode removes a CR only directly before an LF and stops at 0x1A. Binary mode still splits
  // at LF but keeps both, so "a\r\n" gives "a\r". The literals are broken after \x1A because a
  // following b is a hex digit and would be read as part of the escape.
  const LinesCase cases[] = {
      {"CR LF and LF lines, last without newline", "a\r\nb\n\r\nlast", CFile::typeText, {"a", "b", "", "last"}},
      {"a lone CR stays", "x\ry\r\n", CFile::typeText, {"x\ry"}},
      {"empty file", "", CFile::typeText, {}},
      {"only a newline", "\r\n", CFile::typeText, {""}},
      {"Ctrl-Z ends the text",
       "a\r\n\x1A"
       "b\r\n",
       CFile::typeText,
       {"a"}},
      {"binary keeps CR and Ctrl-Z",
       "a\r\n\x1A"
       "b",
       CFile::typeBinary,
       {"a\r",
        "\x1A"
        "b"}},
      {"text is the default", "a\r\nb", 0, {"a", "b"}},
      {"GBK text", "图层\r\n名称", CFile::typeText, {"图层", "名称"}},
      {"CR LF across the read buffer", longLine + "\r\ny", CFile::typeText, {longLine, "y"}},
  };
  for (const LinesCase& c : cases) {
    dir.Write("lines.txt", c.content);
    EXPECT_EQ(ReadLines(Path("lines.txt"), c.flags), c.lines) << c.name;
    // Read gives the same bytes as reading line by line with the newlines kept, in chunks of any size.
    std::string byLines;
    {
      // The char form of ReadString keeps the newline, so the joined pieces are the whole stream
      // as the mode presents it. The buffer is larger than the longest line, which has 4095
      // letters and its newline.
      CStdioFile file(Path("lines.txt").c_str(), CFile::modeRead | c.flags);
      char line[8192];
      while (file.ReadString(line, sizeof line)) byLines += line;
    }
    // One byte at a time asks for a CR and its LF separately, 7 cuts lines in the middle, and 5000
    // reaches past the 4096 bytes of the first read chunk. Only the n bytes returned are appended,
    // and 0 means the end.
    for (UINT chunk : {1u, 7u, 5000u}) {
      CStdioFile file(Path("lines.txt").c_str(), CFile::modeRead | c.flags);
      std::string read(chunk, '\0'), all;
      for (UINT n; (n = file.Read(&read[0], chunk)) > 0;) all.append(read, 0, n);
      EXPECT_EQ(byLines, all) << c.name << ", chunks of " << chunk;
    }
  }
}

TEST_F(FileTest, ReadStringIntoABufferKeepsTheNewline) {
  dir.Write("buf.txt", "abcdef\r\ng");
  CStdioFile file(Path("buf.txt").c_str(), CFile::modeRead | CFile::typeText);
  // Room for three characters and the terminator. "abcdef\r\n" reaches the program as seven
  // characters, so it arrives as "abc", "def" and "\n"; a piece without a newline at its end is
  // therefore not always the end of a line.
  char buffer[4];
  std::vector<std::string> pieces;
  while (file.ReadString(buffer, sizeof buffer)) pieces.push_back(buffer);
  EXPECT_EQ(pieces, (std::vector<std::string>{"abc", "def", "\n", "g"}));
}

TEST_F(FileTest, WriteStringWritesCrLfInTextModeOnly) {
  {
    // Both files are closed by the end of the block, which writes out whatever they still buffer
    // before dir.Read looks at the disk.
    CStdioFile text(Path("t.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    text.WriteString("一\n二\r\n");
    CStdioFile binary(Path("b.txt").c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    binary.WriteString("一\n二");
  }
  // Each LF gains a CR without a look at what stands before it, so the "\r\n" in the text becomes
  // "\r\r\n". Callers writing in text mode should pass "\n" alone.
  EXPECT_EQ(PfGbkToUtf8(dir.Read("t.txt")), PfGbkToUtf8("一\r\n二\r\r\n"));
  EXPECT_EQ(PfGbkToUtf8(dir.Read("b.txt")), PfGbkToUtf8("一\n二"));
}

TEST_F(FileTest, PositionsCountTheBytesOnDisk) {
  dir.Write("pos.txt", "ab\r\ncd\r\nef");
  CStdioFile file(Path("pos.txt").c_str(), CFile::modeReadWrite | CFile::typeText);
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  EXPECT_EQ(file.GetPosition(), 4u);  // past the CR LF, though the buffer read further
  // A write goes where reading stopped.
  file.WriteString("XY\n");
  file.SeekToBegin();
  std::vector<std::string> lines;
  while (file.ReadString(line)) lines.push_back((LPCSTR)line);
  EXPECT_EQ(lines, (std::vector<std::string>{"ab", "XY", "ef"}));
  EXPECT_EQ(file.GetLength(), 10u);
  file.Close();
  EXPECT_EQ(dir.Read("pos.txt"), "ab\r\nXY\r\nef");
}

}  // namespace
