// The arc placement dialog, driven as a designer would: its first values from section hxjb, the count and spacing
// stored as they are typed, the radios, list and check box in the members the arc jig reads, a keep-focus answer
// that is always yes, and a close box that leaves the running placement alone.
#include <gtest/gtest.h>

#include <adscodes.h>
#include <pfautowin.h>

#include <string>

#include "DlgHxjb.h"
#include "LayoutDlgSteps.h"
#include "PaletteGlue.h"

namespace {

class ArcDialog : public LayoutDlgSteps {
 protected:
  std::string Hxjb(const char* key) const { return Setting(VALMO_HXJB_SECTION, key); }

  // Built with the fixture, before the test body runs. Settings stored in a body can therefore
  // reach the members only when Show opens the dialog, and the members are checked after that.
  CDlgHxjb dlg;
};

// With nothing stored, the dialog lays out by count, so the count box is enabled and the spacing
// box is not. Of the values, only the two numbers appear in the settings, because filling their
// boxes counts as a change.
TEST_F(ArcDialog, AFreshSettingsFileLaysTwoByCountWithWiresAndStoresTheBoxesAtOnce) {
  HWND hDlg = Show(dlg, IDD_HXJB);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ(2, dlg.m_nBlkNum);
  EXPECT_EQ(3000.0, dlg.m_dBlkDis);
  EXPECT_EQ(1, dlg.m_bBlkNum);
  EXPECT_EQ(0.0, dlg.m_dBlkRot);
  EXPECT_EQ(0, dlg.m_nBlkSide);
  EXPECT_EQ(1, dlg.m_bLinkLine);
  EXPECT_EQ("DEFAULT", std::string(dlg.m_strLineName));

  EXPECT_EQ("2", ItemText(hDlg, IDC_HXJB_BLKNUM));
  EXPECT_EQ("3000", ItemText(hDlg, IDC_HXJB_BLKDIS));
  EXPECT_TRUE(IsChecked(hDlg, IDC_HXJB_BYNUM));
  EXPECT_FALSE(IsChecked(hDlg, IDC_HXJB_BYDIS));
  EXPECT_TRUE(IsEnabled(hDlg, IDC_HXJB_BLKNUM));
  EXPECT_FALSE(IsEnabled(hDlg, IDC_HXJB_BLKDIS));
  EXPECT_EQ("0度", ItemText(hDlg, IDC_HXJB_BLKROT));
  EXPECT_EQ("1/2间距", ItemText(hDlg, IDC_HXJB_BLKSIDE));
  EXPECT_TRUE(IsChecked(hDlg, IDC_HXJB_LINKLINE));
  EXPECT_EQ("DEFAULT", ItemText(hDlg, IDC_HXJB_LINENAME));

  // Putting the numbers into their boxes stored them; its own section, never "hxbx".
  EXPECT_EQ("2", Hxjb(VALMO_HXJB_BLKNUM));
  EXPECT_EQ("3000", Hxjb(VALMO_HXJB_BLKDIS));
  EXPECT_EQ("<none>", Hxjb(VALMO_HXJB_ISLINKLINE));
  EXPECT_EQ("<none>", Hxjb(VALMO_HXJB_ISBLKNUM));
  EXPECT_EQ("<none>", Setting("hxbx", VALMO_HXJB_BLKNUM));
  SavePicture(hDlg, "DlgHxjb");
}

TEST_F(ArcDialog, StoredSettingsOfItsOwnSectionAreTheStartingValues) {
  SetSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKNUM, "5");
  // The fraction is cut, not rounded: 1200.7 becomes 1200 in the member, and filling the box
  // writes 1200 back over the stored text.
  SetSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKDIS, "1200.7");
  // The stored rotation is a place in the list, not an angle: 2 shows "180度", and the member holds
  // 2.0. The side works the same way, where 1 shows "0间距".
  SetSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKROT, "2");
  SetSetting(VALMO_HXJB_SECTION, VALMO_HXJB_BLKSIDE, "1");
  SetSetting(VALMO_HXJB_SECTION, VALMO_HXJB_ISLINKLINE, "0");
  SetSetting(VALMO_HXJB_SECTION, VALMO_HXJB_ISBLKNUM, "0");
  // The wire's line name is read from another section than the rest.
  SetSetting("rybz", "lineName", "TW-数据");
  SetSetting("hxbx", VALMO_HXJB_BLKNUM, "9");  // another dialog's misspelt section is no concern of this one
  HWND hDlg = Show(dlg, IDD_HXJB);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ(5, dlg.m_nBlkNum);
  EXPECT_EQ(1200.0, dlg.m_dBlkDis);
  EXPECT_EQ(2.0, dlg.m_dBlkRot);
  EXPECT_EQ(1, dlg.m_nBlkSide);
  EXPECT_EQ(0, dlg.m_bLinkLine);
  EXPECT_EQ(0, dlg.m_bBlkNum);
  EXPECT_EQ("TW-数据", std::string(dlg.m_strLineName));
  EXPECT_EQ("180度", ItemText(hDlg, IDC_HXJB_BLKROT));
  EXPECT_EQ("0间距", ItemText(hDlg, IDC_HXJB_BLKSIDE));
  EXPECT_FALSE(IsChecked(hDlg, IDC_HXJB_LINKLINE));
  EXPECT_TRUE(IsChecked(hDlg, IDC_HXJB_BYDIS));
  EXPECT_FALSE(IsEnabled(hDlg, IDC_HXJB_BLKNUM));
  EXPECT_TRUE(IsEnabled(hDlg, IDC_HXJB_BLKDIS));
  EXPECT_EQ("TW-数据", ItemText(hDlg, IDC_HXJB_LINENAME));
  EXPECT_EQ("1200", Hxjb(VALMO_HXJB_BLKDIS)) << "the spacing is a whole number";
}

// What is typed into a box reaches the member and the settings with every change.
struct TypedCase {
  const char* label;
  int box;
  const char* typed;
  int member;
  const char* key;
  const char* stored;
};

// GoogleTest calls this to print the parameter in its messages. It finds the function by the type
// of the argument, so it must stay in the same namespace as TypedCase.
void PrintTo(const TypedCase& entry, std::ostream* out) { *out << entry.label; }

class ArcDialogTyping : public ArcDialog, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(ArcDialogTyping, TheBoxIsTakenAndStoredAsItChanges) {
  const TypedCase& entry = GetParam();
  HWND hDlg = Show(dlg, IDD_HXJB);
  ASSERT_NE(nullptr, hDlg);
  // A fresh dialog lays out by count and has the spacing box disabled, so the radio must be chosen
  // before anything can be typed there.
  if (entry.box == IDC_HXJB_BLKDIS) Click(hDlg, IDC_HXJB_BYDIS);
  Retype(hDlg, entry.box, entry.typed);
  // The count is an int and the spacing a double; the conditional turns both into a double, so one
  // comparison serves either box.
  const double value = entry.box == IDC_HXJB_BLKDIS ? dlg.m_dBlkDis : dlg.m_nBlkNum;
  EXPECT_EQ(double(entry.member), value);
  EXPECT_EQ(entry.stored, Hxjb(entry.key));
}

// The labels become parts of test names, so they must be unique and made of letters and digits.
// "2.5" is cut to 2, and "x", which is no number, counts as 0 and is stored as such.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ArcDialogTyping,
    ::testing::Values(TypedCase{"Count", IDC_HXJB_BLKNUM, "5", 5, VALMO_HXJB_BLKNUM, "5"},
                      TypedCase{"Spacing", IDC_HXJB_BLKDIS, "1500", 1500, VALMO_HXJB_BLKDIS, "1500"},
                      TypedCase{"SpacingIsWhole", IDC_HXJB_BLKDIS, "2.5", 2, VALMO_HXJB_BLKDIS, "2"},
                      TypedCase{"SpacingNotANumber", IDC_HXJB_BLKDIS, "x", 0, VALMO_HXJB_BLKDIS, "0"}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return info.param.label; });

// The dialog starts by count, so spacing is chosen first and count second; each click must switch
// the member, the other radio and both boxes.
TEST_F(ArcDialog, TheRadiosChooseCountOrSpacingAndItsBox) {
  HWND hDlg = Show(dlg, IDD_HXJB);
  ASSERT_NE(nullptr, hDlg);
  Click(hDlg, IDC_HXJB_BYDIS);
  EXPECT_EQ(0, dlg.m_bBlkNum);
  EXPECT_FALSE(IsChecked(hDlg, IDC_HXJB_BYNUM));
  EXPECT_FALSE(IsEnabled(hDlg, IDC_HXJB_BLKNUM));
  EXPECT_TRUE(IsEnabled(hDlg, IDC_HXJB_BLKDIS));
  Click(hDlg, IDC_HXJB_BYNUM);
  EXPECT_EQ(1, dlg.m_bBlkNum);
  EXPECT_FALSE(IsChecked(hDlg, IDC_HXJB_BYDIS));
  EXPECT_TRUE(IsEnabled(hDlg, IDC_HXJB_BLKNUM));
  EXPECT_FALSE(IsEnabled(hDlg, IDC_HXJB_BLKDIS));
  EXPECT_EQ("<none>", Hxjb(VALMO_HXJB_ISBLKNUM)) << "the choice is not stored";
}

TEST_F(ArcDialog, TheListsAndTheWireCheckBoxTakeEffect) {
  HWND hDlg = Show(dlg, IDD_HXJB);
  ASSERT_NE(nullptr, hDlg);
  PfAutoSelectItem(Item(hDlg, IDC_HXJB_BLKROT), 3);
  PfAutoSelectItem(Item(hDlg, IDC_HXJB_BLKSIDE), 2);
  // The box starts checked, so the first click clears it and the second sets it again.
  Click(hDlg, IDC_HXJB_LINKLINE);
  EXPECT_EQ(3.0, dlg.m_dBlkRot);
  EXPECT_EQ(2, dlg.m_nBlkSide);
  EXPECT_EQ(0, dlg.m_bLinkLine) << "unchecked: no wires";
  Click(hDlg, IDC_HXJB_LINKLINE);
  EXPECT_EQ(1, dlg.m_bLinkLine);
  EXPECT_EQ("<none>", Hxjb(VALMO_HXJB_BLKROT));
  EXPECT_EQ("<none>", Hxjb(VALMO_HXJB_ISLINKLINE));
}

TEST_F(ArcDialog, ItKeepsTheFocusWheneverTheHostAsks) {
  HWND hDlg = Show(dlg, IDD_HXJB);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ(1, KeepFocus(hDlg)) << "the mouse has not been over it";
  MouseOver(hDlg);
  EXPECT_EQ(0, g_bMouseOverDlg) << "the arc dialog does not take part in the mouse flag";
  // The flag is set by hand, so the answer is checked with it on as well as off, and it must be
  // yes both times.
  g_bMouseOverDlg = 1;
  EXPECT_EQ(1, KeepFocus(hDlg));
}

// The wire box is changed first, so there is a choice that closing could wrongly store or undo. It
// must stay in the member and out of the settings.
TEST_F(ArcDialog, TheCloseBoxLeavesTheRunningPlacementAndTheSettingsAlone) {
  HWND hDlg = Show(dlg, IDD_HXJB);
  ASSERT_NE(nullptr, hDlg);
  Click(hDlg, IDC_HXJB_LINKLINE);
  CommandLine();
  // The close box is clicked during a running placement. A cancel sent to the command would end
  // the point prompt with another status than RTNORM.
  const CommandRun run = RunPlacement([&] { CloseBox(hDlg); });
  EXPECT_EQ(RTNORM, run.pointStatus) << "the arc placement goes on";
  EXPECT_EQ(RTNORM, run.result);
  EXPECT_EQ(0, CancelsShown());
  EXPECT_FALSE(::IsWindowVisible(hDlg));
  EXPECT_EQ("<none>", Hxjb(VALMO_HXJB_ISLINKLINE));
  EXPECT_EQ(0, dlg.m_bLinkLine) << "the members keep what the designer chose";
}

}  // namespace
