// The connection-point dialog as its callers open it: made from dialog 264 with its controls, shown modally; clicks
// on its preview placed as input and output points where they land, stored points shown and written back, failed
// writes reported with the dialog left open, and the point display left as the user had it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pfautowin.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dbents.h>
#include <pfautomation.h>
#include <pfcapture.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "DlgInfoSet.h"
#include "PaletteGlue.h"
#include "UiTestSupport.h"
#include "ValmoBlk.h"
#include "ValmoPortDef.h"
#include "ValmoSysVar.h"

namespace {

// The dialog with its bound controls in view.
class ProbedInfoSet : public CDlgInfoSet {
 public:
  using CDlgInfoSet::CDlgInfoSet;
  using CDlgInfoSet::m_blockIds;
  using CDlgInfoSet::m_chkEdit;
  using CDlgInfoSet::m_cmbName;
  using CDlgInfoSet::m_markers;
  using CDlgInfoSet::m_preview;
  using CDlgInfoSet::m_rdoAdd;
  using CDlgInfoSet::m_rdoDelete;
  using CDlgInfoSet::m_rdoInput;
  using CDlgInfoSet::m_rdoOutput;
};

class InfoSet : public DialogTest {
 protected:
  // PDMODE is a short integer variable, so the value must go in as RTSHORT in the rint member.
  void SetPdmode(int mode) {
    resbuf value = {};
    value.restype = RTSHORT;
    value.resval.rint = short(mode);
    ASSERT_EQ(RTNORM, acedSetVar("PDMODE", &value));
  }
  static int Pdmode() {
    // If the variable cannot be read, the start value of -1 remains, which matches none of the
    // modes the tests set.
    int mode = -1;
    CValmoSysVar::Get("PDMODE", mode);
    return mode;
  }
  // Ends the dialog as its confirm button will.
  static void Confirm(HWND hDlg) {
    // FromHandlePermanent returns only the object already attached to the window and never makes a
    // temporary one, so this is the very dialog that DoModal is running.
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hDlg));
    ASSERT_NE(nullptr, pDlg);
    pDlg->EndDialog(IDOK);
  }
};

// The texts and the state of the controls are gathered while the dialog is up and compared after
// it has ended, when its windows are gone.
TEST_F(InfoSet, ShowsItsControlsAndEndsAsItsConfirmButtonWill) {
  AcArray<AcDbObjectId> ids;
  ids.append(AddPoint());
  ProbedInfoSet dlg(ids, NULL);
  EXPECT_EQ(1, dlg.m_blockIds.length()) << "the ids are copied";
  std::string title;
  std::vector<std::string> captions;
  std::vector<bool> bound;
  LONG checkStyle = 0;
  PfAutoOnDialog(IDD_INFOSET, [&](HWND hDlg) {
    title = PfAutoGetText(hDlg);
    for (int id : {IDC_INFOSET_EDIT, IDC_INFOSET_ADD, IDC_INFOSET_DELETE, IDC_INFOSET_INPUT, IDC_INFOSET_OUTPUT,
                   IDC_INFOSET_CONFIRM, IDCANCEL})
      captions.push_back(ItemText(hDlg, id));
    checkStyle = ::GetWindowLong(PfAutoFindControl(hDlg, IDC_INFOSET_EDIT), GWL_STYLE);
    const std::pair<const CWnd*, int> controls[] = {
        {&dlg.m_cmbName, IDC_INFOSET_NAME},   {&dlg.m_chkEdit, IDC_INFOSET_EDIT},
        {&dlg.m_rdoAdd, IDC_INFOSET_ADD},     {&dlg.m_rdoDelete, IDC_INFOSET_DELETE},
        {&dlg.m_rdoInput, IDC_INFOSET_INPUT}, {&dlg.m_rdoOutput, IDC_INFOSET_OUTPUT}};
    for (const auto& control : controls)
      bound.push_back(control.first->m_hWnd != NULL &&
                      control.first->m_hWnd == PfAutoFindControl(hDlg, control.second));
    // The preview is only looked for, not compared with its member. With the six controls above it
    // makes the seven entries expected below.
    bound.push_back(PfAutoFindControl(hDlg, IDC_INFOSET_PREVIEW) != NULL);
    Confirm(hDlg);
  });
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ("设备信息设置", title);
  EXPECT_EQ((std::vector<std::string>{"编辑连接点", "增加连接点", "删除连接点", "输入点", "输出点", "确定", "取消"}),
            captions);
  // The kind of a button is a number held in the low bits, not a single flag, so it has to be cut
  // out with BS_TYPEMASK before it is compared.
  EXPECT_EQ(BS_AUTOCHECKBOX | BS_LEFTTEXT, checkStyle & (BS_TYPEMASK | BS_LEFTTEXT)) << "a check box, text at the left";
  EXPECT_EQ(std::vector<bool>(7, true), bound);
}

// Made without ids, the dialog has an empty block list and must still open and cancel.
TEST_F(InfoSet, CancelButtonEndsWithCancel) {
  ProbedInfoSet dlg(NULL);
  EXPECT_EQ(0, dlg.m_blockIds.length());
  PfAutoOnDialog(IDD_INFOSET, [](HWND hDlg) { PfAutoClick(PfAutoFindControl(hDlg, IDCANCEL)); });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

// The block around the dialog ends before PDMODE is read, so the user's mode may be put back as
// late as the destructor.
TEST_F(InfoSet, LeavesPointDisplayAsTheUserHadIt) {
  for (int mode : {0, 3, 35}) {
    SCOPED_TRACE(mode);
    SetPdmode(mode);
    AcArray<AcDbObjectId> ids;
    ids.append(AddPoint());
    {
      ProbedInfoSet dlg(ids, NULL);
      PfAutoOnDialog(IDD_INFOSET, [](HWND hDlg) { PfAutoClick(PfAutoFindControl(hDlg, IDC_INFOSET_CONFIRM)); });
      EXPECT_EQ(IDOK, dlg.DoModal());
    }
    EXPECT_EQ(mode, Pdmode());
  }
}

// A symbol to place points on: a box from (0, 0) to (10, 6), with the points stored as given.
class InfoSetPoints : public InfoSet {
 protected:
  // Builds the block first and then attaches the points, since the points are stored on the
  // block's own record.
  AcDbObjectId AddSymbol(const char* name, const std::vector<AcGePoint3d>& inputs = {},
                         const std::vector<AcGePoint3d>& outputs = {}) {
    AcArray<AcDbEntity*> entities;
    const AcGePoint3d corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 6, 0}, {0, 6, 0}};
    // The remainder closes the box: for i = 3 the line runs from the last corner back to corner 0.
    for (int i = 0; i < 4; ++i) entities.append(new AcDbLine(corners[i], corners[(i + 1) % 4]));
    const AcDbObjectId id = CValmoBlk::makeABlock(name, entities);
    Store(id, inputs, CValmoPortDef::kInputPointsApp);
    Store(id, outputs, CValmoPortDef::kOutputPointsApp);
    return id;
  }
  static void Store(AcDbObjectId id, const std::vector<AcGePoint3d>& points, const char* app) {
    // A symbol without points gets no record, so it looks like one that was never edited.
    if (points.empty()) return;
    AcArray<AcGePoint3d> list;
    for (const AcGePoint3d& p : points) list.append(p);
    ASSERT_EQ(1, CValmoPortDef::addDevPortByHand(id, list, app));
  }
  // The call's result is not looked at: with nothing stored the list stays empty, and the tests
  // compare that.
  static std::vector<AcGePoint3d> Stored(AcDbObjectId id, const char* app) {
    AcArray<AcGePoint3d> list;
    CValmoPortDef::getDevPortByHand(id, list, app);
    return std::vector<AcGePoint3d>(list.asArrayPtr(), list.asArrayPtr() + list.length());
  }
  // The cast is valid only for a dialog the test made as a ProbedInfoSet. The dialog opened by
  // g_MakeDevPort is not one, so that test must not use this.
  static ProbedInfoSet& Dialog(HWND hDlg) {
    return *static_cast<ProbedInfoSet*>(DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hDlg)));
  }
  // Clicks the preview where the point of the block shows.
  static void ClickAt(HWND hDlg, const AcGePoint3d& world) {
    // Through the control itself: the dialog may be the core's own, not the probed kind.
    CValmoBtnBlkView* pPreview =
        DYNAMIC_DOWNCAST(CValmoBtnBlkView, CWnd::FromHandlePermanent(::GetDlgItem(hDlg, IDC_INFOSET_PREVIEW)));
    ASSERT_NE(nullptr, pPreview);
    CValmoBtnBlkView& preview = *pPreview;
    ASSERT_NE(nullptr, preview.view());
    // A copy, because transformBy changes the point in place.
    AcGePoint3d p = world;
    p.transformBy(preview.view()->worldToDeviceMatrix());
    CRect client;
    preview.GetClientRect(&client);
    // The view counts y upwards from the bottom, the window downwards from the top. In a preview
    // 200 pixels high, a y of 50 from the view becomes 150. Rounding to whole pixels moves the
    // point a little, so stored points are compared with a tolerance.
    const int x = int(std::lround(p.x)), y = int(std::lround(client.Height() - p.y));
    PfAutoMouse(preview.m_hWnd, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    PfAutoMouse(preview.m_hWnd, WM_LBUTTONUP, x, y, 0);
  }
  static void Check(HWND hDlg, int id) { PfAutoCheck(PfAutoFindControl(hDlg, id), TRUE); }
  static void Click(HWND hDlg, int id) { PfAutoClick(PfAutoFindControl(hDlg, id)); }
  static void SavePng(HWND hWnd, const char* name) {
    // The picture goes beside the test program, whatever folder the test was started from.
    const std::string folder = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    EXPECT_TRUE(PfSaveWindowPng(hWnd, (folder + "/" + name).c_str()));
  }
  // Opens a new dialog on the one block, so a second Run on it starts from what the first one
  // stored. Nothing in Run ends the dialog: the steps must click confirm or cancel themselves.
  int Run(AcDbObjectId id, std::function<void(HWND)> steps) {
    AcArray<AcDbObjectId> ids;
    ids.append(id);
    ProbedInfoSet dlg(ids, NULL);
    PfAutoOnDialog(IDD_INFOSET, steps);
    return int(dlg.DoModal());
  }
};

// Compares the points in order, each within 0.05 drawing units. That allows for the pixel a click
// falls on and still tells apart points 0.1 apart, as 2 and 2.1 in the removal test.
MATCHER_P(PointsNear, expected, "") {
  // Comes first, because the loop reads expected at the indices of arg.
  if (arg.size() != expected.size()) return false;
  for (size_t i = 0; i < arg.size(); ++i)
    if (arg[i].distanceTo(expected[i]) > 0.05) return false;
  return true;
}

// Adding input points is what the dialog starts with, so the first two clicks need no choice; the
// third comes after switching to output. The corner 0,0 shows that a click on the symbol's own
// edge is kept like any other.
TEST_F(InfoSetPoints, ClicksOnThePreviewBecomeInputAndOutputPointsWhereTheyLand) {
  const AcDbObjectId id = AddSymbol("新设备");
  int markers = 0;
  EXPECT_EQ(IDOK, Run(id, [&](HWND hDlg) {
              EXPECT_EQ("新设备", ItemText(hDlg, IDC_INFOSET_NAME));
              ClickAt(hDlg, AcGePoint3d(2, 3, 0));
              ClickAt(hDlg, AcGePoint3d(0, 0, 0));
              Check(hDlg, IDC_INFOSET_OUTPUT);
              ClickAt(hDlg, AcGePoint3d(8, 3, 0));
              markers = Dialog(hDlg).m_markers.length();
              SavePng(hDlg, "DlgInfoSet.png");
              Click(hDlg, IDC_INFOSET_CONFIRM);
            }));
  EXPECT_EQ(3, markers);
  EXPECT_THAT(Stored(id, CValmoPortDef::kInputPointsApp), PointsNear(std::vector<AcGePoint3d>{{2, 3, 0}, {0, 0, 0}}));
  EXPECT_THAT(Stored(id, CValmoPortDef::kOutputPointsApp), PointsNear(std::vector<AcGePoint3d>{{8, 3, 0}}));
  AcDbObjectId marker;
  EXPECT_EQ(1, CValmoBlk::GetBlockId(CValmoPortDef::kInputPointsApp, marker, db)) << "the marker blocks are made";
  EXPECT_EQ(1, CValmoBlk::GetBlockId(CValmoPortDef::kOutputPointsApp, marker, db));
}

// Nothing is clicked in the preview, so the markers can only come from the stored points, and
// confirming must write the same points in the same order.
TEST_F(InfoSetPoints, StoredPointsAreShownAndWrittenBackAsTheyWere) {
  const std::vector<AcGePoint3d> inputs{{1, 1, 0}, {2, 2, 0}}, outputs{{9, 5, 0}};
  const AcDbObjectId id = AddSymbol("配线架", inputs, outputs);
  int markers = 0;
  EXPECT_EQ(IDOK, Run(id, [&](HWND hDlg) {
              markers = Dialog(hDlg).m_markers.length();
              Click(hDlg, IDC_INFOSET_CONFIRM);
            }));
  EXPECT_EQ(3, markers);
  EXPECT_THAT(Stored(id, CValmoPortDef::kInputPointsApp), PointsNear(inputs));
  EXPECT_THAT(Stored(id, CValmoPortDef::kOutputPointsApp), PointsNear(outputs));
}

// A click at 2.05 lies midway between the markers at 2 and 2.1, so both are near it and only the
// first may go. Of three markers two are left. The second run removes those too.
TEST_F(InfoSetPoints, ARemovingClickTakesTheFirstMarkerNearItAndNoneLeftRemovesThePoints) {
  const AcDbObjectId id = AddSymbol("面板", {{2, 3, 0}, {2.1, 3, 0}}, {{8, 3, 0}});
  EXPECT_EQ(IDOK, Run(id, [&](HWND hDlg) {
              Check(hDlg, IDC_INFOSET_DELETE);
              ClickAt(hDlg, AcGePoint3d(2.05, 3, 0));
              ClickAt(hDlg, AcGePoint3d(5, 5, 0));  // near none
              EXPECT_EQ(2, Dialog(hDlg).m_markers.length());
              Click(hDlg, IDC_INFOSET_CONFIRM);
            }));
  EXPECT_THAT(Stored(id, CValmoPortDef::kInputPointsApp), PointsNear(std::vector<AcGePoint3d>{{2.1, 3, 0}}));
  EXPECT_EQ(IDOK, Run(id, [&](HWND hDlg) {
              Check(hDlg, IDC_INFOSET_DELETE);
              ClickAt(hDlg, AcGePoint3d(2.1, 3, 0));
              ClickAt(hDlg, AcGePoint3d(8, 3, 0));
              Click(hDlg, IDC_INFOSET_CONFIRM);
            }));
  // With no points left the record itself must be gone, not kept with an empty list.
  EXPECT_EQ("", XDataText(id, CValmoPortDef::kInputPointsApp));
  EXPECT_EQ("", XDataText(id, CValmoPortDef::kOutputPointsApp));
}

// With editing off, neither a click nor confirm has any effect. Editing is then switched on again
// and a point added, so the cancel that follows really has a change to drop.
TEST_F(InfoSetPoints, WithEditingOffClicksChangeNothingAndConfirmKeepsTheDialogOpen) {
  const AcDbObjectId id = AddSymbol("面板", {{2, 3, 0}});
  bool stillOpen = false;
  EXPECT_EQ(IDCANCEL, Run(id, [&](HWND hDlg) {
              PfAutoCheck(PfAutoFindControl(hDlg, IDC_INFOSET_EDIT), FALSE);
              EXPECT_FALSE(::IsWindowEnabled(PfAutoFindControl(hDlg, IDC_INFOSET_INPUT)));
              ClickAt(hDlg, AcGePoint3d(5, 5, 0));
              EXPECT_EQ(1, Dialog(hDlg).m_markers.length());
              Click(hDlg, IDC_INFOSET_CONFIRM);
              stillOpen = ::IsWindow(hDlg) && ::IsWindowVisible(hDlg);
              PfAutoCheck(PfAutoFindControl(hDlg, IDC_INFOSET_EDIT), TRUE);
              ClickAt(hDlg, AcGePoint3d(5, 5, 0));
              Click(hDlg, IDCANCEL);
            }));
  EXPECT_TRUE(stillOpen);
  EXPECT_THAT(Stored(id, CValmoPortDef::kInputPointsApp), PointsNear(std::vector<AcGePoint3d>{{2, 3, 0}}))
      << "cancel saves nothing";
}

TEST_F(InfoSetPoints, AFailedWriteIsReportedAndTheDialogStaysOpen) {
  const AcDbObjectId id = AddSymbol("新设备");
  std::string reported;
  bool stillOpen = false;
  EXPECT_EQ(IDOK, Run(id, [&](HWND hDlg) {
              ClickAt(hDlg, AcGePoint3d(2, 3, 0));
              AcDbBlockTableRecord* held = nullptr;  // someone else has the block open for write
              // An object open for write cannot be opened by anyone else, so the dialog's own
              // write fails until this one is closed.
              ASSERT_EQ(Acad::eOk, acdbOpenObject(held, id, AcDb::kForWrite));
              CommandLine();
              Click(hDlg, IDC_INFOSET_CONFIRM);
              reported = CommandLine();
              stillOpen = ::IsWindow(hDlg) && ::IsWindowVisible(hDlg);
              // Closed before the second confirm, which can then write. The IDOK expected from Run
              // comes from that second click.
              held->close();
              Click(hDlg, IDC_INFOSET_CONFIRM);
            }));
  EXPECT_NE(std::string::npos, reported.find(VALMO_INFOSET_WRITE_FAILED)) << reported;
  EXPECT_TRUE(stillOpen);
  EXPECT_THAT(Stored(id, CValmoPortDef::kInputPointsApp), PointsNear(std::vector<AcGePoint3d>{{2, 3, 0}}))
      << "written once the block was free";
}

// The handler is set directly, because g_MakeDevPort opens its own dialog. The write is made to
// fail and the dialog cancelled, so the function must return 0 and leave nothing stored.
TEST_F(InfoSetPoints, MakeDevPortSucceedsOnlyWhenThePointsAreStored) {
  const AcDbObjectId id = AddSymbol("新设备");
  AcDbBlockTableRecord* held = nullptr;
  PfAutoOnDialog(IDD_INFOSET, [&](HWND hDlg) {
    ClickAt(hDlg, AcGePoint3d(2, 3, 0));
    ASSERT_EQ(Acad::eOk, acdbOpenObject(held, id, AcDb::kForWrite));
    Click(hDlg, IDC_INFOSET_CONFIRM);  // cannot be written: the user gives up
    // Closed here so that Stored can open the block afterwards.
    held->close();
    Click(hDlg, IDCANCEL);
  });
  AcArray<AcDbObjectId> ids;
  ids.append(id);
  EXPECT_EQ(0, g_MakeDevPort(ids));
  EXPECT_TRUE(Stored(id, CValmoPortDef::kInputPointsApp).empty());
}

// One point is added to the first block before the second is chosen. Yes stores it and moves on,
// no drops it and moves on; if yes cannot be carried out, the dialog stays on the first block with
// its marker still there.
TEST_F(InfoSetPoints, SwitchingBlocksAsksWhetherToSaveTheChanges) {
  const struct {
    const char* name;
    const char* answer;
    bool writeBlocked;
    const char* shownAfter;  // A: the first block, B: the second
    size_t storedOnFirst;
    int markersAfter;
  } cases[] = {
      {"yes", "IDYES", false, "B", 1, 0},
      {"no", "IDNO", false, "B", 0, 0},
      {"yes, but the write fails: nothing is lost", "IDYES", true, "A", 0, 1},
  };
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All rounds share one drawing, so each gets block names of its own: A1 and B1, then A2 and
    // B2.
    const std::string suffix = std::to_string(++round);
    const AcDbObjectId first = AddSymbol(("A" + suffix).c_str()), second = AddSymbol(("B" + suffix).c_str());
    AcArray<AcDbObjectId> ids;
    ids.append(first);
    ids.append(second);
    ProbedInfoSet dlg(ids, NULL);
    // The answer is queued before the dialog runs, since the question comes up in the middle of
    // the selection below.
    PfAutomationPush(PF_ASK_MESSAGEBOX, "", c.answer);
    std::string shownAfter, selectedAfter;
    int markersAfter = -1;
    PfAutoOnDialog(IDD_INFOSET, [&](HWND hDlg) {
      ClickAt(hDlg, AcGePoint3d(4, 4, 0));
      AcDbBlockTableRecord* held = nullptr;
      if (c.writeBlocked) {
        ASSERT_EQ(Acad::eOk, acdbOpenObject(held, first, AcDb::kForWrite));
      }
      PfAutoSelectItem(PfAutoFindControl(hDlg, IDC_INFOSET_NAME), 1);
      if (held != nullptr) held->close();
      // The preview and the list are read separately. After a failed write the list has already
      // moved to the second block and must be set back to match the preview.
      shownAfter = std::string(CValmoBlk::GetBlkRecName(Dialog(hDlg).m_preview.GetBlockViewId()));
      selectedAfter = ItemText(hDlg, IDC_INFOSET_NAME);
      markersAfter = Dialog(hDlg).m_markers.length();
      Click(hDlg, IDCANCEL);
    });
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(c.shownAfter + suffix, shownAfter);
    EXPECT_EQ(c.shownAfter + suffix, selectedAfter) << "the list names the block shown";
    EXPECT_EQ(c.markersAfter, markersAfter);
    const std::vector<PfRequest> asked = PfAutomationRequests();
    // Stops the test here if nothing was asked, since front() on an empty list is undefined.
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(VALMO_INFOSET_ASK_SAVE, asked.front().text);
    EXPECT_EQ(c.storedOnFirst, Stored(first, CValmoPortDef::kInputPointsApp).size());
    // Clears the recorded requests, so that the first one found in the next round is that round's
    // own question.
    PfAutomationReset();
  }
}

}  // namespace
