// The two-point placement dialog, driven as a designer would: its first values from section ldjb, count and
// spacing taken when their box loses the focus, radios, rotation and edge lists and the wire check box in the
// members the jig reads, the keep-focus answer following the mouse, and the close box storing the wire choice.
#include <gtest/gtest.h>

#include <adscodes.h>
#include <pfautowin.h>

#include <string>

#include "DlgLdjb.h"
#include "LayoutDlgSteps.h"
#include "PaletteGlue.h"

namespace {

class TwoPointDialog : public LayoutDlgSteps {
 protected:
  std::string Ldjb(const char* key) const { return Setting(VALMO_LDJB_SECTION, key); }

  CDlgLdjb dlg;
};

TEST_F(TwoPointDialog, AFreshSettingsFileLaysTwoByCountWithWires) {
  HWND hDlg = Show(dlg, IDD_LDJB);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ(2, dlg.m_nBlkNum);
  EXPECT_EQ(3000.0, dlg.m_dBlkDis);
  EXPECT_EQ(1, dlg.m_bBlkNum);
  EXPECT_EQ(0, dlg.m_nBlkRot);
  EXPECT_EQ(0, dlg.m_nBlkSide);
  EXPECT_EQ(1, dlg.m_bLinkLine);
  EXPECT_EQ("DEFAULT", std::string(dlg.m_strLineName));

  EXPECT_EQ("2", ItemText(hDlg, IDC_LDJB_BLKNUM));
  EXPECT_EQ("3000", ItemText(hDlg, IDC_LDJB_BLKDIS));
  EXPECT_TRUE(IsChecked(hDlg, IDC_LDJB_BYNUM));
  // Both boxes are enabled at opening although count is chosen; the first click on a radio leaves
  // only that radio's box enabled.
  EXPECT_TRUE(IsEnabled(hDlg, IDC_LDJB_BLKNUM));
  EXPECT_TRUE(IsEnabled(hDlg, IDC_LDJB_BLKDIS));
  EXPECT_EQ("0度", ItemText(hDlg, IDC_LDJB_BLKROT));
  EXPECT_EQ("1/2间距", ItemText(hDlg, IDC_LDJB_BLKSIDE));
  EXPECT_TRUE(IsChecked(hDlg, IDC_LDJB_LINKLINE));
  EXPECT_EQ("DEFAULT", ItemText(hDlg, IDC_LDJB_LINENAME));
  EXPECT_EQ("<none>", Ldjb(VALMO_LDJB_BLKNUM)) << "nothing is stored by opening it";
  EXPECT_EQ("<none>", Ldjb(VALMO_LDJB_ISLINKLINE));
  SavePicture(hDlg, "DlgLdjb");
}

TEST_F(TwoPointDialog, StoredSettingsAreTheStartingValues) {
  SetSetting(VALMO_LDJB_SECTION, VALMO_LDJB_BLKNUM, "6");
  // The member is a double but takes whole numbers: 2400.9 starts as 2400.
  SetSetting(VALMO_LDJB_SECTION, VALMO_LDJB_BLKDIS, "2400.9");
  SetSetting(VALMO_LDJB_SECTION, VALMO_LDJB_BLKROT, "3");
  SetSetting(VALMO_LDJB_SECTION, VALMO_LDJB_BLKSIDE, "2");
  SetSetting(VALMO_LDJB_SECTION, VALMO_LDJB_ISLINKLINE, "0");
  SetSetting(VALMO_LDJB_SECTION, VALMO_LDJB_ISBLKNUM, "0");
  // The wire type's name comes from section rybz, not from ldjb like the other values here.
  SetSetting("rybz", "lineName", "TW-数据");
  HWND hDlg = Show(dlg, IDD_LDJB);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ(6, dlg.m_nBlkNum);
  EXPECT_EQ(2400.0, dlg.m_dBlkDis);
  EXPECT_EQ(3, dlg.m_nBlkRot);
  EXPECT_EQ(2, dlg.m_nBlkSide);
  EXPECT_EQ(0, dlg.m_bLinkLine);
  EXPECT_EQ(0, dlg.m_bBlkNum);
  EXPECT_EQ("TW-数据", std::string(dlg.m_strLineName));
  EXPECT_EQ("270度", ItemText(hDlg, IDC_LDJB_BLKROT));
  EXPECT_EQ("1/4间距", ItemText(hDlg, IDC_LDJB_BLKSIDE));
  EXPECT_TRUE(IsChecked(hDlg, IDC_LDJB_BYDIS));
  EXPECT_FALSE(IsChecked(hDlg, IDC_LDJB_BYNUM));
  EXPECT_FALSE(IsChecked(hDlg, IDC_LDJB_LINKLINE));
}

// Count and spacing are taken when the designer moves on, as whole numbers, and never stored.
struct LdjbTypedCase {
  const char* label;
  int box;
  const char* typed;
  // Value expected in the member after the focus leaves. An int is enough, as the boxes take whole
  // numbers.
  int member;
};

void PrintTo(const LdjbTypedCase& entry, std::ostream* out) { *out << entry.label; }

class TwoPointDialogTyping : public TwoPointDialog, public ::testing::WithParamInterface<LdjbTypedCase> {
 protected:
  // Gives either member as a double so that one test serves both. Every ID but the spacing box
  // reads the count, so a case for another box would need its own branch.
  double Member(int box) const { return box == IDC_LDJB_BLKDIS ? dlg.m_dBlkDis : dlg.m_nBlkNum; }
};

TEST_P(TwoPointDialogTyping, TheBoxIsTakenWhenTheFocusLeavesIt) {
  const LdjbTypedCase& entry = GetParam();
  HWND hDlg = Show(dlg, IDD_LDJB);
  ASSERT_NE(nullptr, hDlg);
  const double before = Member(entry.box);
  Retype(hDlg, entry.box, entry.typed);
  EXPECT_EQ(before, Member(entry.box)) << "typing alone changes nothing";
  PressTab();
  EXPECT_EQ(double(entry.member), Member(entry.box));
  // Neither key appears even after the value is taken, unlike the array dialog, whose boxes write
  // their settings when they lose the focus.
  EXPECT_EQ("<none>", Ldjb(VALMO_LDJB_BLKNUM));
  EXPECT_EQ("<none>", Ldjb(VALMO_LDJB_BLKDIS));
}

// "SpacingIsWhole" types 2.5 and expects 2: the fraction is dropped from typed text as it is from
// a stored value.
INSTANTIATE_TEST_SUITE_P(Boxes, TwoPointDialogTyping,
                         ::testing::Values(LdjbTypedCase{"Count", IDC_LDJB_BLKNUM, "5", 5},
                                           LdjbTypedCase{"Spacing", IDC_LDJB_BLKDIS, "1500", 1500},
                                           LdjbTypedCase{"SpacingIsWhole", IDC_LDJB_BLKDIS, "2.5", 2}),
                         [](const ::testing::TestParamInfo<LdjbTypedCase>& info) { return info.param.label; });

// The designer types a count and moves on to the drawing: the box loses the focus to the view there.
TEST_F(TwoPointDialog, ACountTypedBeforeTheDrawingTakesTheFocusTakesEffect) {
  HWND hDlg = Show(dlg, IDD_LDJB);
  ASSERT_NE(nullptr, hDlg);
  // The typing happens inside RunPlacement and no Tab follows, so the drawing taking the focus is
  // what hands 6 to the member.
  const CommandRun run = RunPlacement([&] { Retype(hDlg, IDC_LDJB_BLKNUM, "6"); });
  EXPECT_EQ(RTNORM, run.pointStatus);
  EXPECT_NE(Item(hDlg, IDC_LDJB_BLKNUM), ::GetFocus());
  EXPECT_EQ(6, dlg.m_nBlkNum);
}

TEST_F(TwoPointDialog, TheRadiosChooseCountOrSpacingAndKeepWhatWasJustTyped) {
  HWND hDlg = Show(dlg, IDD_LDJB);
  ASSERT_NE(nullptr, hDlg);
  // No Tab follows the 8: the click on the radio takes the focus from the box. The typed count
  // must survive although the same click disables its box.
  Retype(hDlg, IDC_LDJB_BLKNUM, "8");
  Click(hDlg, IDC_LDJB_BYDIS);
  EXPECT_EQ(0, dlg.m_bBlkNum) << "by spacing";
  EXPECT_FALSE(IsChecked(hDlg, IDC_LDJB_BYNUM));
  EXPECT_FALSE(IsEnabled(hDlg, IDC_LDJB_BLKNUM));
  EXPECT_TRUE(IsEnabled(hDlg, IDC_LDJB_BLKDIS));
  EXPECT_EQ(8, dlg.m_nBlkNum);
  EXPECT_EQ("8", ItemText(hDlg, IDC_LDJB_BLKNUM));
  Click(hDlg, IDC_LDJB_BYNUM);
  EXPECT_EQ(1, dlg.m_bBlkNum);
  EXPECT_TRUE(IsEnabled(hDlg, IDC_LDJB_BLKNUM));
  EXPECT_FALSE(IsEnabled(hDlg, IDC_LDJB_BLKDIS));
  EXPECT_EQ("<none>", Ldjb(VALMO_LDJB_ISBLKNUM));
}

TEST_F(TwoPointDialog, TheListsAndTheWireCheckBoxTakeEffect) {
  HWND hDlg = Show(dlg, IDD_LDJB);
  ASSERT_NE(nullptr, hDlg);
  PfAutoSelectItem(Item(hDlg, IDC_LDJB_BLKROT), 1);
  PfAutoSelectItem(Item(hDlg, IDC_LDJB_BLKSIDE), 1);
  // The wire box starts checked, so one click makes the member 0.
  Click(hDlg, IDC_LDJB_LINKLINE);
  EXPECT_EQ(1, dlg.m_nBlkRot);
  EXPECT_EQ(1, dlg.m_nBlkSide);
  EXPECT_EQ(0, dlg.m_bLinkLine);
  EXPECT_EQ("<none>", Ldjb(VALMO_LDJB_ISLINKLINE)) << "stored only by the close box";
}

TEST_F(TwoPointDialog, ItKeepsTheFocusWhileTheMouseWasLastOverIt) {
  HWND hDlg = Show(dlg, IDD_LDJB);
  ASSERT_NE(nullptr, hDlg);
  // The answer comes from the global g_bMouseOverDlg, which outlives any one dialog. This first
  // check needs it to be 0 at the start, and the test leaves it 0 at the end.
  EXPECT_EQ(0, KeepFocus(hDlg));
  MouseOver(hDlg);
  EXPECT_EQ(1, KeepFocus(hDlg));
  // Clearing the flag by hand stands for the mouse having moved elsewhere.
  g_bMouseOverDlg = 0;
  EXPECT_EQ(0, KeepFocus(hDlg));
}

TEST_F(TwoPointDialog, TheCloseBoxStoresTheWireChoiceEndsThePlacementAndHidesTheDialog) {
  HWND hDlg = Show(dlg, IDD_LDJB);
  ASSERT_NE(nullptr, hDlg);
  Click(hDlg, IDC_LDJB_LINKLINE);
  // Called for its effect: it takes away what the command line holds so far, so that the cancels
  // counted below come from the close box.
  CommandLine();
  const CommandRun run = RunPlacement([&] { CloseBox(hDlg); });
  EXPECT_EQ(RTCAN, run.pointStatus) << "the placement waiting for a point is cancelled";
  EXPECT_EQ(2, CancelsShown()) << "twice, for a command the placement runs in";
  EXPECT_EQ("0", Ldjb(VALMO_LDJB_ISLINKLINE));
  // Closing hides the window without destroying it, which is what lets ShowWindow bring the same
  // dialog back with its members as they were.
  EXPECT_TRUE(::IsWindow(hDlg));
  EXPECT_FALSE(::IsWindowVisible(hDlg));
  dlg.ShowWindow(SW_SHOWNORMAL);
  EXPECT_FALSE(IsChecked(hDlg, IDC_LDJB_LINKLINE)) << "shown again with the values it held";
  EXPECT_EQ(0, dlg.m_bLinkLine);
}

}  // namespace
