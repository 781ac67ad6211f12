// Dialog data exchange: how DDX_Text reads numbers from a control (and refuses what is not one, with MFC's
// prompt), how values are written back, DDX_Check and DDX_Radio, and DDV_MaxChars on both sides.
#include <cmath>
#include <functional>
#include <string>

#include "WndTestSupport.h"

namespace {

// A modeless dialog whose data exchange is whatever the test gives it.
class CExchangeDlg : public CDialog {
 public:
  CExchangeDlg() : CDialog(IDD_BARE) {}
  // Empty until a test sets it. Create already runs an exchange from OnInitDialog, before any test
  // body, and calling an empty std::function throws, hence the check in DoDataExchange.
  std::function<void(CDataExchange*)> exchange;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    if (exchange) exchange(pDX);
  }
};

class DdxTest : public WndTest {
 protected:
  void SetUp() override {
    WndTest::SetUp();
    ASSERT_TRUE(dlg_.Create(IDD_BARE));
  }
  void TearDown() override {
    dlg_.DestroyWindow();
    WndTest::TearDown();
  }
  // Puts the text in the edit box and saves it through the exchange; whether the exchange accepted it.
  template <typename T>
  bool Save(const char* text, T& value) {
    // The lambda holds a reference, so DDX_Text writes straight into the caller's variable. The
    // type T picks the DDX_Text overload, and with it the parsing and the prompt.
    dlg_.exchange = [&value](CDataExchange* pDX) { DDX_Text(pDX, IDC_BARE_EDIT, value); };
    dlg_.SetDlgItemText(IDC_BARE_EDIT, text);
    // When DDX_Text refuses the text it throws out of the exchange; UpdateData catches that and
    // returns FALSE.
    return dlg_.UpdateData(TRUE) != FALSE;
  }
  template <typename T>
  std::string Load(T value) {
    // The reverse of Save: the exchange formats the value into the edit box, and the text is read
    // back from the window itself.
    dlg_.exchange = [&value](CDataExchange* pDX) { DDX_Text(pDX, IDC_BARE_EDIT, value); };
    EXPECT_TRUE(dlg_.UpdateData(FALSE));
    return PfAutoGetText(Item(dlg_.m_hWnd, IDC_BARE_EDIT));
  }

  CExchangeDlg dlg_;
};

struct DdxIntCase {
  const char* text;
  bool accepted;
  int value;
};

// Blanks around the number and a plus sign are accepted, but nothing may follow the number. The
// last two cases sit on either side of the largest int: 2147483647 is read, and one more is
// refused rather than wrapped.
TEST_F(DdxTest, IntegersAreReadAsMfcScansThem) {
  const DdxIntCase cases[] = {{"42", true, 42},
                              {" -7 ", true, -7},
                              {"+5", true, 5},
                              {"4x", false, 0},
                              {"", false, 0},
                              {"1 2", false, 0},
                              {"2147483647", true, 2147483647},
                              {"2147483648", false, 0}};
  for (const DdxIntCase& c : cases) {
    // Clears the prompt left by an earlier refused case, which would otherwise fail the check that
    // an accepted text shows none.
    PfAutomationReset();
    // No accepted case gives -1, so finding it afterwards shows that nothing was written.
    int value = -1;
    EXPECT_EQ(Save(c.text, value), c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(LastMessageBoxText(), "") << c.text;
    } else {
      EXPECT_EQ(value, -1) << "a refused text leaves the member as it was: " << c.text;
      EXPECT_EQ(LastMessageBoxText(), "Please enter an integer.") << c.text;
    }
  }
}

TEST_F(DdxTest, UnsignedAndSmallTypesHaveTheirOwnPrompts) {
  UINT count = 9;
  EXPECT_FALSE(Save("-1", count));
  EXPECT_EQ(LastMessageBoxText(), "Please enter a positive integer.");
  // The largest 32-bit unsigned value, 2^32 - 1, which a signed int could not hold.
  EXPECT_TRUE(Save("4294967295", count));
  EXPECT_EQ(count, 4294967295u);
  BYTE level = 0;
  EXPECT_FALSE(Save("256", level));
  EXPECT_EQ(LastMessageBoxText(), "Please enter an integer between 0 and 255.");
  EXPECT_TRUE(Save("255", level));
  EXPECT_EQ(level, 255);
}

TEST_F(DdxTest, RealsAreReadAndWrittenWithTheirPrecision) {
  double length = 0;
  EXPECT_TRUE(Save(" 1.5e3", length));
  EXPECT_DOUBLE_EQ(length, 1500.0);
  EXPECT_FALSE(Save("1,5", length));
  EXPECT_EQ(LastMessageBoxText(), "Please enter a number.");
  // A double is written with 15 significant digits. The float below gets fewer: widened to double,
  // 0.1f is about 0.10000000149, and 15 digits would show that tail.
  EXPECT_EQ(Load(1.0 / 3.0), "0.333333333333333");
  EXPECT_EQ(Load(0.1f), "0.1");
  EXPECT_EQ(Load(-25), "-25");
}

TEST_F(DdxTest, TextRoundTripsAndAFailedSaveSelectsTheBox) {
  CString name;
  EXPECT_TRUE(Save("配线架 A", name));
  EXPECT_STREQ(name, "配线架 A");
  int value = 0;
  EXPECT_FALSE(Save("abc", value));
  HWND hEdit = Item(dlg_.m_hWnd, IDC_BARE_EDIT);
  EXPECT_EQ(::GetFocus(), hEdit);
  DWORD from = 0, to = 0;
  ::SendMessage(hEdit, EM_GETSEL, (WPARAM)&from, (LPARAM)&to);
  // The selection 0 to 3 covers all of "abc", so the user's next typing replaces the refused text.
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 3u);
}

TEST_F(DdxTest, MaxCharsLimitsTheBoxAndRefusesLongerText) {
  CString code = "AB";
  dlg_.exchange = [&code](CDataExchange* pDX) {
    DDX_Text(pDX, IDC_BARE_EDIT, code);
    DDV_MaxChars(pDX, code, 5);
  };
  // Loading is what sets the limit: when not saving, DDV_MaxChars sends it to the edit box instead
  // of checking the text.
  ASSERT_TRUE(dlg_.UpdateData(FALSE));
  EXPECT_EQ(::SendMessage(Item(dlg_.m_hWnd, IDC_BARE_EDIT), EM_GETLIMITTEXT, 0, 0), 5);
  dlg_.SetDlgItemText(IDC_BARE_EDIT, "ABCDEF");  // a program may put more than the user could type
  EXPECT_FALSE(dlg_.UpdateData(TRUE));
  EXPECT_EQ(LastMessageBoxText(), "Please enter no more than 5 characters.");
}

TEST_F(DdxTest, RangeChecksOnlyWhenSaving) {
  // 7.5 lies outside 0 to 2.5 from the start. Loading puts it in the box all the same, and saving
  // reads the same text back and refuses it.
  double ratio = 7.5;
  dlg_.exchange = [&ratio](CDataExchange* pDX) {
    DDX_Text(pDX, IDC_BARE_EDIT, ratio);
    DDV_MinMaxDouble(pDX, ratio, 0.0, 2.5);
  };
  EXPECT_TRUE(dlg_.UpdateData(FALSE));  // loading never refuses
  EXPECT_FALSE(dlg_.UpdateData(TRUE));
  EXPECT_EQ(LastMessageBoxText(), "Please enter a number between 0 and 2.5.");
}

// The check box and radio buttons of the data dialog, made modeless.
class DdxButtonsTest : public WndTest {};

// DDX_Radio is given the first button of a group and exchanges the zero-based index of the checked
// one, with -1 for none. Here small is 0 and large 1, left 0 and right 1.
class CButtonsDlg : public CDialog {
 public:
  CButtonsDlg() : CDialog(IDD_DATA) {}
  int m_agree = 0;
  int m_size = 0;
  int m_side = 0;
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Check(pDX, IDC_AGREE, m_agree);
    DDX_Radio(pDX, IDC_SIZE_SMALL, m_size);
    DDX_Radio(pDX, IDC_SIDE_LEFT, m_side);
  }
};

TEST_F(DdxButtonsTest, RadioGroupsAndCheckBoxesExchangeTheirIndexes) {
  CButtonsDlg dlg;
  dlg.m_agree = 5;  // no button state: MFC loads it as unchecked
  dlg.m_size = 1;
  dlg.m_side = -1;
  // The members must be set before this call, because OnInitDialog loads them into the buttons
  // during Create.
  ASSERT_TRUE(dlg.Create(IDD_DATA));
  HWND hDlg = dlg.m_hWnd;
  EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_AGREE), 0u);
  EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_SIZE_LARGE), 1u);
  EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_SIZE_SMALL), 0u);
  // The sum is zero only if neither button is checked, which is how -1 is loaded.
  EXPECT_EQ(::IsDlgButtonChecked(hDlg, IDC_SIDE_LEFT) + ::IsDlgButtonChecked(hDlg, IDC_SIDE_RIGHT), 0u);

  PfAutoClick(Item(hDlg, IDC_SIDE_RIGHT));
  PfAutoClick(Item(hDlg, IDC_SIZE_SMALL));  // the other group keeps its choice
  PfAutoClick(Item(hDlg, IDC_AGREE));
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  // The box was loaded unchecked from the value 5, so one click makes it 1.
  EXPECT_EQ(dlg.m_agree, 1);
  EXPECT_EQ(dlg.m_size, 0);
  EXPECT_EQ(dlg.m_side, 1);
  dlg.DestroyWindow();
}

}  // namespace
