// Angles as text in the drawing's angular units (acdbAngToS, acdbAngToF), and the AcUi controls of the label
// dialogs: the angle box, the colour list and the pick button.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "aced.h"
#include "acedads.h"
#include "acui.h"
#include "db_fixture.h"
#include "pfautomation.h"
#include "pfautowin.h"
#include "pfresource.h"

namespace {

// Checks angle text in both directions and then the dialog controls built around it. The first
// tests call acdbAngToS and acdbAngToF with tables of degrees, converted to radians on the way,
// and with a round trip through each unit and precision. The control tests open one modal dialog
// from an in-memory resource table and work on it inside a callback, which stores results in
// locals that are compared after the dialog has closed. The drawing's AUNITS and AUPREC variables,
// set by the tests, link the two halves.
const double kAnglePi = 3.14159265358979323846;

// Turns a refusal into a text of its own, so that tables and refusal tests can compare plain
// strings.
std::string AngToS(double radians, int unit, int prec) {
  char text[128] = "untouched";
  if (acdbAngToS(radians, unit, prec, text) != RTNORM) return "<refused>";
  return text;
}

// One conversion to text. Bearings are measured from the north-south axis: 120 degrees is 30 past
// north, so "N 30d0' W", and 225 is 45 short of south at 270, so "S 45d0' W". With minutes as the
// last place, 29.9999 degrees is 29d59.994', which rounds to 60' and must carry into "30d0'".
struct AngleShown {
  int unit;
  int prec;
  double degrees;
  const char* text;
};

// The host's own examples (45 degrees in every unit) and the edges: whole turns, negative angles, the axes of a
// bearing, minutes rounding up into degrees.
const AngleShown kAnglesShown[] = {
    {0, 4, 45, "45.0000"},
    {1, 4, 45, "45d0'0\""},
    {2, 4, 45, "50.0000g"},
    {3, 4, 45, "0.7854r"},
    {4, 4, 45, "N 45d0'0\" E"},
    {0, 0, 45.5, "46"},
    {0, 2, -90, "270.00"},
    {0, 2, 360, "0.00"},
    {1, 0, 45.5, "46d"},
    {1, 2, 45.5, "45d30'"},
    {1, 4, 30.2525, "30d15'9\""},
    {1, 6, 30.2525, "30d15'9.00\""},
    {1, 2, 29.9999, "30d0'"},
    {4, 0, 90, "N"},
    {4, 2, 180, "W"},
    {4, 2, 270, "S"},
    {4, 2, 0, "E"},
    {4, 2, 120, "N 30d0' W"},
    {4, 2, 225, "S 45d0' W"},
    {4, 2, 300, "S 30d0' E"},
    {4, 0, 0.4, "E"},
    {4, 0, 359.6, "E"},
    {4, 0, 89.6, "N"},
    {2, 2, 90, "100.00g"},
};

TEST(AngleText, WritesAnglesAsTheHostShowsThem) {
  for (const AngleShown& row : kAnglesShown)
    EXPECT_EQ(row.text, AngToS(row.degrees * kAnglePi / 180.0, row.unit, row.prec))
        << "unit " << row.unit << ", precision " << row.prec << ", " << row.degrees << " degrees";
}

TEST(AngleText, RefusesWhatIsNoAngleUnitOrPrecision) {
  EXPECT_EQ("<refused>", AngToS(1.0, 5, 2));
  EXPECT_EQ("<refused>", AngToS(1.0, 0, 9));
  EXPECT_EQ("<refused>", AngToS(NAN, 0, 2));
  // A value no conversion here would produce, to show that a refused text leaves the output alone.
  double v = 7.0;
  // Each text is tried as plain degrees and as a bearing; "N45d" fails even as a bearing because
  // its east or west is missing.
  for (const char* text : {"", "abc", "45x", "45d30'abc", "N45d", "N 45d Q", "1/2", "--4"}) {
    EXPECT_EQ(RTERROR, acdbAngToF(text, 0, &v)) << text;
    EXPECT_EQ(RTERROR, acdbAngToF(text, 4, &v)) << text;
  }
  EXPECT_EQ(7.0, v) << "untouched when refused";
}

// One conversion from text. Results fall within one turn: "-90" gives 270 and "450" gives 90. A
// suffix outranks the unit, so "100g" read in unit 0 is 100 * 0.9 = 90 degrees, and "45d30'36\""
// is 45 + 30/60 + 36/3600 = 45.51.
struct AngleRead {
  int unit;
  const char* text;
  double degrees;
};

// A number is in the unit; d, g and r say their own unit in any; bearings in surveyor's units.
const AngleRead kAnglesRead[] = {
    {0, "45", 45},       {0, " 45.5 ", 45.5}, {0, "-90", 270},         {0, "450", 90},
    {0, "45d30'", 45.5}, {0, "100g", 90},     {0, "3.14159265r", 180}, {1, "45d30'36\"", 45.51},
    {1, "45", 45},       {2, "50", 45},       {2, "45d", 45},          {3, "0.785398163", 45},
    {4, "N45d0'E", 45},  {4, "N 30d W", 120}, {4, "S 45d W", 225},     {4, "S30dE", 300},
    {4, "E", 0},         {4, "N", 90},        {4, "30", 30},           {0, "1.5E+01", 15},
};

TEST(AngleText, ReadsAnglesIntoRadiansOfAWholeTurn) {
  for (const AngleRead& row : kAnglesRead) {
    // Starts outside the range of results, so a call that reports success without writing is
    // noticed.
    double radians = -1;
    ASSERT_EQ(RTNORM, acdbAngToF(row.text, row.unit, &radians)) << row.text << " in unit " << row.unit;
    EXPECT_NEAR(row.degrees * kAnglePi / 180.0, radians, 1e-6) << row.text << " in unit " << row.unit;
  }
}

using AngleUnitsTest = DbTest;

// Compares texts, not angles, since rounding loses digits: 123.4567 at precision 0 is written
// "123", which reads back as 123 and must be written "123" again.
TEST_F(AngleUnitsTest, EveryUnitAndPrecisionReadsBackWhatItWrites) {
  const double degrees[] = {0, 0.5, 1, 30, 45, 89.99, 90, 123.4567, 180, 200, 270, 300.25, 350};
  for (int unit = 0; unit <= 4; ++unit) {
    for (int prec = 0; prec <= 8; ++prec) {
      for (double d : degrees) {
        const std::string text = AngToS(d * kAnglePi / 180.0, unit, prec);
        double back = -1;
        ASSERT_EQ(RTNORM, acdbAngToF(text.c_str(), unit, &back)) << text << " in unit " << unit;
        EXPECT_EQ(text, AngToS(back, unit, prec)) << "the text read back is written the same";
      }
    }
  }
}

TEST_F(AngleUnitsTest, MinusOneTakesTheDrawingsAngularUnitsAndPrecision) {
  ASSERT_EQ(RTNORM, pfSetShortVar("AUNITS", 2));
  ASSERT_EQ(RTNORM, pfSetShortVar("AUPREC", 1));
  // An eighth of a turn is 50 grads, shown with the one decimal AUPREC asks for; the bare "100"
  // below is then read as grads too, a quarter turn.
  EXPECT_EQ("50.0g", AngToS(kAnglePi / 4, -1, -1));
  double radians = 0;
  ASSERT_EQ(RTNORM, acdbAngToF("100", -1, &radians));
  EXPECT_NEAR(kAnglePi / 2, radians, 1e-12) << "grads";
}

// --- The controls ---

const int IDD_ACUI_LABELS = 732;
const int IDC_ACUI_ANGLE = 1001;
const int IDC_ACUI_COLOR = 1002;
const int IDC_ACUI_PICK = 1003;

// The control numbers must agree with those in DoDataExchange. The button starts as a plain push
// button, which lets the last test see its style change.
const PfResourceTable kAcUiLabelResources = {
    {{IDD_ACUI_LABELS,
      "标注",
      DS_MODALFRAME | WS_POPUP | WS_CAPTION,
      0,
      0,
      0,
      160,
      60,
      "MS Shell Dlg",
      8,
      {{"EDIT", "", IDC_ACUI_ANGLE, WS_BORDER | ES_AUTOHSCROLL, 0, 7, 7, 60, 12},
       {"COMBOBOX", "", IDC_ACUI_COLOR, CBS_DROPDOWNLIST | WS_VSCROLL, 0, 7, 24, 80, 120},
       {"BUTTON", "", IDC_ACUI_PICK, BS_PUSHBUTTON, 0, 100, 7, 18, 16}}}},
    {},
    {},
    {}};

// Ties the three controls to their members and counts the selection changes that arrive at the
// dialog as owner of the colour list.
class AcUiLabelDialog : public CAcUiDialog {
 public:
  AcUiLabelDialog() : CAcUiDialog(IDD_ACUI_LABELS) {}
  CAcUiAngleEdit m_angle;
  CAcUiColorComboBox m_color;
  CAcUiBitmapButton m_pick;
  int colourChanges = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CAcUiDialog::DoDataExchange(pDX);
    // DDX_Control attaches the member to the dialog's window on the first exchange; before that
    // the member has no window to work on.
    DDX_Control(pDX, IDC_ACUI_ANGLE, m_angle);
    DDX_Control(pDX, IDC_ACUI_COLOR, m_color);
    DDX_Control(pDX, IDC_ACUI_PICK, m_pick);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // The low word holds the control's number and the high word its notification; the message is
    // still passed on to the base class.
    if (LOWORD(wParam) == IDC_ACUI_COLOR && HIWORD(wParam) == CBN_SELCHANGE) ++colourChanges;
    return CAcUiDialog::OnCommand(wParam, lParam);
  }
};

class AcUiLabelControls : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // Drops queued answers and dialog handlers, so that nothing an earlier test left over is used
    // here.
    PfAutomationReset();
    PfAutoRemoveDialogHandlers();
  }
  void TearDown() override {
    PfAutoRemoveDialogHandlers();
    PfAutomationReset();
    CWnd::DeleteTempMap();
    DbTest::TearDown();
  }
  // The handler has to be in place before DoModal, which returns only once the dialog has ended.
  // Capturing act by reference is enough because DoModal runs within this call. A fatal assertion
  // inside act leaves only act, so EndDialog is still reached.
  void Run(const std::function<void(HWND)>& act) {
    PfAutoOnNextDialog("#" + std::to_string(IDD_ACUI_LABELS), [&act](HWND hDlg) {
      act(hDlg);
      ::EndDialog(hDlg, IDCANCEL);
    });
    dlg.DoModal();
  }
  static std::vector<std::string> Items(HWND hCombo) {
    std::vector<std::string> items;
    const int count = (int)::SendMessage(hCombo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
      char text[64] = "";
      ::SendMessage(hCombo, CB_GETLBTEXT, i, (LPARAM)text);
      items.push_back(text);
    }
    return items;
  }
  // Picks an item as the user does: the selection moves and the owner hears of it.
  static void Choose(HWND hDlg, int item) {
    HWND hCombo = PfAutoFindControl(hDlg, IDC_ACUI_COLOR);
    ::SendMessage(hCombo, CB_SETCURSEL, item, 0);
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(IDC_ACUI_COLOR, CBN_SELCHANGE), (LPARAM)hCombo);
  }

  // A member, so that the callbacks can reach its controls.
  AcUiLabelDialog dlg;
};

TEST_F(AcUiLabelControls, TheAngleBoxValidatesAndRewritesInTheDrawingsAngularUnits) {
  struct Row {
    short aunits;
    const char* text;
    BOOL valid;
    const char* converted;
  };
  // Text that is not valid has to survive Convert unchanged, as "abc" and the empty text do.
  const Row rows[] = {{0, "45", TRUE, "45.0000"},  {0, "45d30'", TRUE, "45.5000"},      {0, "abc", FALSE, "abc"},
                      {0, "", FALSE, ""},          {1, "45.5", TRUE, "45d30'0\""},      {2, "50", TRUE, "50.0000g"},
                      {3, "1.5", TRUE, "1.5000r"}, {4, "N 45d E", TRUE, "N 45d0'0\" E"}};
  // Collects the mismatches, so one run reports all wrong rows.
  std::vector<std::string> wrong;
  Run([&](HWND hDlg) {
    for (const Row& row : rows) {
      ASSERT_EQ(RTNORM, pfSetShortVar("AUNITS", row.aunits));
      ASSERT_EQ(RTNORM, pfSetShortVar("AUPREC", 4));
      ::SetDlgItemText(hDlg, IDC_ACUI_ANGLE, row.text);
      // Validate comes first because Convert rewrites the text it judges.
      const BOOL valid = dlg.m_angle.Validate();
      dlg.m_angle.Convert();
      const std::string shown = PfAutoGetText(PfAutoFindControl(hDlg, IDC_ACUI_ANGLE));
      if (valid != row.valid || shown != row.converted) wrong.push_back(std::string(row.text) + " -> " + shown);
    }
    pfSetShortVar("AUNITS", 0);
    // The range is in radians, a quarter turn here, while the box is read in degrees again: 91
    // lies outside and 90, the upper end, still counts as inside.
    dlg.m_angle.SetRange(0.0, kAnglePi / 2);
    ::SetDlgItemText(hDlg, IDC_ACUI_ANGLE, "91");
    if (dlg.m_angle.Validate()) wrong.push_back("91 beyond the range");
    ::SetDlgItemText(hDlg, IDC_ACUI_ANGLE, "90");
    if (!dlg.m_angle.Validate()) wrong.push_back("90 at the range's end");
  });
  EXPECT_EQ(std::vector<std::string>(), wrong);
}

TEST_F(AcUiLabelControls, TheColourListNamesTheHostsColoursAndAddsOthersBeforeItsDialogItem) {
  std::vector<std::string> before, after;
  int current = -2, byBlock = -2, unknown = -2;
  Run([&](HWND hDlg) {
    HWND hCombo = PfAutoFindControl(hDlg, IDC_ACUI_COLOR);
    before = Items(hCombo);
    dlg.m_color.SetCurrentItemColor(30);
    // The repeat must find the item that the first call added instead of adding a second.
    dlg.m_color.SetCurrentItemColor(30);
    after = Items(hCombo);
    current = dlg.m_color.GetCurrentItemColor();
    dlg.m_color.SetCurrentItemColor(0);
    byBlock = dlg.m_color.GetCurrentItemColor();
    // Not a colour index, so the item for 0 chosen just above has to stay current.
    dlg.m_color.SetCurrentItemColor(300);
    unknown = dlg.m_color.GetCurrentItemColor();
  });
  EXPECT_EQ((std::vector<std::string>{"随层", "随块", "红", "黄", "绿", "青", "蓝", "洋红", "白", "选择颜色..."}),
            before);
  EXPECT_EQ(
      (std::vector<std::string>{"随层", "随块", "红", "黄", "绿", "青", "蓝", "洋红", "白", "颜色 30", "选择颜色..."}),
      after)
      << "added once";
  EXPECT_EQ(30, current);
  EXPECT_EQ(0, byBlock);
  EXPECT_EQ(0, unknown) << "no colour index: the current item stays";
}

TEST_F(AcUiLabelControls, ChoosingTheDialogItemTakesTheHostsColourDialogsAnswer) {
  int chosen = -2, cancelled = -2, changes = -1;
  std::string shown;
  Run([&](HWND hDlg) {
    dlg.m_color.SetCurrentItemColor(3);
    // Queues a single answer, so the second choice of the dialog item finds none.
    PfAutomationPush("acedSetColorDialog", "", "142");
    Choose(hDlg, dlg.m_color.GetCount() - 1);
    chosen = dlg.m_color.GetCurrentItemColor();
    shown = PfAutoGetText(PfAutoFindControl(hDlg, IDC_ACUI_COLOR));
    // The count is asked for again because the added colour 142 has moved the dialog item down by
    // one.
    Choose(hDlg, dlg.m_color.GetCount() - 1);  // nothing queued: the dialog is cancelled
    cancelled = dlg.m_color.GetCurrentItemColor();
    changes = dlg.colourChanges;
  });
  EXPECT_EQ(142, chosen);
  EXPECT_EQ("颜色 142", shown);
  EXPECT_EQ(142, cancelled) << "back to the colour shown before";
  EXPECT_EQ(2, changes) << "the owner hears of each choice";
}

TEST_F(AcUiLabelControls, ThePickButtonDrawsItsArrowOnTheButtonFace) {
  BOOL loaded = FALSE;
  LONG style = 0;
  COLORREF middle = 0, corner = 0;
  Run([&](HWND hDlg) {
    HWND hButton = PfAutoFindControl(hDlg, IDC_ACUI_PICK);
    // Comes before the style is read, as the owner-drawn type is expected after it.
    loaded = dlg.m_pick.AutoLoad();
    style = ::GetWindowLong(hButton, GWL_STYLE);
    RECT rc;
    ::GetClientRect(hButton, &rc);
    HDC hdc = ::GetDC(hButton);
    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_BUTTON;
    dis.hwndItem = hButton;
    dis.hDC = hdc;
    dis.rcItem = rc;
    // Called directly with a hand-filled structure, so the drawing is done before the pixels are
    // read from the same device context.
    dlg.m_pick.DrawItem(&dis);
    // The arrow's head runs from the face's upper left towards its middle.
    const int size = std::min(rc.right, rc.bottom) - 6;
    // The arrow's square is centred on the face. A face of 30 x 26 gives size 20, x 5 and y 3, so
    // the sample a third of the way in is at (11, 9).
    const int x = (rc.right - size) / 2, y = (rc.bottom - size) / 2;
    middle = ::GetPixel(hdc, x + size / 3, y + size / 3);
    corner = ::GetPixel(hdc, rc.right - 3, 3);
    ::ReleaseDC(hButton, hdc);
  });
  EXPECT_TRUE(loaded);
  // Button types are values within the mask, not separate bits, so the whole masked type is
  // compared.
  EXPECT_EQ(BS_OWNERDRAW, style & BS_TYPEMASK);
  EXPECT_EQ(RGB(0, 0, 0), middle);
  EXPECT_EQ(::GetSysColor(COLOR_BTNFACE), corner);
  // Never attached to a window, so AutoLoad has to report failure.
  CAcUiBitmapButton unattached;
  EXPECT_FALSE(unattached.AutoLoad());
}

}  // namespace

// The dialog class passes on only the number 732; its template comes from the table named here.
PF_RESOURCES(kAcUiLabelResources);
