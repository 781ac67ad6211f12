// The core's glue: the modeless dialog of each layout mode shown, placed where it was last left and destroyed; the
// keep-focus handshake through the message watcher; g_MakeDevPort, the connection-point dialog for a list of block
// definitions, shown over the host's frame with the drawing locked and the plug-in's resources current.
#include <gtest/gtest.h>

#include <aced.h>
#include <pfautomation.h>
#include <pfautowin.h>
#include <pfhostaccess.h>
#include <pfhostview.h>

#include <memory>
#include <string>

#include "DlgHxjb.h"
#include "DlgInfoSet.h"
#include "DlgJxbz.h"
#include "DlgLdjb.h"
#include "DlgPmbx.h"
#include "DlgRoom.h"
#include "DlgRybz.h"
#include "DlgSxbz.h"
#include "DrawingTest.h"
#include "GloableVar.h"
#include "PaletteGlue.h"
#include "ResourceHandles.h"
#include "TempDir.h"
#include "TwPaletteSet.h"
#include "ValmoSysVar.h"

namespace {

class MakeDevPort : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    PfAutomationReset();
    PfAutoRemoveDialogHandlers();
  }
  void TearDown() override {
    PfAutoRemoveDialogHandlers();
    PfAutomationReset();
    CWnd::DeleteTempMap();
    DrawingTest::TearDown();
  }

  // What the dialog saw while it was shown.
  struct Shown {
    int times = 0;
    AcAp::DocLockMode lock = AcAp::kNone;
    HINSTANCE resources = NULL;
    HWND owner = NULL;
  };
  // Answers the dialog as its buttons end it, noting what it saw.
  void AnswerWith(int answer) {
    auto shown = std::make_shared<Shown>();
    AcApDocument* current = doc;
    PfAutoOnDialog(IDD_INFOSET, [shown, current, answer](HWND hDlg) {
      ++shown->times;
      shown->lock = current->lockMode();
      shown->resources = HostResources();
      shown->owner = ::GetWindow(hDlg, GW_OWNER);
      DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hDlg))->EndDialog(answer);
    });
    seen = shown;
  }
  std::shared_ptr<Shown> seen;
};

TEST_F(MakeDevPort, AnswersOneForOkAndZeroOtherwise) {
  const std::pair<int, int> answers[] = {{IDOK, 1}, {IDCANCEL, 0}};
  for (const auto& answer : answers) {
    AnswerWith(answer.first);
    AcArray<AcDbObjectId> ids;
    ids.append(AddPoint());
    EXPECT_EQ(answer.second, g_MakeDevPort(ids)) << "dialog ended with " << answer.first;
    EXPECT_EQ(1, seen->times);
  }
}

TEST_F(MakeDevPort, ShowsTheDialogOverTheFrameWithTheDrawingLockedAndThePluginsResources) {
  const HINSTANCE before = HostResources();
  resbuf pdmode = {};
  pdmode.restype = RTSHORT;
  pdmode.resval.rint = 3;
  ASSERT_EQ(RTNORM, acedSetVar("PDMODE", &pdmode));
  AnswerWith(IDOK);
  ASSERT_EQ(1, g_MakeDevPort(AcArray<AcDbObjectId>()));
  EXPECT_EQ(AcAp::kWrite, seen->lock & AcAp::kWrite);
  EXPECT_EQ(ModuleOfFunction(&g_MakeDevPort), seen->resources);
  EXPECT_EQ(acedGetAcadFrame()->m_hWnd, seen->owner);
  EXPECT_EQ(AcAp::kNotLocked, doc->lockMode()) << "unlocked afterwards";
  EXPECT_EQ(before, HostResources()) << "the resources restored";
  int mode = -1;
  CValmoSysVar::Get("PDMODE", mode);
  EXPECT_EQ(3, mode) << "point display left as the user had it";
}

// The layout modes with a dialog: the mode, the dialog's template and the core's pointer to it.
struct ModeDialog {
  int mode;
  int templateId;
  CWnd* (*pointer)();
};
const ModeDialog kModeDialogs[] = {
    {VALMO_MODE_RYBZ, IDD_RYBZ, [] { return (CWnd*)g_pDlgRybz; }},
    {VALMO_MODE_JXBZ, IDD_JXBZ, [] { return (CWnd*)g_pDlgJxbz; }},
    {VALMO_MODE_SXJB, IDD_SXBZ, [] { return (CWnd*)g_pDlgSxbz; }},
    {VALMO_MODE_LDJB, IDD_LDJB, [] { return (CWnd*)g_pDlgLdjb; }},
    {VALMO_MODE_HXJB, IDD_HXJB, [] { return (CWnd*)g_pDlgHxjb; }},
    {VALMO_MODE_PMBX, IDD_PMBX, [] { return (CWnd*)g_pDlgPmbx; }},
    {VALMO_MODE_ROOM, IDD_ROOM, [] { return (CWnd*)g_pDlgRoom; }},
};

// The layout commands' calls on a settings file of the test's own, with the host's windows standing; every dialog
// left open is destroyed afterwards.
class LayoutGlue : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    PfAutomationReset();
    acedGetAcadDwgView();
    savedIniPath = g_CGloableVar.iniPath;
    g_CGloableVar.iniPath = dir.WindowsFile("sysconfig.ini").c_str();
    savedMode = g_iCmdSelect;
    g_strCurBlkName.Empty();
    g_bMouseOverDlg = 0;
  }
  void TearDown() override {
    for (const ModeDialog& each : kModeDialogs) {
      g_iCmdSelect = each.mode;
      destroyDlgSelect();
    }
    delPalette();
    g_iCmdSelect = savedMode;
    g_CGloableVar.iniPath = savedIniPath;
    g_strCurBlkName.Empty();
    g_bMouseOverDlg = 0;
    PfAutomationReset();
    CWnd::DeleteTempMap();
    DrawingTest::TearDown();
  }

  static void Show(int mode) {
    g_iCmdSelect = mode;
    showDlgSelect();
  }
  static void Destroy(int mode) {
    g_iCmdSelect = mode;
    destroyDlgSelect();
  }

  // A key of the window positions; "<none>" when the file lacks it.
  std::string Position(const std::string& key) const {
    char text[64] = "";
    ::GetPrivateProfileString("窗口位置", key.c_str(), "<none>", text, sizeof text, g_CGloableVar.iniPath);
    return text;
  }
  void WritePosition(int templateId, int left, int top) const {
    const std::string name = std::to_string(templateId);
    ::WritePrivateProfileString("窗口位置", (name + "X").c_str(), std::to_string(left).c_str(), g_CGloableVar.iniPath);
    ::WritePrivateProfileString("窗口位置", (name + "Y").c_str(), std::to_string(top).c_str(), g_CGloableVar.iniPath);
  }
  static CPoint TopLeft(CWnd* wnd) {
    CRect rect;
    wnd->GetWindowRect(&rect);
    return rect.TopLeft();
  }
  static void MoveTo(CWnd* wnd, int left, int top) {
    wnd->SetWindowPos(NULL, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }

  TempDir dir;
  CString savedIniPath;
  int savedMode = 0;
};

TEST_F(LayoutGlue, EachModeShowsItsOwnDialogAndDestroysItKeepingItsPlace) {
  for (const ModeDialog& each : kModeDialogs) {
    SCOPED_TRACE("mode " + std::to_string(each.mode));
    Show(each.mode);
    CWnd* dlg = each.pointer();
    ASSERT_NE(nullptr, dlg);
    EXPECT_EQ(dlg->GetSafeHwnd(), PfAutoFindDialog(each.templateId)) << "made from its own template";
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_EQ(nullptr, ::GetParent(dlg->GetSafeHwnd())) << "a top-level window";
    EXPECT_EQ(CPoint(100, 50), TopLeft(dlg)) << "no place kept yet";

    MoveTo(dlg, 200 + each.mode, 150 + each.mode);
    Destroy(each.mode);
    EXPECT_EQ(nullptr, each.pointer());
    EXPECT_EQ(nullptr, PfAutoFindDialog(each.templateId)) << "its window is gone";
    const std::string name = std::to_string(each.templateId);
    EXPECT_EQ(std::to_string(200 + each.mode), Position(name + "X"));
    EXPECT_EQ(std::to_string(150 + each.mode), Position(name + "Y"));
  }
  // Every top-level dialog has the control id 0: keys named by it would make the dialogs share one place.
  EXPECT_EQ("<none>", Position("0X"));
  EXPECT_EQ("<none>", Position("0Y"));
}

TEST_F(LayoutGlue, EachDialogOpensWhereItWasLeftNotWhereAnotherWas) {
  WritePosition(IDD_JXBZ, 300, 200);
  WritePosition(IDD_RYBZ, 420, 260);
  Show(VALMO_MODE_JXBZ);
  Show(VALMO_MODE_RYBZ);
  ASSERT_NE(nullptr, g_pDlgJxbz);
  ASSERT_NE(nullptr, g_pDlgRybz);
  EXPECT_EQ(CPoint(300, 200), TopLeft(g_pDlgJxbz));
  EXPECT_EQ(CPoint(420, 260), TopLeft(g_pDlgRybz));

  // Leaving the rectangle's dialog elsewhere moves only its own place.
  MoveTo(g_pDlgJxbz, 350, 240);
  Destroy(VALMO_MODE_JXBZ);
  Destroy(VALMO_MODE_RYBZ);
  EXPECT_EQ("350", Position("224X"));
  EXPECT_EQ("240", Position("224Y"));
  EXPECT_EQ("420", Position("232X"));
  EXPECT_EQ("260", Position("232Y"));
  Show(VALMO_MODE_JXBZ);
  ASSERT_NE(nullptr, g_pDlgJxbz);
  EXPECT_EQ(CPoint(350, 240), TopLeft(g_pDlgJxbz));
}

TEST_F(LayoutGlue, ShowingAgainShowsTheSameDialogWhereItIsNow) {
  Show(VALMO_MODE_JXBZ);
  CDlgJxbz* first = g_pDlgJxbz;
  ASSERT_NE(nullptr, first);
  MoveTo(first, 500, 400);
  first->ShowWindow(SW_HIDE);  // as its close box leaves it
  WritePosition(IDD_JXBZ, 120, 80);
  Show(VALMO_MODE_JXBZ);
  EXPECT_EQ(first, g_pDlgJxbz) << "not made again";
  EXPECT_TRUE(first->IsWindowVisible());
  EXPECT_EQ(CPoint(500, 400), TopLeft(first)) << "the place is not read anew";
}

TEST_F(LayoutGlue, ModesWithoutADialogOpenNoneAndCloseNone) {
  Show(VALMO_MODE_JXBZ);
  ASSERT_NE(nullptr, g_pDlgJxbz);
  for (int mode : {VALMO_MODE_YXDB, VALMO_MODE_YXJB, VALMO_MODE_YQDB, VALMO_MODE_YQJB, 9, -1}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Show(mode);
    Destroy(mode);
    for (const ModeDialog& each : kModeDialogs) {
      if (each.mode == VALMO_MODE_JXBZ) continue;
      EXPECT_EQ(nullptr, each.pointer()) << each.templateId;
    }
    ASSERT_NE(nullptr, g_pDlgJxbz);
    EXPECT_TRUE(g_pDlgJxbz->IsWindowVisible()) << "the rectangle's dialog stays";
  }
  EXPECT_EQ("<none>", Position("224X")) << "nothing saved";
}

TEST_F(LayoutGlue, DestroyingTakesOnlyTheDialogOfTheModeInForce) {
  Show(VALMO_MODE_JXBZ);
  Show(VALMO_MODE_RYBZ);
  Destroy(VALMO_MODE_RYBZ);
  EXPECT_EQ(nullptr, g_pDlgRybz);
  ASSERT_NE(nullptr, g_pDlgJxbz);
  EXPECT_TRUE(g_pDlgJxbz->IsWindowVisible());
  EXPECT_EQ("<none>", Position("224X"));
  Destroy(VALMO_MODE_JXBZ);
  EXPECT_EQ(nullptr, g_pDlgJxbz);
}

TEST_F(LayoutGlue, TheWiringDialogMakesItsWireTypeCurrentOnlyWhenItIsMade) {
  ::WritePrivateProfileString(VALMO_PMBX_SECTION, VALMO_PMBX_LINENAME, "超五类双绞线", g_CGloableVar.iniPath);
  g_strCurBlkName = "DEV01";
  Show(VALMO_MODE_PMBX);
  ASSERT_NE(nullptr, g_pDlgPmbx);
  EXPECT_STREQ("超五类双绞线", g_strCurBlkName);

  g_strCurBlkName = "DEV02";  // a device chosen in the palette meanwhile
  Show(VALMO_MODE_PMBX);
  EXPECT_STREQ("DEV02", g_strCurBlkName) << "shown again, not made";

  // Other dialogs leave the current block alone.
  Show(VALMO_MODE_RYBZ);
  EXPECT_STREQ("DEV02", g_strCurBlkName);
}

// The watcher as the host's loop calls it: a mouse move over the frame or the drawing view ends a dialog's hold on
// the focus; over the view, the view takes the focus; other windows and other messages leave both alone.
TEST_F(LayoutGlue, TheWatcherEndsTheDialogsHoldWhenTheMouseReachesTheDrawing) {
  Show(VALMO_MODE_JXBZ);
  ASSERT_NE(nullptr, g_pDlgJxbz);
  const HWND dialog = g_pDlgJxbz->GetSafeHwnd();
  const HWND rows = PfAutoFindControl(dialog, IDC_JXBZ_ROWNUM);
  ASSERT_NE(nullptr, rows);
  const HWND view = acedGetAcadDwgView()->GetSafeHwnd();
  const HWND frame = acedGetAcadFrame()->GetSafeHwnd();
  struct Case {
    const char* what;
    HWND over;
    UINT message;
    int flagAfter;
    HWND focusAfter;
  };
  const Case cases[] = {
      {"mouse over the view", view, WM_MOUSEMOVE, 0, view},
      {"mouse over the frame", frame, WM_MOUSEMOVE, 0, rows},
      {"mouse over the dialog", dialog, WM_MOUSEMOVE, 1, rows},
      {"mouse over a box of the dialog", rows, WM_MOUSEMOVE, 1, rows},
      {"mouse over the command line", acedGetAcadDockCmdLine()->GetSafeHwnd(), WM_MOUSEMOVE, 1, rows},
      {"mouse over the drawing's window", ::GetParent(view), WM_MOUSEMOVE, 1, rows},
      {"a click on the view", view, WM_LBUTTONDOWN, 1, rows},
      {"a key to the view", view, WM_KEYDOWN, 1, rows},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::SetFocus(rows);
    PfAutoMouse(dialog, WM_MOUSEMOVE, 5, 5);
    ASSERT_EQ(1, g_bMouseOverDlg) << "the dialog noted the mouse";
    MSG msg = {};
    msg.hwnd = c.over;
    msg.message = c.message;
    watchWinMsgHook(&msg);
    EXPECT_EQ(c.flagAfter, g_bMouseOverDlg);
    EXPECT_EQ(c.focusAfter, ::GetFocus());
  }
}

// Through the host's message loop with the hooks registered as Korvel's start-up registers them: the designer
// moves from the dialog into the drawing and the drawing has the keyboard again; the filter takes nothing.
TEST_F(LayoutGlue, TheHandshakeThroughTheHostsMessageLoop) {
  ASSERT_TRUE(acedRegisterFilterWinMsg(filterWinMsgHook));
  ASSERT_TRUE(acedRegisterWatchWinMsg(watchWinMsgHook));
  Show(VALMO_MODE_JXBZ);
  ASSERT_NE(nullptr, g_pDlgJxbz);
  const HWND rows = PfAutoFindControl(g_pDlgJxbz->GetSafeHwnd(), IDC_JXBZ_ROWNUM);
  ::SetFocus(rows);
  ::PostMessage(g_pDlgJxbz->GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
  PfPumpHostMessages();
  EXPECT_EQ(1, g_bMouseOverDlg) << "the dialog saw the mouse: nothing filtered";
  EXPECT_EQ(rows, ::GetFocus());
  const HWND view = acedGetAcadDwgView()->GetSafeHwnd();
  ::PostMessage(view, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
  PfPumpHostMessages();
  EXPECT_EQ(0, g_bMouseOverDlg);
  EXPECT_EQ(view, ::GetFocus());
  EXPECT_TRUE(acedRemoveWatchWinMsg(watchWinMsgHook));
  EXPECT_TRUE(acedRemoveFilterWinMsg(filterWinMsgHook));
}

// Where the drawing window stands in the frame: docked bars take the frame's edges from it.
CRect DrawingArea() {
  CWnd* drawing = acedGetAcadDwgView()->GetParent();
  CRect rect;
  drawing->GetWindowRect(&rect);
  acedGetAcadFrame()->ScreenToClient(&rect);
  return rect;
}

bool DockedAtTheLeft(CTwPaletteSet* set) {
  return set->IsVisible() && !set->IsFloating() && (set->GetBarStyle() & CBRS_ALIGN_LEFT) != 0;
}

TEST_F(LayoutGlue, ThePaletteIsMadeOnceDockedAtTheLeftHiddenAndShownAgain) {
  HideBlockPalette();  // before there is one: nothing to hide
  ASSERT_EQ(nullptr, g_pBlockPaletteSet);
  const CRect undocked = DrawingArea();

  insertBlockPalette();
  CTwPaletteSet* set = g_pBlockPaletteSet;
  ASSERT_NE(nullptr, set);
  ASSERT_NE(nullptr, set->GetSafeHwnd());
  EXPECT_TRUE(DockedAtTheLeft(set));
  EXPECT_GT(set->GetPaletteCount(), 0) << "a tab per image folder";
  CRect bar;
  set->GetWindowRect(&bar);
  EXPECT_EQ(bar.Width(), DrawingArea().left) << "the drawing gives the palette its left edge";

  HideBlockPalette();
  EXPECT_EQ(set, g_pBlockPaletteSet);
  EXPECT_FALSE(set->IsVisible());
  EXPECT_EQ(undocked.left, DrawingArea().left) << "the drawing has its edge back";

  insertBlockPalette();
  EXPECT_EQ(set, g_pBlockPaletteSet) << "not made again";
  EXPECT_TRUE(DockedAtTheLeft(set));
  EXPECT_EQ(bar.Width(), DrawingArea().left);
}

TEST_F(LayoutGlue, ADeletedPaletteIsMadeAnewTheNextTime) {
  delPalette();  // before there is one: nothing to delete
  insertBlockPalette();
  ASSERT_NE(nullptr, g_pBlockPaletteSet);
  const HWND first = g_pBlockPaletteSet->GetSafeHwnd();
  delPalette();
  EXPECT_EQ(nullptr, g_pBlockPaletteSet);
  EXPECT_FALSE(::IsWindow(first)) << "its window went with it";
  HideBlockPalette();
  insertBlockPalette();
  ASSERT_NE(nullptr, g_pBlockPaletteSet);
  EXPECT_TRUE(DockedAtTheLeft(g_pBlockPaletteSet));
}

TEST_F(LayoutGlue, ClosingAModesDialogHidesThePaletteInEveryMode) {
  for (int mode : {VALMO_MODE_JXBZ, VALMO_MODE_YXDB, VALMO_MODE_YQJB, VALMO_MODE_PMBX}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Show(mode);
    insertBlockPalette();
    ASSERT_NE(nullptr, g_pBlockPaletteSet);
    ASSERT_TRUE(g_pBlockPaletteSet->IsVisible());
    Destroy(mode);
    EXPECT_FALSE(g_pBlockPaletteSet->IsVisible());
  }
}

// Without the host's frame the palette's window cannot be made: nothing is kept, shown or docked, and the next
// call tries again. Run apart, as the host's windows do not come back in that process.
TEST_F(LayoutGlue, APaletteWhoseWindowCannotBeMadeIsNotKept) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        PfDestroyHostWindows();
        insertBlockPalette();
        const bool kept = g_pBlockPaletteSet != NULL;
        insertBlockPalette();
        std::exit(kept || g_pBlockPaletteSet != NULL ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
