// Tests of CValmoIniFile: typed keys, deletion, section and key listings on real ini files, and window positions
// saved and restored with real headless windows.
#include <gtest/gtest.h>

#include <afxwin.h>

#include <string>
#include <vector>

#include "TempDir.h"
#include "ValmoIniFile.h"

namespace {

using Texts = std::vector<std::string>;

// Copying into std::string lets EXPECT_EQ compare a whole listing at once, order and duplicates
// included, and print both sides when they differ.
Texts ToTexts(const CStringArray& array) {
  Texts texts;
  for (INT_PTR i = 0; i < array.GetSize(); ++i) texts.emplace_back((LPCSTR)array[i]);
  return texts;
}

// googletest builds a new fixture object for each test. IniPath, WriteIni and ReadIni all go to
// the same file name in temp_, so a test sees exactly the text CValmoIniFile left there.
class IniFileTest : public ::testing::Test {
 protected:
  CString IniPath() const { return temp_.WindowsFile("sysconfig.ini").c_str(); }
  void WriteIni(const std::string& content) const { temp_.Write("sysconfig.ini", content); }
  std::string ReadIni() const { return temp_.Read("sysconfig.ini"); }

  TempDir temp_;
};

}  // namespace

// --- Typed keys ---

TEST_F(IniFileTest, TypedValuesAreWrittenAsTheirTextsAndReadBack) {
  const CString file = IniPath();
  // No ini file is written beforehand, so this first call has to create both the file and the
  // section. The type of the value argument picks the text form: int, long, double or CString.
  EXPECT_TRUE(CValmoIniFile::WriteKey("plan", "count", 42, file));
  EXPECT_TRUE(CValmoIniFile::WriteKey("plan", "offset", -7L, file));
  EXPECT_TRUE(CValmoIniFile::WriteKey("plan", "scale", 1.5, file));
  EXPECT_TRUE(CValmoIniFile::WriteKey("plan", "name", CString("图层 A"), file));

  // The whole text is compared, which pins the order of the keys, the CR LF line ends and the six
  // decimals of a double: 1.5 is stored as 1.500000.
  EXPECT_EQ("[plan]\r\ncount=42\r\noffset=-7\r\nscale=1.500000\r\nname=图层 A\r\n", ReadIni());
  EXPECT_EQ(42, CValmoIniFile::ReadKey("plan", "count", 0, file));
  EXPECT_EQ(-7L, CValmoIniFile::ReadKey("plan", "offset", 0L, file));
  EXPECT_DOUBLE_EQ(1.5, CValmoIniFile::ReadKey("plan", "scale", 0.0, file));
  EXPECT_STREQ("图层 A", CValmoIniFile::ReadKey("plan", "name", CString("x"), file));
}

TEST_F(IniFileTest, MissingKeysGiveTheDefaults) {
  WriteIni("[plan]\nother=1\n");
  const CString file = IniPath();
  EXPECT_EQ(-3, CValmoIniFile::ReadKey("plan", "count", -3, file));
  EXPECT_EQ(-1L, CValmoIniFile::ReadKey("plan", "count", -1L, file));
  // The default travels as its "%f" text, so it comes back rounded to six decimals.
  EXPECT_DOUBLE_EQ(2.25, CValmoIniFile::ReadKey("plan", "scale", 2.25, file));
  EXPECT_DOUBLE_EQ(0.333333, CValmoIniFile::ReadKey("plan", "scale", 1.0 / 3.0, file));
  EXPECT_STREQ("默认", CValmoIniFile::ReadKey("nosection", "name", CString("默认"), file));
  // A file that does not exist is no special case for a reader: it gives the default, just like a
  // missing key or section.
  EXPECT_EQ(5, CValmoIniFile::ReadKey("plan", "count", 5, temp_.WindowsFile("missing.ini").c_str()));
}

TEST_F(IniFileTest, NumbersAreReadAsTheProfileFunctionsReadThem) {
  WriteIni("[n]\nneg=-250\nlead=12abc\nreal=  3.75  \n");
  const CString file = IniPath();
  EXPECT_EQ(-250, CValmoIniFile::ReadKey("n", "neg", 0, file));
  EXPECT_EQ(-250L, CValmoIniFile::ReadKey("n", "neg", 0L, file));  // a negative LONG, not a large unsigned
  // Reading stops at the first character that cannot belong to the number, so "12abc" gives 12.
  // The double overload below does the same and does not fall back to its default 9.0.
  EXPECT_EQ(12, CValmoIniFile::ReadKey("n", "lead", 0, file));
  EXPECT_DOUBLE_EQ(3.75, CValmoIniFile::ReadKey("n", "real", 0.0, file));
  EXPECT_DOUBLE_EQ(12.0, CValmoIniFile::ReadKey("n", "lead", 9.0, file));
}

TEST_F(IniFileTest, LongTextValuesAreReadWhole) {
  // With 5000 characters, a read through a smaller buffer would cut the value and fail the
  // comparison.
  const std::string value(5000, 'v');
  WriteIni("[t]\nlong=" + value + "\n");
  EXPECT_EQ(value, std::string(CValmoIniFile::ReadKey("t", "long", CString(), IniPath())));
}

TEST_F(IniFileTest, DeleteTakesTheFileFirst) {
  WriteIni("[a]\nk1=1\nk2=2\n[b]\nk=3\n");
  const CString file = IniPath();
  // WriteKey and ReadKey take the file last. All arguments here are texts, so a call in the wrong
  // order would still compile and address another file and section.
  EXPECT_TRUE(CValmoIniFile::DeleteKey(file, "a", "k1"));
  // The remaining lines keep their bare LF ends; a deletion does not rewrite them with CR LF.
  EXPECT_EQ("[a]\nk2=2\n[b]\nk=3\n", ReadIni());
  EXPECT_TRUE(CValmoIniFile::DeleteSeg(file, "a"));
  EXPECT_EQ("[b]\nk=3\n", ReadIni());
  EXPECT_EQ(3, CValmoIniFile::ReadKey("b", "k", 0, file));
}

// --- Listings ---

struct SegKeyCase {
  // One listing: content is the whole file, section the name asked for, and keys the expected
  // result in file order, with blanks and repeats kept.
  const char* what;
  const char* content;
  const char* section;
  Texts keys;
};

TEST_F(IniFileTest, GetSegKeyReadsTheKeysAsWritten) {
  // A key is cut at the first '=', so "key3=x=y" lists "key3". A header line met inside the
  // section only closes it: in "[a] k [a] m" the second header is used up that way and m is not
  // listed, while in "[a] k [b] j [a] k" the [b] line closes the section and the later [a] opens
  // it again.
  const SegKeyCase cases[] = {
      {"keys keep blanks before '='", "[a]\nkey1 =1\n  key2=2\nkey3=x=y\n", "a", {"key1 ", "  key2", "key3"}},
      {"header trimmed, compared over its length", "  [a]x  \nk=1\n", "a", {"k"}},
      {"header compared with case", "[A]\nk=1\n", "a", {}},
      {"empty lines, lines without '=' and '=' first are passed over", "[a]\n\nplain\n=v\nk=1\n", "a", {"k"}},
      {"next header ends the section", "[a]\nk=1\n[b]\nj=2\n", "a", {"k"}},
      {"a blank before '[' does not end it", "[a]\nk=1\n [b]\nj=2\n", "a", {"k", "j"}},
      {"a section twice contributes twice", "[a]\nk=1\n[b]\nj=2\n[a]\nk=3\n", "a", {"k", "k"}},
      {"the line that ends a section is not a header again", "[a]\nk=1\n[a]\nm=2\n", "a", {"k"}},
      {"CR LF lines", "[a]\r\nk=1\r\n\r\nm=2\r\n", "a", {"k", "m"}},
      {"Chinese names", "[窗口位置]\n对话框X=100\n", "窗口位置", {"对话框X"}},
  };
  for (const SegKeyCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIni(c.content);
    CStringArray keys;
    // The result is 1 even when no key is found, as in the case with "[A]". It tells that the file
    // could be read, not that the section exists.
    EXPECT_EQ(1, CValmoIniFile::GetSegKey(keys, IniPath(), c.section));
    EXPECT_EQ(c.keys, ToTexts(keys));
  }
}

TEST_F(IniFileTest, GetAllSegListsBracketedLines) {
  // A line counts when, after trimming, it starts with '[' and ends with ']' and has something
  // between them. So "[]", "[d" and "x[e]" are passed over, while "[f]=1]" gives "f]=1".
  WriteIni("[a]\nk=1\n  [b c]  \n[]\n[d\nx[e]\n[f]=1]\n[窗口尺寸]\n");
  CStringArray sections;
  EXPECT_EQ(1, CValmoIniFile::GetAllSeg(sections, IniPath()));
  EXPECT_EQ((Texts{"a", "b c", "f]=1", "窗口尺寸"}), ToTexts(sections));
}

TEST_F(IniFileTest, ListingsAppendAndFailOnAMissingFile) {
  WriteIni("[a]\nk=1\n");
  CStringArray keys, sections;
  // The entries added beforehand show that the listings do not clear the caller's arrays.
  keys.Add("old");
  sections.Add("old");
  EXPECT_EQ(1, CValmoIniFile::GetSegKey(keys, IniPath(), "a"));
  EXPECT_EQ(1, CValmoIniFile::GetAllSeg(sections, IniPath()));
  EXPECT_EQ((Texts{"old", "k"}), ToTexts(keys));
  EXPECT_EQ((Texts{"old", "a"}), ToTexts(sections));

  const CString missing = temp_.WindowsFile("missing.ini").c_str();
  EXPECT_EQ(0, CValmoIniFile::GetSegKey(keys, missing, "a"));
  EXPECT_EQ(0, CValmoIniFile::GetAllSeg(sections, missing));
  // A missing file gives 0 and leaves the arrays alone, so both still hold the two entries from
  // before.
  EXPECT_EQ(2, keys.GetSize());
  EXPECT_EQ(2, sections.GetSize());
}

// The profile functions trim blanks around key names, as Windows does, so a listed key with blanks still finds its
// value; entries already in the key array get values too.
TEST_F(IniFileTest, GetSegValueReadsEveryListedKey) {
  WriteIni("[a]\nkey1 = one\nkey2=two\n[b]\nearlier=three\n");
  CStringArray keys, values;
  keys.Add("earlier");
  keys.Add("nokey");
  EXPECT_EQ(1, CValmoIniFile::GetSegValue(keys, values, IniPath(), "b"));
  // The call first appends the keys of [b] to the two already there, then looks up each entry in
  // [b]. "nokey" gets an empty text instead of being left out, which keeps values and keys in step
  // by index.
  EXPECT_EQ((Texts{"earlier", "nokey", "earlier"}), ToTexts(keys));
  EXPECT_EQ((Texts{"three", "", "three"}), ToTexts(values));

  // Both arrays have to be emptied, or the old keys would be looked up again in [a] and their
  // values appended.
  keys.RemoveAll();
  values.RemoveAll();
  EXPECT_EQ(1, CValmoIniFile::GetSegValue(keys, values, IniPath(), "a"));
  EXPECT_EQ((Texts{"key1 ", "key2"}), ToTexts(keys));
  EXPECT_EQ((Texts{"one", "two"}), ToTexts(values));

  // Unlike the listings, this returns 1 for a missing file. The two keys left in the array are
  // still looked up, and each adds an empty text.
  EXPECT_EQ(1, CValmoIniFile::GetSegValue(keys, values, temp_.WindowsFile("missing.ini").c_str(), "a"));
  EXPECT_EQ((Texts{"one", "two", "", ""}), ToTexts(values));
}

// --- Window positions ---

namespace {

// A top-level window (and, for the control-id case, a child of it) that lives for one test.
class WindowPosTest : public IniFileTest {
 protected:
  // Creates a borderless popup at screen coordinates, so its client area is as large as the
  // window. EXPECT is used because ASSERT only works in functions returning void. window_ holds
  // one handle at a time, so it must be destroyed before the next call.
  CWnd* Open(int x, int y, int width, int height) {
    EXPECT_TRUE(window_.CreateEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, x, y, width, height, NULL, NULL));
    return &window_;
  }
  // Besides googletest after each test, the loops below call this between rounds. The handle
  // checks make a second call harmless, since DestroyWindow leaves the object without a handle.
  void TearDown() override {
    if (child_.GetSafeHwnd() != NULL) child_.DestroyWindow();
    if (window_.GetSafeHwnd() != NULL) window_.DestroyWindow();
  }
  static CRect Place(CWnd* window) {
    CRect rect;
    window->GetWindowRect(&rect);
    return rect;
  }
  // The size is asked for at run time, so the edge cases do not depend on one screen resolution.
  static CRect Desktop() {
    CRect rect;
    CWnd::GetDesktopWindow()->GetWindowRect(&rect);
    return rect;
  }

  CWnd window_;
  CWnd child_;
};

struct LoadCase {
  const char* what;
  std::string stored;  // the file's text
  int loadSize;
  CRect expected;  // computed against a 300 x 200 window
};

}  // namespace

TEST_F(WindowPosTest, SavesPlaceAndAskedForSize) {
  CWnd* window = Open(120, 80, 300, 200);
  const CString file = IniPath();
  EXPECT_TRUE(CValmoIniFile::SaveWindowPos(window, file, "rybz", 0));
  EXPECT_EQ("[窗口位置]\r\nrybzX=120\r\nrybzY=80\r\n", ReadIni());
  // Saving again overwrites the position keys in place, and the last argument 1 adds the size
  // section after them.
  EXPECT_TRUE(CValmoIniFile::SaveWindowPos(window, file, "rybz", 1));
  EXPECT_EQ("[窗口位置]\r\nrybzX=120\r\nrybzY=80\r\n[窗口尺寸]\r\nrybzWid=300\r\nrybzHei=200\r\n", ReadIni());
}

TEST_F(WindowPosTest, AnEmptyNameStandsForTheControlId) {
  CWnd* parent = Open(0, 0, 300, 200);
  // For a child window the menu argument carries the control id, here 1234, which becomes the
  // start of the key names.
  ASSERT_TRUE(child_.CreateEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, parent->GetSafeHwnd(),
                              (HMENU)(UINT_PTR)1234));
  const CString file = IniPath();
  EXPECT_TRUE(CValmoIniFile::SaveWindowPos(&child_, file, "", 1));
  // Positions are saved in screen coordinates, so the expected values come from the window itself
  // and not from the parent-relative 10, 20.
  CRect screen = Place(&child_);
  EXPECT_EQ(screen.left, CValmoIniFile::ReadKey(VALMO_INI_WINDOW_POS_SECTION, "1234X", -1, file));
  EXPECT_EQ(screen.top, CValmoIniFile::ReadKey(VALMO_INI_WINDOW_POS_SECTION, "1234Y", -1, file));
  EXPECT_EQ(50, CValmoIniFile::ReadKey(VALMO_INI_WINDOW_SIZE_SECTION, "1234Wid", -1, file));
}

TEST_F(WindowPosTest, AWindowOffTheScreenIsSavedAtTheFallbackPlace) {
  // One negative coordinate is enough to replace both: (-5, 60) is saved as 100, 50, not as 100,
  // 60.
  const CPoint places[] = {{-5, 60}, {70, -1}, {-300, -300}};
  for (const CPoint& place : places) {
    SCOPED_TRACE(place.x * 1000 + place.y);
    CWnd* window = Open(place.x, place.y, 300, 200);
    EXPECT_TRUE(CValmoIniFile::SaveWindowPos(window, IniPath(), "dlg", 0));
    EXPECT_EQ("[窗口位置]\r\ndlgX=100\r\ndlgY=50\r\n", ReadIni());
    TearDown();
  }
}

TEST_F(WindowPosTest, AWindowWithoutClientAreaIsNotSaved) {
  WriteIni("[窗口位置]\ndlgX=7\ndlgY=8\n");
  CWnd* window = Open(120, 80, 0, 0);
  // The call still reports success, but the stored position stays and no size section is added.
  EXPECT_TRUE(CValmoIniFile::SaveWindowPos(window, IniPath(), "dlg", 1));
  EXPECT_EQ("[窗口位置]\ndlgX=7\ndlgY=8\n", ReadIni());
}

TEST_F(WindowPosTest, LoadsThePlaceKeptOnTheDesktop) {
  const CRect desktop = Desktop();
  auto stored = [](long x, long y) {
    return "[窗口位置]\ndlgX=" + std::to_string(x) + "\ndlgY=" + std::to_string(y) + "\n";
  };
  const std::string sized = "[窗口尺寸]\ndlgWid=410\ndlgHei=220\n";
  // CRect takes left, top, right, bottom, so 30, 40 with 300 x 200 becomes (30, 40, 330, 240).
  // Loading replaces only the coordinate that lies beyond the desktop, x by 100 or y by 50; the
  // edge itself still counts as inside, and negative values are kept. A size is applied only when
  // width and height are both stored.
  const LoadCase cases[] = {
      {"stored place", stored(30, 40), 0, CRect(30, 40, 330, 240)},
      {"negative place used as it is", stored(-30, -20), 0, CRect(-30, -20, 270, 180)},
      {"on the desktop's right and bottom edges", stored(desktop.right, desktop.bottom), 0,
       CRect(desktop.right, desktop.bottom, desktop.right + 300, desktop.bottom + 200)},
      {"right of the desktop", stored(desktop.right + 1, 40), 0, CRect(100, 40, 400, 240)},
      {"below the desktop", stored(30, desktop.bottom + 1), 0, CRect(30, 50, 330, 250)},
      {"nothing stored", "", 1, CRect(100, 50, 400, 250)},
      {"stored size loaded", stored(30, 40) + sized, 1, CRect(30, 40, 440, 260)},
      {"stored size not asked for", stored(30, 40) + sized, 0, CRect(30, 40, 330, 240)},
      {"size without height", stored(30, 40) + "[窗口尺寸]\ndlgWid=410\n", 1, CRect(30, 40, 330, 240)},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.what);
    WriteIni(c.stored);
    // No case expects the window at 5, 6, so a load that moved nothing would fail in every round.
    CWnd* window = Open(5, 6, 300, 200);
    EXPECT_TRUE(CValmoIniFile::LoadWindowPos(window, IniPath(), "dlg", c.loadSize));
    EXPECT_EQ(c.expected, Place(window));
    TearDown();
  }
}

TEST_F(WindowPosTest, ASavedPlaceAndSizeComeBack) {
  CWnd* window = Open(210, 130, 320, 180);
  EXPECT_TRUE(CValmoIniFile::SaveWindowPos(window, IniPath(), "窗口", 1));
  // Moves and shrinks the window first, so the final rectangle can only come from the file: 210 +
  // 320 = 530 and 130 + 180 = 310.
  window->SetWindowPos(NULL, 0, 0, 50, 50, SWP_NOZORDER);
  EXPECT_TRUE(CValmoIniFile::LoadWindowPos(window, IniPath(), "窗口", 1));
  EXPECT_EQ(CRect(210, 130, 530, 310), Place(window));
}
