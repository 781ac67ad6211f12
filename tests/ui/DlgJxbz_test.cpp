// The rectangular array dialog, driven as a designer would: what it starts with from the "jxbx" settings, boxes
// that take effect when the focus leaves them, the lists and the jumper box, and the wire type chosen in the wire
// type dialog's selection mode; the members the array placement reads.
#include <gtest/gtest.h>

#include <acedads.h>
#include <pfautowin.h>

#include <functional>
#include <string>

#include "DlgJxbz.h"
#include "DlgLeaderSet.h"
#include "LayoutDlgTestSupport.h"
#include "PaletteGlue.h"

namespace {

// Holds the dialog under test and reads its controls by ID. A test must call Open before it uses
// Text or Selected, because both go through the dialog's window, which exists from then on.
class Rectangle : public LayoutDialogTest {
 protected:
  std::string Text(int id) { return ItemText(dlg.GetSafeHwnd(), id); }
  int Selected(int id) { return PfAutoGetSelection(Item(dlg, id)); }

  CDlgJxbz dlg;
};

TEST_F(Rectangle, AFreshSettingsFileStartsTwoByTwoWithoutWiring) {
  Open(dlg, IDD_JXBZ);
  EXPECT_EQ(2, dlg.m_nRowNum);
  EXPECT_EQ(2, dlg.m_nColNum);
  EXPECT_EQ(0.0, dlg.m_dRowAngle);
  EXPECT_EQ(0, dlg.m_nLinkMode);
  EXPECT_EQ(0.0, dlg.m_dBlkRot);
  EXPECT_EQ(0, dlg.m_nBlkSideDis);
  EXPECT_EQ(0, dlg.m_bHasKuaXian) << "the settings' default replaces the constructor's";
  EXPECT_EQ("DEFAULT", std::string(dlg.m_strLineName));
  EXPECT_EQ("2", Text(IDC_JXBZ_ROWNUM));
  EXPECT_EQ("2", Text(IDC_JXBZ_COLNUM));
  EXPECT_EQ("0", Text(IDC_JXBZ_ROWANGLE));
  EXPECT_EQ("不接线", Text(IDC_JXBZ_LINKMODE));
  EXPECT_EQ("0度", Text(IDC_JXBZ_BLKROT));
  EXPECT_EQ("1/2间距", Text(IDC_JXBZ_SIDEDIS));
  EXPECT_FALSE(PfAutoIsChecked(Item(dlg, IDC_JXBZ_KUAXIAN)));
  EXPECT_EQ("DEFAULT", Text(IDC_JXBZ_LINENAME));
  EXPECT_FALSE(::IsWindowEnabled(Item(dlg, IDC_JXBZ_LINENAME)));
  EXPECT_EQ("", Settings()) << "opening writes nothing";
  SavePicture(dlg.GetSafeHwnd(), "DlgJxbz");
}

TEST_F(Rectangle, StoredSettingsFillTheMembersAndTheControls) {
  // The second section holds a different rowNum, so reading the wrong section would give 9 rows
  // where 3 are expected.
  WriteSettings(
      "[jxbx]\nrowNum=3\ncolNum=4\nrowAngle=45.5\nisHasKuaXian=1\nlinklinefangshi=2\nblkRot=3\nblkSideDis=2.9\n"
      "lineName=TW-电话线\n[jxbz]\nrowNum=9\n");
  Open(dlg, IDD_JXBZ);
  EXPECT_EQ(3, dlg.m_nRowNum) << "the section is jxbx, not jxbz";
  EXPECT_EQ(4, dlg.m_nColNum);
  EXPECT_DOUBLE_EQ(45.5, dlg.m_dRowAngle);
  EXPECT_EQ("45.5", Text(IDC_JXBZ_ROWANGLE));
  EXPECT_EQ(1, dlg.m_bHasKuaXian);
  EXPECT_TRUE(PfAutoIsChecked(Item(dlg, IDC_JXBZ_KUAXIAN)));
  EXPECT_EQ(2, dlg.m_nLinkMode);
  EXPECT_EQ("列向接线", Text(IDC_JXBZ_LINKMODE));
  // The member holds the list index, not degrees: index 3 is shown as 270度, as index 2 is shown as
  // 180度.
  EXPECT_EQ(3.0, dlg.m_dBlkRot);
  EXPECT_EQ("270度", Text(IDC_JXBZ_BLKROT));
  EXPECT_EQ(2, dlg.m_nBlkSideDis) << "truncated";
  EXPECT_EQ("1/4间距", Text(IDC_JXBZ_SIDEDIS));
  EXPECT_EQ("TW-电话线", std::string(dlg.m_strLineName));
  EXPECT_EQ("TW-电话线", Text(IDC_JXBZ_LINENAME));
}

// Text is read as far as it is a number, so "abc" gives 0 and "5x" gives 5. Indices are not
// limited to the list: link mode 7 stays 7 in the member while the list shows no selection, so
// code that reads the members can meet values no entry stands for.
TEST_F(Rectangle, NumbersOutOfTheListsOrNotNumbersAreKeptAsRead) {
  WriteSettings("[jxbx]\nrowNum=abc\ncolNum=5x\nlinklinefangshi=7\nblkRot=-1\n");
  Open(dlg, IDD_JXBZ);
  EXPECT_EQ(0, dlg.m_nRowNum);
  EXPECT_EQ("abc", Text(IDC_JXBZ_ROWNUM)) << "the box shows the stored text";
  EXPECT_EQ(5, dlg.m_nColNum);
  EXPECT_EQ(7, dlg.m_nLinkMode);
  EXPECT_EQ(-1, Selected(IDC_JXBZ_LINKMODE));
  EXPECT_EQ(-1.0, dlg.m_dBlkRot);
  EXPECT_EQ(-1, Selected(IDC_JXBZ_BLKROT));
}

// A box takes effect when the focus leaves it (Tab), not while the designer types.
struct BoxCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and made of
  // letters and digits.
  const char* label;
  int id;
  const char* typed;
  const char* key;
  // Text expected in the settings, which can differ from the typed text: "x4" is stored as "0".
  const char* stored;
  // Reads the member the box feeds. It returns double so that the integer counts and the angle go
  // through one test body.
  std::function<double(const CDlgJxbz&)> member;
  double expected;
};

void PrintTo(const BoxCase& entry, std::ostream* out) { *out << entry.label; }

class RectangleBox : public Rectangle, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(RectangleBox, TakesEffectWhenTheFocusLeaves) {
  const BoxCase& box = GetParam();
  Open(dlg, IDD_JXBZ);
  const double before = box.member(dlg);
  // Empties the box first, so that the typed text is all it holds; otherwise "3" would join the
  // "2" shown at opening.
  PfAutoSetText(Item(dlg, box.id), "");
  PfAutoType(Item(dlg, box.id), box.typed);
  EXPECT_EQ(before, box.member(dlg)) << "typing alone changes nothing";
  EXPECT_EQ("<none>", Setting(VALMO_JXBZ_SECTION, box.key));
  // Tab moves the focus, and that is the event that hands the text to the member and to the
  // settings; the two checks above must come before it.
  PfAutoPressKey(Item(dlg, box.id), VK_TAB);
  EXPECT_NE(Item(dlg, box.id), ::GetFocus()) << "Tab moved the focus on";
  EXPECT_DOUBLE_EQ(box.expected, box.member(dlg));
  EXPECT_EQ(box.stored, Setting(VALMO_JXBZ_SECTION, box.key));
}

INSTANTIATE_TEST_SUITE_P(Boxes, RectangleBox,
                         ::testing::Values(BoxCase{"Rows", IDC_JXBZ_ROWNUM, "3", VALMO_JXBZ_ROWNUM, "3",
                                                   [](const CDlgJxbz& d) { return d.m_nRowNum; }, 3},
                                           BoxCase{"Columns", IDC_JXBZ_COLNUM, "12", VALMO_JXBZ_COLNUM, "12",
                                                   [](const CDlgJxbz& d) { return d.m_nColNum; }, 12},
                                           BoxCase{"RowsNotANumber", IDC_JXBZ_ROWNUM, "x4", VALMO_JXBZ_ROWNUM, "0",
                                                   [](const CDlgJxbz& d) { return d.m_nRowNum; }, 0},
                                           // The angle is stored as the box shows it.
                                           BoxCase{"Angle", IDC_JXBZ_ROWANGLE, "30.25", VALMO_JXBZ_ROWANGLE, "30.25",
                                                   [](const CDlgJxbz& d) { return d.m_dRowAngle; }, 30.25}),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return info.param.label; });

// The designer types a count and moves on to the drawing: the box loses the focus to the view there.
TEST_F(Rectangle, ACountTypedBeforeTheDrawingTakesTheFocusTakesEffect) {
  Open(dlg, IDD_JXBZ);
  const HWND hRows = Item(dlg, IDC_JXBZ_ROWNUM);
  // No Tab is pressed here: the loss of the focus to the drawing during the placement is what
  // makes the box take effect.
  const auto run = RunPlacement([&] {
    PfAutoSetText(hRows, "");
    PfAutoType(hRows, "3");
  });
  EXPECT_EQ(RTNORM, run.pointStatus);
  EXPECT_NE(hRows, ::GetFocus());
  EXPECT_EQ(3, dlg.m_nRowNum);
  EXPECT_EQ("3", Setting(VALMO_JXBZ_SECTION, VALMO_JXBZ_ROWNUM));
}

TEST_F(Rectangle, NoWiringUnchecksTheJumpers) {
  // Starts with jumpers on and wiring mode 1, so that the step to mode 2 and the step to mode 0
  // can be told apart: the latter clears the jumpers, the former does not.
  WriteSettings("[jxbx]\nisHasKuaXian=1\nlinklinefangshi=1\n");
  Open(dlg, IDD_JXBZ);
  PfAutoSelectItem(Item(dlg, IDC_JXBZ_LINKMODE), 2);
  EXPECT_EQ(2, dlg.m_nLinkMode);
  EXPECT_EQ(1, dlg.m_bHasKuaXian) << "wiring along columns keeps the jumpers";
  EXPECT_EQ("2", Setting(VALMO_JXBZ_SECTION, VALMO_JXBZ_LINKMODE));

  // Member and check box are cleared together, but the file keeps the 1 written above, so until
  // the box is clicked the file and the member differ.
  PfAutoSelectItem(Item(dlg, IDC_JXBZ_LINKMODE), 0);
  EXPECT_EQ(0, dlg.m_nLinkMode);
  EXPECT_EQ(0, dlg.m_bHasKuaXian);
  EXPECT_FALSE(PfAutoIsChecked(Item(dlg, IDC_JXBZ_KUAXIAN)));
  EXPECT_EQ("0", Setting(VALMO_JXBZ_SECTION, VALMO_JXBZ_LINKMODE));
  EXPECT_EQ("1", Setting(VALMO_JXBZ_SECTION, VALMO_JXBZ_KUAXIAN)) << "stored by its click or the close box only";

  PfAutoCheck(Item(dlg, IDC_JXBZ_KUAXIAN), TRUE);
  EXPECT_EQ(1, dlg.m_bHasKuaXian);
  EXPECT_EQ("1", Setting(VALMO_JXBZ_SECTION, VALMO_JXBZ_KUAXIAN));
  PfAutoCheck(Item(dlg, IDC_JXBZ_KUAXIAN), FALSE);
  EXPECT_EQ(0, dlg.m_bHasKuaXian);
  EXPECT_EQ("0", Setting(VALMO_JXBZ_SECTION, VALMO_JXBZ_KUAXIAN));
}

TEST_F(Rectangle, RotationAndEdgeChoicesAreStoredAsIndices) {
  Open(dlg, IDD_JXBZ);
  PfAutoSelectItem(Item(dlg, IDC_JXBZ_BLKROT), 2);
  PfAutoSelectItem(Item(dlg, IDC_JXBZ_SIDEDIS), 1);
  EXPECT_EQ(2.0, dlg.m_dBlkRot);
  EXPECT_EQ(1, dlg.m_nBlkSideDis);
  EXPECT_EQ("2", Setting(VALMO_JXBZ_SECTION, VALMO_JXBZ_BLKROT));
  EXPECT_EQ("1", Setting(VALMO_JXBZ_SECTION, VALMO_JXBZ_SIDEDIS));

  // A second dialog object has nothing but the file to start from, so it proves that the stored
  // indices are read back; the first dialog's members can't help it.
  CDlgJxbz reopened;
  Open(reopened, IDD_JXBZ);
  EXPECT_EQ(2.0, reopened.m_dBlkRot);
  EXPECT_EQ("180度", ItemText(reopened.GetSafeHwnd(), IDC_JXBZ_BLKROT));
  EXPECT_EQ("0间距", ItemText(reopened.GetSafeHwnd(), IDC_JXBZ_SIDEDIS));
}

TEST_F(Rectangle, SelectLineChoosesAWireTypeInSelectionMode) {
  AddWireType("DEFAULT", "CONTINUOUS", "0.3", "1", "", "TW-数据");
  AddWireType("TW-电话线", "DASHED", "0.5", "3", "RVS-2x1.0", "TW-电话");
  Open(dlg, IDD_JXBZ);
  // Starts as true so that the check below fails if the handler never runs.
  bool deleteShown = true;
  // The handler must be registered before the button is clicked, because the wire type dialog is
  // answered while that click is still being handled.
  PfAutoOnDialog(IDD_LEADERSET, [&](HWND hLeader) {
    deleteShown = ::IsWindowVisible(PfItem(hLeader, IDC_LEADERSET_DELETE)) != FALSE;
    const HWND hNames = PfItem(hLeader, IDC_LEADERSET_NAME);
    PfAutoSelectItem(hNames, ComboIndex(hNames, "TW-电话线"));
    PfAutoClick(PfItem(hLeader, IDC_LEADERSET_APPLY));  // applies, chooses and ends with OK
  });
  PfAutoClick(Item(dlg, IDC_JXBZ_CHOOSE_LINE));
  EXPECT_FALSE(deleteShown) << "selection mode hides delete";
  EXPECT_EQ("TW-电话线", std::string(dlg.m_strLineName));
  EXPECT_EQ("TW-电话线", Text(IDC_JXBZ_LINENAME));
  // The choice also reaches this global, so the dialog's member and the shared current name agree
  // after it.
  EXPECT_EQ("TW-电话线", std::string(g_strCurBlkName));
  EXPECT_EQ("<none>", Setting(VALMO_JXBZ_SECTION, VALMO_JXBZ_LINENAME)) << "the choice is not stored";
}

}  // namespace
