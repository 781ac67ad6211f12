// The system-diagram mode dialog, driven as a designer would: its first values from section planToSys (an unknown
// mode reads as "向上"), the radios, "图幅" and "拾取图框 ：" switching the boxes, the device scale taken as soon as
// its box holds a number above 0, "确定" taking the boxes in turn and refusing the first bad one, and "拾取范围"
// measuring a rectangle (in metres in a drawing in millimetres) or a frame of the system picked in the drawing.
#include <gtest/gtest.h>

#include <aced.h>
#include <adscodes.h>
#include <dbents.h>
#include <pfautowin.h>
#include <pfdbaccess.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DlgPSysModeSel.h"
#include "GloableVar.h"
#include "LayoutDlgSteps.h"
#include "ValmoDevKeys.h"
#include "ValmoXData.h"

namespace {

// What the dialog showed.
struct Shown {
  int mode = 0;  // the radio checked, 1 to 3; 0 for none or several
  // The link flags start as true because the first test expects them unchecked; a script that
  // never ran would otherwise look right.
  bool tufu = false, spacingOpen = false, sheetOpen = false, childLink = true, parentLink = true;
  std::string rowDis, colDis, devScale, sheetWid, sheetHei;
};

class ModeDialog : public LayoutDlgSteps {
 protected:
  // The device scale is a global that outlives a dialog and is changed even by a cancelled one, so
  // each test starts from 10.
  void SetUp() override {
    LayoutDlgSteps::SetUp();
    g_CGloableVar.devScale = 10.0f;
  }

  // Runs the dialog; act works in it (and should end it, else it is cancelled).
  INT_PTR Run(const std::function<void(HWND)>& act) {
    // Registered before DoModal, which blocks until the dialog ends. The script is held by
    // reference, which is sound because it runs inside DoModal, before this method returns.
    PfAutoOnNextDialog("#257", [&act](HWND hDlg) {
      act(hDlg);
      // A refused "确定" leaves the dialog open, and so does a script that only looks. It is then
      // cancelled here, so IDCANCEL from a run can also mean that the dialog didn't accept its
      // boxes.
      if (::IsWindow(hDlg) && ::IsWindowVisible(hDlg)) Click(hDlg, IDCANCEL);
    });
    // Each run replaces the dialog of the run before, so a reference from Dlg() must not be kept
    // across runs. Before the first run there is no dialog to refer to.
    current.reset(new CDlgPSysModeSel);
    return Dlg().DoModal();
  }
  // The dialog of the last run, with its members as they were left.
  CDlgPSysModeSel& Dlg() { return *current; }
  // Copies the state while the windows exist, so that a test can compare it after the run. It can
  // be called several times in one script to follow the effect of each switch.
  static Shown Look(HWND hDlg) {
    Shown seen;
    const int radios[] = {IDC_PSYSMODE_UP, IDC_PSYSMODE_SYMMETRIC, IDC_PSYSMODE_LASTCOL};
    int checked = 0;
    for (int i = 0; i < 3; ++i)
      if (IsChecked(hDlg, radios[i])) {
        seen.mode = i + 1;
        ++checked;
      }
    // The loop leaves the last checked radio in mode, so two checked ones would look like a valid
    // choice. With the first and third checked it would give 3; the count of 2 turns that into 0.
    if (checked != 1) seen.mode = 0;
    seen.tufu = IsChecked(hDlg, IDC_PSYSMODE_TUFU);
    // A pair counts as open only when both of its boxes are enabled. Every look also checks that
    // exactly one of the two pairs is open, whatever the test itself is about.
    seen.spacingOpen = IsEnabled(hDlg, IDC_PSYSMODE_ROWDIS) && IsEnabled(hDlg, IDC_PSYSMODE_COLDIS);
    seen.sheetOpen = IsEnabled(hDlg, IDC_PSYSMODE_SHEETWID) && IsEnabled(hDlg, IDC_PSYSMODE_SHEETHEI);
    EXPECT_NE(seen.spacingOpen, seen.sheetOpen) << "one pair of boxes open at a time";
    seen.childLink = IsChecked(hDlg, IDC_PSYSMODE_CHILDLINK);
    seen.parentLink = IsChecked(hDlg, IDC_PSYSMODE_PARENTLINK);
    seen.rowDis = ItemText(hDlg, IDC_PSYSMODE_ROWDIS);
    seen.colDis = ItemText(hDlg, IDC_PSYSMODE_COLDIS);
    seen.devScale = ItemText(hDlg, IDC_PSYSMODE_DEVSCALE);
    seen.sheetWid = ItemText(hDlg, IDC_PSYSMODE_SHEETWID);
    seen.sheetHei = ItemText(hDlg, IDC_PSYSMODE_SHEETHEI);
    return seen;
  }
  static bool StillOpen(HWND hDlg) { return ::IsWindow(hDlg) && ::IsWindowVisible(hDlg); }
  static std::string Sizes(HWND hDlg) {
    return ItemText(hDlg, IDC_PSYSMODE_SHEETWID) + " x " + ItemText(hDlg, IDC_PSYSMODE_SHEETHEI);
  }
  AcDbObjectId AddLine(const AcGePoint3d& from, const AcGePoint3d& to) {
    AcDbBlockTableRecord* space = nullptr;
    // The line belongs to the drawing once it is appended, so it is closed and not deleted. The
    // space is closed too, so that the dialog can open both while picking; the id stays valid
    // after that.
    EXPECT_EQ(Acad::eOk, acdbOpenObject(space, PfDbAccess::modelSpaceId(db), AcDb::kForWrite));
    AcDbLine* line = new AcDbLine(from, to);
    AcDbObjectId id;
    EXPECT_EQ(Acad::eOk, space->appendAcDbEntity(id, line));
    line->close();
    space->close();
    return id;
  }

  // Kept in the fixture rather than in Run, so that the members the dialog hands on can be read
  // after DoModal has returned.
  std::unique_ptr<CDlgPSysModeSel> current;
};

TEST_F(ModeDialog, AFreshSettingsFileOpensOnUpwardsWithSpacingsOf20AndWritesNothing) {
  Shown seen;
  Run([&](HWND hDlg) {
    seen = Look(hDlg);
    SavePicture(hDlg, "DlgPSysModeSel");
  });
  EXPECT_EQ(1, seen.mode);
  EXPECT_EQ(1, Dlg().m_nUp);
  EXPECT_FALSE(seen.tufu);
  EXPECT_TRUE(seen.spacingOpen);
  EXPECT_EQ("20", seen.rowDis);
  EXPECT_EQ("20", seen.colDis);
  EXPECT_EQ("10.00", seen.devScale);
  EXPECT_EQ("0.00", seen.sheetWid);
  EXPECT_EQ("0.00", seen.sheetHei);
  EXPECT_FALSE(seen.childLink || seen.parentLink);
  // The scale box is read whenever its text changes. Filling it at opening must not count as
  // typing, or the settings would already hold a devScale here.
  EXPECT_EQ("", Settings()) << "opening and cancelling writes nothing";
  EXPECT_FLOAT_EQ(10.0f, g_CGloableVar.devScale);
}

TEST_F(ModeDialog, StoredModeAndSheetSwitchAreTheStartAndAnUnknownModeReadsUpwards) {
  struct Case {
    const char* up;
    const char* tufu;
    int mode;
    bool sheet;
  };
  // A mode outside 1 to 3 isn't moved to the nearest one: "4" reads as 1, not as 3. For the sheet
  // switch "7" counts as on just like "1", and it must stay "7" in the settings.
  const Case cases[] = {{"1", "0", 1, false}, {"2", "1", 2, true},   {"3", "7", 3, true},   {"0", "0", 1, false},
                        {"4", "0", 1, false}, {"-1", "0", 1, false}, {"abc", "0", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("up ") + c.up + ", tufu " + c.tufu);
    // Written afresh for every case, because the settings file is shared by all the runs of the
    // loop.
    SetSetting("planToSys", "up", c.up);
    SetSetting("planToSys", "tufu", c.tufu);
    SetSetting("planToSys", "rowDis", "300");
    SetSetting("planToSys", "colDis", "400");
    Shown seen;
    Run([&](HWND hDlg) {
      seen = Look(hDlg);
      Click(hDlg, IDOK);
    });
    EXPECT_EQ(c.sheet ? 1 : 0, Dlg().m_bTufu) << "the sheet size is handed on as 图幅 shows";
    EXPECT_EQ(c.tufu, Setting("planToSys", "tufu")) << "and not written";
    EXPECT_EQ(c.mode, seen.mode);
    EXPECT_EQ(c.mode, Dlg().m_nUp);
    EXPECT_EQ(c.sheet, seen.tufu);
    EXPECT_EQ(c.sheet, seen.sheetOpen);
    EXPECT_EQ("300", seen.rowDis);
    // Expected in the sheet cases too: the spacings are taken at "确定" even though their boxes are
    // closed while "图幅" is on.
    EXPECT_DOUBLE_EQ(300, Dlg().m_dRowDis);
    EXPECT_DOUBLE_EQ(400, Dlg().m_dColDis);
  }
}

TEST_F(ModeDialog, RadiosSwitchesAndLinkBoxesSetTheMembers) {
  std::vector<int> modes;
  Shown afterTufu, afterUntufu, afterPickFrame, afterNoPickFrame;
  int pickFrame = -1, pickFrameAfter = -1;
  const INT_PTR result = Run([&](HWND hDlg) {
    for (int radio : {IDC_PSYSMODE_SYMMETRIC, IDC_PSYSMODE_UP, IDC_PSYSMODE_LASTCOL, IDC_PSYSMODE_SYMMETRIC}) {
      PfAutoCheck(Item(hDlg, radio), TRUE);
      // Read right after each click, which shows that the member follows the radio at once and
      // doesn't wait for "确定".
      modes.push_back(Dlg().m_nUp);
    }
    PfAutoCheck(Item(hDlg, IDC_PSYSMODE_TUFU), TRUE);
    afterTufu = Look(hDlg);
    PfAutoCheck(Item(hDlg, IDC_PSYSMODE_TUFU), FALSE);
    afterUntufu = Look(hDlg);
    // "图幅" was switched off just before, so the tick seen next can only come from this switch. It
    // works one way: on brings "图幅" with it, off doesn't take it back, which is why m_bTufu is
    // still 1 at the end.
    PfAutoCheck(Item(hDlg, IDC_PSYSMODE_PICKFRAME), TRUE);
    afterPickFrame = Look(hDlg);
    pickFrame = Dlg().m_bPickFrame;
    PfAutoCheck(Item(hDlg, IDC_PSYSMODE_PICKFRAME), FALSE);
    afterNoPickFrame = Look(hDlg);
    pickFrameAfter = Dlg().m_bPickFrame;
    PfAutoCheck(Item(hDlg, IDC_PSYSMODE_CHILDLINK), TRUE);
    PfAutoCheck(Item(hDlg, IDC_PSYSMODE_PARENTLINK), TRUE);
    // Switched on and off again while the other link box stays on, so a swap of the two members
    // would show as 1 and 0 in the wrong places.
    PfAutoCheck(Item(hDlg, IDC_PSYSMODE_PARENTLINK), FALSE);
    Click(hDlg, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_EQ(std::vector<int>({2, 1, 3, 2}), modes) << "对称 and then 向上 again gives mode 1";
  EXPECT_TRUE(afterTufu.sheetOpen);
  EXPECT_TRUE(afterUntufu.spacingOpen);
  EXPECT_EQ(1, pickFrame);
  EXPECT_TRUE(afterPickFrame.tufu && afterPickFrame.sheetOpen) << "a frame gives the sheet size";
  EXPECT_EQ(0, pickFrameAfter);
  EXPECT_TRUE(afterNoPickFrame.tufu) << "unchecking leaves 图幅 as it is";
  EXPECT_EQ(1, Dlg().m_bChildLink);
  EXPECT_EQ(0, Dlg().m_bParentLink);
  EXPECT_EQ(2, Dlg().m_nUp);
  EXPECT_EQ(1, Dlg().m_bTufu) << "图幅 ticked at 确定 hands the sheet size on";
  EXPECT_EQ("<none>", Setting("planToSys", "up")) << "the mode is not kept";
  EXPECT_EQ("<none>", Setting("planToSys", "tufu"));
}

TEST_F(ModeDialog, TheDeviceScaleIsTakenAsSoonAsItsBoxHoldsANumberAboveZero) {
  struct Case {
    const char* typed;
    float devScale;
    const char* stored;
    bool alert;
  };
  // The box is read at each key: a text on its way to a number may hold none for a moment ("-", " ").
  const Case cases[] = {
      {"12.5", 12.5f, "12.5", false}, {"0", 10.0f, "<none>", false}, {"-3", 10.0f, "<none>", true},
      {"abc", 10.0f, "<none>", true}, {" 4 ", 4.0f, "4", true},      {"2,5", 2.0f, "2", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The scale a case leaves behind would be the start of the next one, so the global and the
    // settings are both put back first.
    g_CGloableVar.devScale = 10.0f;
    WriteSettings("");
    std::string shown;
    Run([&](HWND hDlg) {
      // Called only to drop what was written before, so that the next call returns just what the
      // typing caused.
      CommandLine();
      Retype(hDlg, IDC_PSYSMODE_DEVSCALE, c.typed);
      shown = CommandLine();
    });
    EXPECT_FLOAT_EQ(c.devScale, g_CGloableVar.devScale) << "even when the dialog is cancelled";
    EXPECT_EQ(c.stored, Setting("plan", "devScale"));
    EXPECT_EQ(c.alert, shown.find(VALMO_PSYSMODE_BAD_DEVSCALE) != std::string::npos) << shown;
  }
}

TEST_F(ModeDialog, OkTakesEveryBoxAndKeepsAnUntouchedDeviceScaleExactly) {
  // Has more decimals than the box shows. If "确定" read the untouched box, the scale would change
  // and a devScale would appear in the settings.
  g_CGloableVar.devScale = 2.345f;
  const INT_PTR result = Run([&](HWND hDlg) {
    Retype(hDlg, IDC_PSYSMODE_ROWDIS, "300");
    Retype(hDlg, IDC_PSYSMODE_COLDIS, "400.5");
    // The order matters: the sheet boxes open only with this tick, and the same tick closes the
    // spacing boxes, so those are filled before it.
    PfAutoCheck(Item(hDlg, IDC_PSYSMODE_TUFU), TRUE);
    Retype(hDlg, IDC_PSYSMODE_SHEETWID, "42");
    Retype(hDlg, IDC_PSYSMODE_SHEETHEI, "29.7");
    Click(hDlg, IDOK);
  });
  EXPECT_EQ(IDOK, result);
  EXPECT_DOUBLE_EQ(300, Dlg().m_dRowDis);
  EXPECT_DOUBLE_EQ(400.5, Dlg().m_dColDis);
  EXPECT_DOUBLE_EQ(42, Dlg().m_dSheetWid);
  EXPECT_DOUBLE_EQ(29.7, Dlg().m_dSheetHei);
  EXPECT_EQ("300", Setting("planToSys", "rowDis"));
  EXPECT_EQ("400.5", Setting("planToSys", "colDis"));
  EXPECT_FLOAT_EQ(2.345f, g_CGloableVar.devScale) << "shown as 2.35, not taken as 2.35";
  EXPECT_EQ("<none>", Setting("plan", "devScale"));
  EXPECT_EQ("", CommandLine());
}

TEST_F(ModeDialog, BoxesAreReadInTheDrawingsUnits) {
  ASSERT_EQ(Acad::eOk, db->setLunits(4));  // architectural: feet and inches
  Run([&](HWND hDlg) {
    // In feet and inches the unit is the inch: 1'6" is 12 + 6 = 18 and 2' is 2 * 12 = 24. The
    // scale is read at each key, so it is 2 for a moment before the foot mark makes it 24.
    Retype(hDlg, IDC_PSYSMODE_ROWDIS, "1'6\"");
    Retype(hDlg, IDC_PSYSMODE_DEVSCALE, "2'");
    Click(hDlg, IDOK);
  });
  EXPECT_DOUBLE_EQ(18, Dlg().m_dRowDis);
  EXPECT_EQ("18", Setting("planToSys", "rowDis")) << "kept as a number the next opening reads";
  EXPECT_FLOAT_EQ(24.0f, g_CGloableVar.devScale);
  EXPECT_EQ("24", Setting("plan", "devScale"));
}

TEST_F(ModeDialog, OkStopsAtTheFirstBadBoxWithWhatWasTakenBefore) {
  struct Case {
    int box;
    const char* typed;
    const char* alert;
    const char* rowDis;  // what the settings file holds afterwards
    const char* colDis;
  };
  // "确定" stores each good value before it looks at the next box, so the two last columns show how
  // far it came. A bad column spacing leaves the row spacing 300 stored; a bad scale or sheet size
  // comes after both. "4oo" shows that a number at the start of a text isn't enough.
  const Case cases[] = {
      {IDC_PSYSMODE_ROWDIS, "abc", VALMO_PSYSMODE_BAD_ROWDIS, "<none>", "<none>"},
      {IDC_PSYSMODE_ROWDIS, "", VALMO_PSYSMODE_BAD_ROWDIS, "<none>", "<none>"},
      {IDC_PSYSMODE_COLDIS, "4oo", VALMO_PSYSMODE_BAD_COLDIS, "300", "<none>"},
      {IDC_PSYSMODE_DEVSCALE, "0", VALMO_PSYSMODE_BAD_SCALE, "300", "400"},
      {IDC_PSYSMODE_SHEETHEI, "x", VALMO_PSYSMODE_BAD_SHEETHEI, "300", "400"},
      {IDC_PSYSMODE_SHEETWID, "", VALMO_PSYSMODE_BAD_SHEETWID, "300", "400"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alert);
    WriteSettings("");
    bool open = false;
    std::string shown;
    const INT_PTR result = Run([&](HWND hDlg) {
      Retype(hDlg, IDC_PSYSMODE_ROWDIS, "300");
      Retype(hDlg, IDC_PSYSMODE_COLDIS, "400");
      // The sheet boxes are checked in their own cases with "图幅" on, since they are closed without
      // it.
      if (c.box == IDC_PSYSMODE_SHEETHEI || c.box == IDC_PSYSMODE_SHEETWID)
        PfAutoCheck(Item(hDlg, IDC_PSYSMODE_TUFU), TRUE);
      Retype(hDlg, c.box, c.typed);
      // A scale that is no number already alerts while it is typed. Dropping that text here leaves
      // only the alert given by "确定".
      CommandLine();
      Click(hDlg, IDOK);
      open = StillOpen(hDlg);
      shown = CommandLine();
    });
    EXPECT_TRUE(open);
    // The refused "确定" left the dialog open and Run cancelled it afterwards. What had been stored
    // by then stays in the settings despite the cancel.
    EXPECT_EQ(IDCANCEL, result);
    EXPECT_NE(std::string::npos, shown.find(c.alert)) << shown;
    EXPECT_EQ(c.rowDis, Setting("planToSys", "rowDis"));
    EXPECT_EQ(c.colDis, Setting("planToSys", "colDis"));
  }
}

TEST_F(ModeDialog, APickedRectangleGivesTheSheetSizeInMetresInADrawingInMillimetres) {
  struct Case {
    const char* name;
    AcDb::UnitsValue insUnits;
    std::vector<const char*> input;  // "<Esc>" cancels
    const char* sizes;
    bool notMillimetres;
  };
  // In millimetres the distance between the corners is divided by 1000: from 1000,800 to 200,100
  // it is 800 by 700, so 0.80 x 0.70, whichever corner comes first. In other units the distance is
  // taken as picked and the command line says so. Esc at either corner leaves the boxes unchanged.
  const Case cases[] = {
      {"millimetres", AcDb::kUnitsMillimeters, {"0,0", "42000,-29700"}, "42.00 x 29.70", false},
      {"corners either way", AcDb::kUnitsMillimeters, {"1000,800", "200,100"}, "0.80 x 0.70", false},
      {"metres", AcDb::kUnitsMeters, {"0,0", "42,29.7"}, "42.00 x 29.70", true},
      {"no units", AcDb::kUnitsUndefined, {"0,0", "420,297"}, "420.00 x 297.00", true},
      {"Esc at the first corner", AcDb::kUnitsMillimeters, {"<Esc>"}, "0.00 x 0.00", false},
      {"Esc at the second corner", AcDb::kUnitsMillimeters, {"0,0", "<Esc>"}, "0.00 x 0.00", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Acad::eOk, db->setInsunits(c.insUnits));
    std::string sizes, shown;
    bool open = false;
    Run([&](HWND hDlg) {
      // All the answers are queued before the click on "拾取范围", because that click asks for both
      // corners before it returns.
      for (const char* item : c.input) {
        if (std::string(item) == "<Esc>")
          PfEditorPushCancel();
        else
          PfEditorPushInput(item);
      }
      CommandLine();
      Click(hDlg, IDC_PSYSMODE_PICK);
      open = StillOpen(hDlg);
      sizes = Sizes(hDlg);
      shown = CommandLine();
    });
    EXPECT_TRUE(open);
    // An answer left over would mean that a prompt never came, and it would also be taken by the
    // next case.
    EXPECT_EQ(0u, PfEditorPendingInput());
    EXPECT_EQ(c.sizes, sizes);
    EXPECT_NE(std::string::npos, shown.find(VALMO_PSYSMODE_RECT_FROM));
    EXPECT_EQ(c.notMillimetres, shown.find(VALMO_PSYSMODE_NOT_MM) != std::string::npos) << shown;
  }
}

TEST_F(ModeDialog, APickedFrameOfTheSystemGivesItsSizeAndOtherPicksLeaveTheBoxes) {
  const AcDbObjectId frame = AddLine(AcGePoint3d(0, 0, 0), AcGePoint3d(4200, 2970, 0));
  // The mark on the entity makes it a frame, not its shape: here it is a plain line, whose two
  // ends give the size 4200 by 2970.
  ASSERT_EQ(Acad::eOk, CValmoXData::SetXData(frame, CValmoDevKeys::kValmo, "TK"));
  const AcDbObjectId plain = AddLine(AcGePoint3d(0, 5000, 0), AcGePoint3d(1000, 5500, 0));
  struct Case {
    const char* name;
    std::function<void()> input;
    const char* sizes;
  };
  // Each pick lies on the middle of its line, so what differs is the mark alone; 90000,90000 is
  // far from both lines. The frame's size isn't divided by 1000 as a rectangle in millimetres is,
  // so 4200 shows as 4200.00.
  const Case cases[] = {
      {"a frame", [&] { PfEditorPushPick(frame, AcGePoint3d(2100, 1485, 0)); }, "4200.00 x 2970.00"},
      {"a line of no application", [&] { PfEditorPushPick(plain, AcGePoint3d(500, 5250, 0)); }, "0.00 x 0.00"},
      {"nothing there", [] { PfEditorPushInput("90000,90000"); }, "0.00 x 0.00"},
      {"Esc", [] { PfEditorPushCancel(); }, "0.00 x 0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string sizes, shown;
    bool open = false;
    Run([&](HWND hDlg) {
      // With this switch on, "拾取范围" asks for an entity instead of two corners. It has to be set
      // before the click, or the queued pick would answer the wrong prompt.
      PfAutoCheck(Item(hDlg, IDC_PSYSMODE_PICKFRAME), TRUE);
      c.input();
      CommandLine();
      Click(hDlg, IDC_PSYSMODE_PICK);
      open = StillOpen(hDlg);
      sizes = Sizes(hDlg);
      shown = CommandLine();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(0u, PfEditorPendingInput());
    EXPECT_EQ(c.sizes, sizes);
    // The prompt must appear in the cases without a result as well, so an unchanged box means that
    // the pick was turned down and not that it was never asked for.
    EXPECT_NE(std::string::npos, shown.find(VALMO_PSYSMODE_PICK_FRAME));
    EXPECT_EQ(std::string::npos, shown.find(VALMO_PSYSMODE_NOT_MM)) << "a frame is taken as it is drawn";
  }
}

}  // namespace
