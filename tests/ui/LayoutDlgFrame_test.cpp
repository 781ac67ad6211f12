// What every modeless layout dialog does alike, for each of them: it keeps the keyboard focus only while the mouse
// was last over it, and its close box ends the running layout command, writes its last setting and hides the
// dialog, which keeps its values; and the settings helpers they share.
#include <gtest/gtest.h>

#include <aced.h>
#include <acedads.h>
#include <pfautowin.h>

#include <string>
#include <utility>
#include <vector>

#include "DlgJxbz.h"
#include "DlgPmbx.h"
#include "DlgRybz.h"
#include "LayoutDlgFrame.h"
#include "LayoutDlgTestSupport.h"
#include "PaletteGlue.h"

namespace {

struct SettingValue {
  const char* section;
  const char* key;
  const char* value;
};

// Each dialog, its check box and what its close box writes after the box was checked.
struct FreeCase {
  typedef CDlgRybz Dialog;
  static const int kTemplate = IDD_RYBZ;
  static const int kCheck = IDC_RYBZ_AUTOLINK;
  static std::vector<SettingValue> Closed() { return {{VALMO_RYBZ_SECTION, VALMO_RYBZ_AUTOLINK, "1"}}; }
  static int Checked(const Dialog& dlg) { return dlg.m_bAutoLinkDX; }
};

struct RectangleCase {
  typedef CDlgJxbz Dialog;
  static const int kTemplate = IDD_JXBZ;
  static const int kCheck = IDC_JXBZ_KUAXIAN;
  static std::vector<SettingValue> Closed() { return {{VALMO_JXBZ_SECTION, VALMO_JXBZ_KUAXIAN, "1"}}; }
  static int Checked(const Dialog& dlg) { return dlg.m_bHasKuaXian; }
};

struct WiringCase {
  typedef CDlgPmbx Dialog;
  static const int kTemplate = IDD_PMBX;
  static const int kCheck = IDC_PMBX_BREAKLINE;
  static std::vector<SettingValue> Closed() {
    return {{VALMO_PMBX_SECTION, VALMO_PMBX_BREAKLINE, "1"}, {VALMO_PMBX_SECTION, VALMO_PMBX_LINENAME, "DEFAULT"}};
  }
  static int Checked(const Dialog& dlg) { return dlg.m_bBreakLine; }
};

template <typename Case>
class LayoutFrame : public LayoutDialogTest {
 protected:
  void SetUp() override {
    LayoutDialogTest::SetUp();
    AddWireType("DEFAULT", "CONTINUOUS", "0.3", "1", "", "TW-数据");
  }
  typename Case::Dialog dlg;
};

typedef ::testing::Types<FreeCase, RectangleCase, WiringCase> LayoutDialogs;
TYPED_TEST_SUITE(LayoutFrame, LayoutDialogs);

TYPED_TEST(LayoutFrame, KeepsTheFocusOnlyWhileTheMouseWasLastOverIt) {
  this->Open(this->dlg, TypeParam::kTemplate);
  const HWND hDlg = this->dlg.GetSafeHwnd();
  EXPECT_EQ(0, ::SendMessage(hDlg, WM_ACAD_KEEPFOCUS, 0, 0)) << "the mouse has not been over it";
  PfAutoMouse(hDlg, WM_MOUSEMOVE, 4, 4);
  EXPECT_EQ(1, g_bMouseOverDlg);
  EXPECT_EQ(1, ::SendMessage(hDlg, WM_ACAD_KEEPFOCUS, 0, 0));
  EXPECT_EQ(1, ::SendMessage(hDlg, WM_ACAD_KEEPFOCUS, 0, 0)) << "asking again changes nothing";
  g_bMouseOverDlg = 0;  // as the core's watcher does when the mouse reaches the drawing
  EXPECT_EQ(0, ::SendMessage(hDlg, WM_ACAD_KEEPFOCUS, 0, 0));
}

// What the designer sees: a command waiting for input takes the focus back for the drawing unless the mouse was
// last over the dialog.
TYPED_TEST(LayoutFrame, TheHostTakesTheFocusBackUnlessTheMouseIsOverTheDialog) {
  this->Open(this->dlg, TypeParam::kTemplate);
  const HWND hDlg = this->dlg.GetSafeHwnd();
  const HWND hBox = this->Item(this->dlg, TypeParam::kCheck);
  for (const bool mouseOver : {true, false}) {
    g_bMouseOverDlg = 0;
    const auto run = this->RunPlacement([&] {
      ::SetFocus(hBox);
      if (mouseOver) PfAutoMouse(hDlg, WM_MOUSEMOVE, 4, 4);
    });
    EXPECT_EQ(RTNORM, run.pointStatus);
    if (mouseOver)
      EXPECT_EQ(hBox, ::GetFocus()) << "the dialog keeps the focus while the mouse is over it";
    else
      EXPECT_EQ(acedGetAcadDwgView()->GetSafeHwnd(), ::GetFocus()) << "the drawing view takes it back";
  }
}

TYPED_TEST(LayoutFrame, TheCloseBoxEndsTheCommandWritesTheSettingAndHidesTheDialog) {
  this->Open(this->dlg, TypeParam::kTemplate);
  const HWND hDlg = this->dlg.GetSafeHwnd();
  PfAutoCheck(this->Item(this->dlg, TypeParam::kCheck), TRUE);
  this->WriteSettings("");  // what the close box writes is not left from the click
  this->CommandLine();

  const auto run = this->RunPlacement([&] { ::SendMessage(hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); });
  PfAutoPumpMessages();  // the cancel that the close posts

  EXPECT_EQ(RTCAN, run.pointStatus) << "the point typed after the close was never asked for";
  EXPECT_EQ(RTCAN, run.result);
  const std::string shown = this->CommandLine();
  size_t cancels = 0;
  for (size_t at = shown.find("*Cancel*"); at != std::string::npos; at = shown.find("*Cancel*", at + 1)) ++cancels;
  EXPECT_EQ(2u, cancels) << "both cancel characters reach the command line:\n" << shown;
  for (const SettingValue& expected : TypeParam::Closed())
    EXPECT_EQ(expected.value, this->Setting(expected.section, expected.key)) << expected.key;
  EXPECT_TRUE(::IsWindow(hDlg)) << "the core destroys it, not the close box";
  EXPECT_FALSE(::IsWindowVisible(hDlg));

  this->dlg.ShowWindow(SW_SHOWNORMAL);
  EXPECT_TRUE(PfAutoIsChecked(this->Item(this->dlg, TypeParam::kCheck))) << "shown again with the values it held";
  EXPECT_EQ(1, TypeParam::Checked(this->dlg));
}

class LayoutSettings : public LayoutDialogTest {};

TEST_F(LayoutSettings, ReadWithDefaultsAndAsNumbersWrittenAsDecimalText) {
  WriteSettings("[jxbx]\nrowNum=abc\nrowAngle=12.5x\nlong=" + std::string(300, 'L') + "\n");
  EXPECT_EQ("2", std::string(CLayoutDlgFrame::ReadSetting("jxbx", "colNum", "2"))) << "a missing key";
  EXPECT_EQ("0", std::string(CLayoutDlgFrame::ReadSetting("nosuch", "colNum", "0"))) << "a missing section";
  EXPECT_EQ(0, CLayoutDlgFrame::ReadIntSetting("jxbx", "rowNum", "2")) << "text that is no number";
  EXPECT_DOUBLE_EQ(12.5, CLayoutDlgFrame::ReadRealSetting("jxbx", "rowAngle", "0"));
  EXPECT_EQ(std::string(255, 'L'), std::string(CLayoutDlgFrame::ReadSetting("jxbx", "long", "")))
      << "cut to the buffer";

  EXPECT_TRUE(CLayoutDlgFrame::WriteSetting("jxbx", "colNum", -7));
  EXPECT_TRUE(CLayoutDlgFrame::WriteSetting("jxbx", "rowAngle", CString("30.25")));
  EXPECT_EQ("-7", Setting("jxbx", "colNum"));
  EXPECT_EQ("30.25", Setting("jxbx", "rowAngle"));
}

}  // namespace
