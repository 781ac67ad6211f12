// The AcUi numeric entry box (its number read and written in the drawing's linear units, within its range) and a
// modal dialog handing the input to the drawing editor: hidden while the editor picks, the host's frame enabled for
// it, both as before afterwards, whatever the pick gave.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "aced.h"
#include "acedads.h"
#include "acui.h"
#include "db_fixture.h"
#include "dbents.h"
#include "pfautomation.h"
#include "pfautowin.h"
#include "pfresource.h"

namespace {

// The number serves twice: it picks the template, and as the text "#730" it names the dialog whose
// next opening gets queued steps.
const int IDD_NUMBER = 730;
const int IDC_NUMBER = 1001;
const int IDC_PICK = 1002;
const int IDD_INNER = 731;

// Both templates carry the same control ids, so one dialog class can run either of them, and a
// nested dialog differs from its owner only by its id and caption.
PfDialogTemplate NumberTemplate(int id, const char* caption) {
  return {id,
          caption,
          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
          0,
          0,
          0,
          160,
          40,
          "MS Shell Dlg",
          8,
          {{"EDIT", "", IDC_NUMBER, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, 7, 7, 60, 12},
           {"BUTTON", "拾取", IDC_PICK, BS_PUSHBUTTON | WS_TABSTOP, 0, 70, 7, 40, 14},
           {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 114, 7, 40, 14}}};
}

const PfResourceTable kResources = {
    {NumberTemplate(IDD_NUMBER, "数值"), NumberTemplate(IDD_INNER, "内层")}, {}, {}, {}};
PF_RESOURCES(kResources);

// A dialog with a numeric box, counting the box's change notices; its pick button runs `pick` between the editor
// command's ends.
class NumberDialog : public CAcUiDialog {
 public:
  // The hand-over tests pass the host's frame or another dialog as pParent, because the modal loop
  // disables its parent and the tests watch that state change.
  explicit NumberDialog(int idd = IDD_NUMBER, CWnd* pParent = NULL) : CAcUiDialog(idd, pParent) {}

  CAcUiNumericEdit m_number;
  int changes = 0;
  std::function<void(NumberDialog&)> onPick;

 protected:
  // m_number gets its window here, when the dialog initialises, so tests may use the box only from
  // steps that run while the dialog is open.
  void DoDataExchange(CDataExchange* pDX) override {
    CAcUiDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_NUMBER, m_number);
  }
  // Change notices are counted and still passed on to the base class. A pick click is consumed
  // once onPick has returned, so a whole editor command runs inside this one message.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_NUMBER && HIWORD(wParam) == EN_CHANGE) ++changes;
    if (LOWORD(wParam) == IDC_PICK && HIWORD(wParam) == BN_CLICKED && onPick) {
      onPick(*this);
      return TRUE;
    }
    return CAcUiDialog::OnCommand(wParam, lParam);
  }
};

class AcUiEditorTest : public EditorTest {
 protected:
  // Automation state and dialog steps are cleared before each test, since steps left by an earlier
  // one would run in this test's dialogs.
  void SetUp() override {
    EditorTest::SetUp();
    PfAutomationReset();
    PfAutoRemoveDialogHandlers();
    frame = acedGetAcadFrame();
    ASSERT_NE(nullptr, frame);
  }
  void TearDown() override {
    PfAutoRemoveDialogHandlers();
    PfAutomationReset();
    CWnd::DeleteTempMap();
    EditorTest::TearDown();
  }
  // LUNITS 2 is decimal and 4 is feet and inches; LUPREC sets the precision that Convert writes
  // with. A failed assertion here leaves only this helper, not the calling test.
  void Units(short lunits, short luprec) {
    ASSERT_EQ(RTNORM, pfSetShortVar("LUNITS", lunits));
    ASSERT_EQ(RTNORM, pfSetShortVar("LUPREC", luprec));
  }
  // Runs the dialog with the host's frame as parent; act works in it, then it is cancelled.
  void Run(NumberDialog& dlg, const std::function<void(HWND)>& act) {
    // The step has to be queued before DoModal, which does not return until the dialog ends.
    // Holding act by reference is sound because the step runs inside that call, while act still
    // exists.
    PfAutoOnNextDialog("#" + std::to_string(IDD_NUMBER), [&act](HWND hDlg) {
      act(hDlg);
      ::EndDialog(hDlg, IDCANCEL);
    });
    dlg.DoModal();
  }

  CWnd* frame = nullptr;
};

// One text for Validate. Feet and inches count in inches: 1'6" is 18 and lies within 0 .. 100,
// while 9' is 108 and does not.
struct Validation {
  short lunits;
  const char* text;
  bool ranged;  // to 0 .. 100
  BOOL valid;
};

// Blanks around a number are accepted, but trailing text, a decimal comma or an empty box are not.
// Both ends of the range belong to it: 0 and 100 pass, 100.01 fails.
const Validation kValidations[] = {
    {2, "12.5", false, TRUE},  {2, " 12.5 ", false, TRUE}, {2, "12.5mm", false, FALSE}, {2, "", false, FALSE},
    {2, "  ", false, FALSE},   {2, "abc", false, FALSE},   {2, "1,5", false, FALSE},    {2, "-3", false, TRUE},
    {2, "-3", true, FALSE},    {2, "100", true, TRUE},     {2, "0", true, TRUE},        {2, "100.01", true, FALSE},
    {4, "1'6\"", false, TRUE}, {4, "1'6\"", true, TRUE},   {4, "9'", true, FALSE},
};

TEST_F(AcUiEditorTest, NumericBoxValidatesTheWholeTextAsANumberOfTheDrawingsUnitsWithinItsRange) {
  NumberDialog dlg;
  std::vector<std::string> wrong;
  Run(dlg, [&](HWND hDlg) {
    for (const Validation& row : kValidations) {
      Units(row.lunits, 4);
      if (row.ranged) dlg.m_number.SetRange(0.0, 100.0);
      ::SetDlgItemText(hDlg, IDC_NUMBER, row.text);
      // Mismatches are collected instead of asserted one by one, so a single failure lists each
      // wrong row with its units.
      if (dlg.m_number.Validate() != row.valid)
        wrong.push_back(std::string(row.text) + " in units " + std::to_string(row.lunits));
      // The one box serves all the rows, so the range is widened again; otherwise 0 .. 100 would
      // still bind later rows that are not ranged.
      dlg.m_number.SetRange(-1e300, 1e300);
    }
  });
  EXPECT_EQ(std::vector<std::string>(), wrong);
}

struct Conversion {
  short lunits, luprec;
  const char* typed;
  const char* shown;
};

// Precision rounds as well as pads: 7.6 at precision 0 becomes 8, and 0.1 at precision 4 becomes
// 0.1000. In feet and inches a bare 18 means inches and is shown as 1'-6".
const Conversion kConversions[] = {
    {2, 4, "0.1", "0.1000"}, {2, 2, "3.14159", "3.14"}, {2, 0, " 7.6 ", "8"}, {2, 4, "abc", "abc"},
    {4, 2, "18", "1'-6\""},  {4, 2, "1'6\"", "1'-6\""}, {2, 4, "", ""},       {2, 4, "-2.5", "-2.5000"},
};

TEST_F(AcUiEditorTest, ConvertRewritesANumberInTheCurrentUnitsAndLeavesOtherTextAlone) {
  NumberDialog dlg;
  std::vector<std::string> shown;
  Run(dlg, [&](HWND hDlg) {
    for (const Conversion& row : kConversions) {
      Units(row.lunits, row.luprec);
      ::SetDlgItemText(hDlg, IDC_NUMBER, row.typed);
      dlg.m_number.Convert();
      shown.push_back(PfAutoGetText(::GetDlgItem(hDlg, IDC_NUMBER)));
    }
  });
  // Both bounds are checked so that a short result list is not read past its end; the size
  // comparison below then reports the missing rows.
  for (size_t i = 0; i < shown.size() && i < std::size(kConversions); ++i)
    EXPECT_EQ(kConversions[i].shown, shown[i]) << kConversions[i].typed;
  EXPECT_EQ(std::size(kConversions), shown.size());
}

TEST_F(AcUiEditorTest, ConvertSendsNoChangeNoticeWhenTheTextStaysAsItIs) {
  NumberDialog dlg;
  int before = -1, after = -1;
  Run(dlg, [&](HWND hDlg) {
    Units(2, 2);
    ::SetDlgItemText(hDlg, IDC_NUMBER, "1.50");
    // The count is taken after the text is set, because setting it raises a notice of its own. At
    // two decimals "1.50" is already what Convert would write.
    before = dlg.changes;
    dlg.m_number.Convert();
    after = dlg.changes;
  });
  EXPECT_EQ(before, after);
}

// What the dialog and the frame looked like while the editor picked, and after.
struct EditorSeen {
  // The starting values are the opposite of what the tests expect, so a pick that never runs fails
  // the checks.
  int status = -1;
  bool hiddenDuring = false, frameEnabledDuring = false;
  bool shownAfter = false, frameEnabledAfter = true;
  bool focusBack = false;
};

// A pick from inside the dialog: Complete after a good pick, Cancel after any other.
template <class Pick>
void PickInside(NumberDialog& dlg, CWnd* frame, EditorSeen& seen, Pick pick) {
  // pick is copied into the handler, but seen is held by reference and must live until the dialog
  // has ended.
  dlg.onPick = [frame, &seen, pick](NumberDialog& self) {
    // The focus is noted before the hand-over, since a hidden window cannot keep it.
    const HWND hFocus = ::GetFocus();
    self.BeginEditorCommand();
    seen.hiddenDuring = !::IsWindowVisible(self.GetSafeHwnd());
    seen.frameEnabledDuring = ::IsWindowEnabled(frame->GetSafeHwnd()) != FALSE;
    seen.status = pick();
    if (seen.status == RTNORM)
      self.CompleteEditorCommand();
    else
      self.CancelEditorCommand();
    // These states are read while the modal loop is still running, so the frame has to be disabled
    // again here; it is enabled for good only when the loop ends.
    seen.shownAfter = ::IsWindowVisible(self.GetSafeHwnd()) != FALSE;
    seen.frameEnabledAfter = ::IsWindowEnabled(frame->GetSafeHwnd()) != FALSE;
    seen.focusBack = hFocus != NULL && ::IsChild(self.GetSafeHwnd(), hFocus) && ::GetFocus() == hFocus;
  };
}

TEST_F(AcUiEditorTest, PicksFromInsideAModalDialogHideItAndGiveItBackWhateverTheyGave) {
  // The line gives the entity case something to hit at (5,0), its midpoint; the miss at 500,500 is
  // far from it.
  const AcDbObjectId line = add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  ads_point got = {0, 0, 0};
  ads_name picked = {0, 0};
  struct Case {
    const char* name;
    std::function<void()> queue;
    std::function<int()> pick;
    int status;
  };
  // Each case pairs the queued input with the editor call that reads it and the status expected.
  // Only RTNORM leads to Complete; RTCAN and RTERROR take the Cancel path.
  const Case cases[] = {
      {"point", [] { PfEditorPushInput("3,4"); }, [&got] { return acedGetPoint(nullptr, "\n第一点：", got); }, RTNORM},
      {"corner", [] { PfEditorPushInput("7,9"); },
       [&got] {
         const ads_point from = {0, 0, 0};
         return acedGetCorner(from, "\n对角点：", got);
       },
       RTNORM},
      {"entity", [line] { PfEditorPushPick(line, AcGePoint3d(5, 0, 0)); },
       [&got, &picked] { return acedEntSel("\n选择：", picked, got); }, RTNORM},
      {"Esc", [] { PfEditorPushCancel(); }, [&got] { return acedGetPoint(nullptr, "\n第一点：", got); }, RTCAN},
      {"miss", [] { PfEditorPushInput("500,500"); }, [&got, &picked] { return acedEntSel("\n选择：", picked, got); },
       RTERROR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NumberDialog dlg(IDD_NUMBER, frame);
    EditorSeen seen;
    PickInside(dlg, frame, seen, c.pick);
    bool frameDisabledBefore = false, shownBefore = false;
    Run(dlg, [&](HWND hDlg) {
      frameDisabledBefore = !::IsWindowEnabled(frame->GetSafeHwnd());
      shownBefore = ::IsWindowVisible(hDlg) != FALSE;
      // The input must be waiting before the click, because the pick reads it from within the
      // click's handler.
      c.queue();
      PfAutoClick(::GetDlgItem(hDlg, IDC_PICK));
    });
    // This is the baseline: had the frame been enabled from the start, finding it enabled during
    // the pick would prove nothing.
    EXPECT_TRUE(frameDisabledBefore && shownBefore) << "a modal dialog over its disabled parent";
    EXPECT_EQ(c.status, seen.status);
    EXPECT_TRUE(seen.hiddenDuring);
    EXPECT_TRUE(seen.frameEnabledDuring) << "the editor takes the input";
    EXPECT_TRUE(seen.shownAfter);
    EXPECT_FALSE(seen.frameEnabledAfter) << "modal again";
    EXPECT_TRUE(seen.focusBack) << "the focus back on the control that had it";
    // Input left over would be read by the next case's pick.
    EXPECT_EQ(0u, PfEditorPendingInput());
  }
  EXPECT_TRUE(::IsWindowEnabled(frame->GetSafeHwnd())) << "the loop enables its parent when it ends";
}

TEST_F(AcUiEditorTest, APickFromANestedDialogHidesItsOwnersTooAndBringsAllBack) {
  bool outerHidden = false, innerHidden = false, frameEnabled = false;
  bool outerShown = false, innerShown = false, outerStillDisabled = false;
  int status = -1;
  NumberDialog outer(IDD_NUMBER, frame);
  // The calls nest: the outer click opens the inner dialog, whose own click starts the editor
  // command, so everything below is recorded with both modal loops running.
  outer.onPick = [&](NumberDialog& self) {
    NumberDialog inner(IDD_INNER, &self);
    inner.onPick = [&](NumberDialog& in) {
      in.BeginEditorCommand();
      innerHidden = !::IsWindowVisible(in.GetSafeHwnd());
      outerHidden = !::IsWindowVisible(self.GetSafeHwnd());
      frameEnabled = ::IsWindowEnabled(frame->GetSafeHwnd()) != FALSE;
      ads_point got;
      status = acedGetPoint(nullptr, "\n点：", got);
      in.CompleteEditorCommand();
      innerShown = ::IsWindowVisible(in.GetSafeHwnd()) != FALSE;
      outerShown = ::IsWindowVisible(self.GetSafeHwnd()) != FALSE;
      // Although shown again, the outer dialog must stay disabled, as the inner loop has not ended
      // yet.
      outerStillDisabled = !::IsWindowEnabled(self.GetSafeHwnd());
    };
    // Queued before the inner DoModal blocks. Ending the inner dialog lets the outer handler
    // return, after which Run can end the outer one.
    PfAutoOnNextDialog("#" + std::to_string(IDD_INNER), [](HWND hIn) {
      PfAutoClick(::GetDlgItem(hIn, IDC_PICK));
      ::EndDialog(hIn, IDCANCEL);
    });
    inner.DoModal();
  };
  Run(outer, [](HWND hDlg) {
    PfEditorPushInput("1,2");
    PfAutoClick(::GetDlgItem(hDlg, IDC_PICK));
  });
  EXPECT_EQ(RTNORM, status);
  EXPECT_TRUE(innerHidden && outerHidden);
  EXPECT_TRUE(frameEnabled);
  EXPECT_TRUE(innerShown && outerShown);
  EXPECT_TRUE(outerStillDisabled) << "the inner dialog's loop still holds its owner";
}

TEST_F(AcUiEditorTest, EndingWithoutABeginChangesNothingAndCompleteMayLeaveTheDialogHidden) {
  NumberDialog dlg(IDD_NUMBER, frame);
  bool shownAfterStrayEnds = false, frameDisabledAfterStrayEnds = false;
  bool hiddenAfterComplete = false, frameDisabledAfterComplete = false;
  Run(dlg, [&](HWND hDlg) {
    // Neither call has a matching begin, so the dialog must stay visible and the frame disabled.
    dlg.CompleteEditorCommand();
    dlg.CancelEditorCommand();
    shownAfterStrayEnds = ::IsWindowVisible(hDlg) != FALSE;
    frameDisabledAfterStrayEnds = !::IsWindowEnabled(frame->GetSafeHwnd());
    dlg.BeginEditorCommand();
    dlg.BeginEditorCommand();  // already handed over: nothing more to hide
    // One end balances both begins. FALSE leaves the dialog hidden, yet the frame is disabled
    // again because the modal loop goes on until Run ends the dialog.
    dlg.CompleteEditorCommand(FALSE);
    hiddenAfterComplete = !::IsWindowVisible(hDlg);
    frameDisabledAfterComplete = !::IsWindowEnabled(frame->GetSafeHwnd());
  });
  EXPECT_TRUE(shownAfterStrayEnds);
  EXPECT_TRUE(frameDisabledAfterStrayEnds);
  EXPECT_TRUE(hiddenAfterComplete) << "a dialog that ends next is not shown again";
  EXPECT_TRUE(frameDisabledAfterComplete);
}

}  // namespace
