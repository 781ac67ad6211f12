// The date and time picker: shown in the style's format, edited from the keyboard field by field (typed digits,
// arrows, Home and End), each change told to the parent; the time read back is what the user set.
#include <gtest/gtest.h>

#include <afxcmn.h>
#include <pfautowin.h>

#include <string>
#include <vector>

namespace {

// The parent: counts the changes the picker tells.
class PickerParent : public CWnd {
 public:
  int changes = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The message is checked first because lParam points to an NMHDR only for WM_NOTIFY.
    if (message == WM_NOTIFY && ((NMHDR*)lParam)->code == DTN_DATETIMECHANGE) ++changes;
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class DateTimePicker : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 300, 100, nullptr, nullptr));
  }
  void TearDown() override {
    // The child goes before its parent. A test may already have destroyed the picker, and
    // DestroyWindow then just returns, having no window handle.
    picker.DestroyWindow();
    parent.DestroyWindow();
    PfAutoPumpMessages();
  }
  // Creates the picker, sets its time and gives it the focus. The one picker object is reused, so
  // its window must be destroyed before this is called again. A failed ASSERT_TRUE leaves only
  // this helper, not the calling test.
  void Make(DWORD style, const SYSTEMTIME& at) {
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | style, CRect(10, 10, 200, 34), &parent, 77));
    ASSERT_TRUE(picker.SetTime(&at));
    picker.SetFocus();
  }
  // Keys: a name from the table or one character typed.
  void Press(const std::vector<std::string>& keys) {
    // A string that is none of the six names is typed as text, so a misspelt key name goes in as
    // letters.
    for (const std::string& key : keys) {
      if (key == "Left")
        PfAutoPressKey(picker.m_hWnd, VK_LEFT);
      else if (key == "Right")
        PfAutoPressKey(picker.m_hWnd, VK_RIGHT);
      else if (key == "Up")
        PfAutoPressKey(picker.m_hWnd, VK_UP);
      else if (key == "Down")
        PfAutoPressKey(picker.m_hWnd, VK_DOWN);
      else if (key == "Home")
        PfAutoPressKey(picker.m_hWnd, VK_HOME);
      else if (key == "End")
        PfAutoPressKey(picker.m_hWnd, VK_END);
      else
        PfAutoType(picker.m_hWnd, key.c_str());
    }
  }
  std::string Text() const { return PfAutoGetText(picker.m_hWnd); }

  PickerParent parent;
  CDateTimeCtrl picker;
};

// Checks no ranges, which lets the last test build 30 February with it.
SYSTEMTIME At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  SYSTEMTIME t = {};
  t.wYear = WORD(year), t.wMonth = WORD(month), t.wDay = WORD(day);
  t.wHour = WORD(hour), t.wMinute = WORD(minute), t.wSecond = WORD(second);
  return t;
}

// Each case starts at 2026-3-31 with the year taking the first keys. In the second case 2, 0, 2, 7
// fill the year and the last 2 sets February, which cuts day 31 to 28. In the fourth, no month
// starts with 4 and has two digits, so 1 and 5 already go to the day.
TEST_F(DateTimePicker, TheKeyboardEditsADateFieldByField) {
  const struct {
    const char* what;
    std::vector<std::string> keys;
    const char* shown;
  } cases[] = {
      {"as set", {}, "2026-3-31"},
      {"a typed year passes on to the month, whose day is cut", {"2", "0", "2", "7", "2"}, "2027-2-28"},
      {"two digits fill a month", {"Right", "1", "1"}, "2026-11-30"},
      {"a digit that can take no second passes on", {"Right", "4", "1", "5"}, "2026-4-15"},
      {"up and down wrap within the field", {"Right", "Right", "Up"}, "2026-3-1"},
      {"down from January is December", {"Right", "Home", "Down"}, "2026-12-31"},
      {"End is the field's last value", {"Right", "Right", "Left", "End"}, "2026-12-31"},
      {"a separator moves on", {"2", "0", "2", "6", "-", "-", "7"}, "2026-3-7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Make(DTS_SHORTDATEFORMAT, At(2026, 3, 31));
    Press(c.keys);
    EXPECT_EQ(c.shown, Text());
    SYSTEMTIME now = {};
    EXPECT_EQ(GDT_VALID, picker.GetTime(&now));
    char read[32];
    snprintf(read, sizeof read, "%d-%d-%d", now.wYear, now.wMonth, now.wDay);
    EXPECT_EQ(c.shown, std::string(read));
    picker.DestroyWindow();
  }
}

TEST_F(DateTimePicker, ATimeFormatEditsHoursMinutesAndSecondsAndEachChangeIsTold) {
  Make(DTS_TIMEFORMAT | DTS_UPDOWN, At(2026, 1, 2, 9, 5, 0));
  EXPECT_EQ("9:05:00", Text());
  Press({"1", "7", "3", "0", "Down"});
  EXPECT_EQ("17:30:59", Text());
  // The SetTime in Make is not counted: only the five keys are, one change for each.
  EXPECT_EQ(5, parent.changes);  // 1, 17; 3, 30; 59
  CTime time;
  ASSERT_EQ(GDT_VALID, picker.GetTime(time));
  EXPECT_EQ(17, time.GetHour());
  // Editing the time keeps the date that was set.
  EXPECT_EQ(2, time.GetDay());
  // The up-down buttons step the chosen field.
  PfAutoMouse(picker.m_hWnd, WM_LBUTTONDOWN, 185, 3, MK_LBUTTON);
  // The click lands high up near the right edge, so it steps up: the seconds wrap from 59 to 00
  // without carrying into the minutes.
  EXPECT_EQ("17:30:00", Text());
  picker.DestroyWindow();

  Make(DTS_LONGDATEFORMAT, At(2026, 12, 13));
  EXPECT_EQ("2026年12月13日", Text());
  EXPECT_TRUE(picker.SetFormat("dd.MM.yy"));
  EXPECT_EQ("13.12.26", Text());
}

TEST_F(DateTimePicker, AnImpossibleTimeIsRefused) {
  Make(DTS_SHORTDATEFORMAT, At(2026, 3, 31));
  const SYSTEMTIME bad = At(2026, 2, 30);
  EXPECT_FALSE(picker.SetTime(&bad));
  // The cast picks one of the SetTime overloads; a bare nullptr would be ambiguous.
  EXPECT_FALSE(picker.SetTime((const SYSTEMTIME*)nullptr));
  EXPECT_EQ("2026-3-31", Text());
}

}  // namespace
