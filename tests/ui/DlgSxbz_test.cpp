// The fan placement dialog, driven as a designer would: its first values from section sxjb (stored back at once),
// row boxes stored as they change unless emptied, the edge list from its first entry, "不连导线" shown and taken,
// the keep-focus answer following the mouse, and the close box ending the placement.
#include <gtest/gtest.h>

#include <adscodes.h>
#include <pfautowin.h>

#include <string>

#include "DlgSxbz.h"
#include "LayoutDlgSteps.h"
#include "PaletteGlue.h"

namespace {

class FanDialog : public LayoutDlgSteps {
 protected:
  std::string Sxjb(const char* key) const { return Setting(VALMO_SXJB_SECTION, key); }

  CDlgSxbz dlg;
};

TEST_F(FanDialog, AFreshSettingsFileGivesFourRowsOfFourLessOneEachWithoutWires) {
  HWND hDlg = Show(dlg, IDD_SXBZ);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ(0, dlg.m_nBlkRot);
  EXPECT_EQ(4, dlg.m_nRowNum);
  EXPECT_EQ(4, dlg.m_nBlkNumPerRow);
  EXPECT_EQ(1, dlg.m_nMinsPerRow);
  // Two members with nearly the same name: m_nMinsPerRow follows the number box and m_bMinsPerRow
  // the check box beside it.
  EXPECT_EQ(1, dlg.m_bMinsPerRow);
  EXPECT_EQ(0, dlg.m_nBlkSide);
  EXPECT_EQ(1, dlg.m_bNoLinkLine);
  EXPECT_EQ("DEFAULT", std::string(dlg.m_strLineName));

  EXPECT_EQ("0度", ItemText(hDlg, IDC_SXBZ_BLKROT));
  EXPECT_EQ("4", ItemText(hDlg, IDC_SXBZ_ROWNUM));
  EXPECT_EQ("4", ItemText(hDlg, IDC_SXBZ_PERROW));
  EXPECT_EQ("1", ItemText(hDlg, IDC_SXBZ_MINSPERROW));
  EXPECT_TRUE(IsChecked(hDlg, IDC_SXBZ_ISMINSPERROW));
  EXPECT_EQ("1/2间距", ItemText(hDlg, IDC_SXBZ_BLKSIDE));
  EXPECT_TRUE(IsChecked(hDlg, IDC_SXBZ_NOLINKLINE)) << "checked: no wires";
  EXPECT_EQ("DEFAULT", ItemText(hDlg, IDC_SXBZ_LINENAME));
  EXPECT_FALSE(IsEnabled(hDlg, IDC_SXBZ_LINENAME));

  // The row values went through their boxes and were stored; the rest waits.
  EXPECT_EQ("4", Sxjb(VALMO_SXJB_ROWNUM));
  EXPECT_EQ("4", Sxjb(VALMO_SXJB_PERROW));
  EXPECT_EQ("1", Sxjb(VALMO_SXJB_MINSPERROW));
  EXPECT_EQ("<none>", Sxjb(VALMO_SXJB_NOLINKLINE));
  EXPECT_EQ("<none>", Sxjb(VALMO_SXJB_ISMINSPERROW));
  SavePicture(hDlg, "DlgSxbz");
}

TEST_F(FanDialog, StoredSettingsAreTheStartingValuesAndTheEdgeListStartsAtItsFirstEntry) {
  SetSetting(VALMO_SXJB_SECTION, VALMO_SXJB_BLKROT, "1");
  SetSetting(VALMO_SXJB_SECTION, VALMO_SXJB_ROWNUM, "6");
  // The three row settings get different values, 6, 9 and 2, so a mix-up of keys or members would
  // show.
  SetSetting(VALMO_SXJB_SECTION, VALMO_SXJB_PERROW, "9");
  SetSetting(VALMO_SXJB_SECTION, VALMO_SXJB_MINSPERROW, "2");  // once taken for the edge choice too
  SetSetting(VALMO_SXJB_SECTION, VALMO_SXJB_ISMINSPERROW, "0");
  SetSetting(VALMO_SXJB_SECTION, VALMO_SXJB_NOLINKLINE, "0");
  // The wire name is read from section rybz, which the free placement dialog reads too, and not
  // from sxjb like the other values.
  SetSetting("rybz", "lineName", "TW-数据");
  HWND hDlg = Show(dlg, IDD_SXBZ);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ(1, dlg.m_nBlkRot);
  EXPECT_EQ(6, dlg.m_nRowNum);
  EXPECT_EQ(9, dlg.m_nBlkNumPerRow);
  EXPECT_EQ(2, dlg.m_nMinsPerRow);
  EXPECT_EQ(0, dlg.m_bMinsPerRow);
  // The edge choice stays at 0 although 2 is stored for the decrease, so the two must not share a
  // key.
  EXPECT_EQ(0, dlg.m_nBlkSide);
  EXPECT_EQ(0, dlg.m_bNoLinkLine);
  EXPECT_EQ("TW-数据", std::string(dlg.m_strLineName));
  EXPECT_EQ("90度", ItemText(hDlg, IDC_SXBZ_BLKROT));
  EXPECT_EQ("1/2间距", ItemText(hDlg, IDC_SXBZ_BLKSIDE));
  EXPECT_FALSE(IsChecked(hDlg, IDC_SXBZ_ISMINSPERROW));
  EXPECT_FALSE(IsChecked(hDlg, IDC_SXBZ_NOLINKLINE)) << "unchecked: the devices are joined";
}

// A row box as the designer types into it.
struct RowCase {
  const char* label;
  int box;
  const char* typed;
  const char* key;
  int expected;        // the member afterwards
  const char* stored;  // the setting afterwards
};

void PrintTo(const RowCase& entry, std::ostream* out) { *out << entry.label; }

class FanDialogRows : public FanDialog, public ::testing::WithParamInterface<RowCase> {
 protected:
  // Any box other than the first two falls through to the decrease. A case for a further box needs
  // its own line here, or it would silently check the wrong member.
  int Member(int box) const {
    if (box == IDC_SXBZ_ROWNUM) return dlg.m_nRowNum;
    if (box == IDC_SXBZ_PERROW) return dlg.m_nBlkNumPerRow;
    return dlg.m_nMinsPerRow;
  }
};

TEST_P(FanDialogRows, TheBoxIsStoredAsItChangesUnlessEmptied) {
  const RowCase& entry = GetParam();
  HWND hDlg = Show(dlg, IDD_SXBZ);
  ASSERT_NE(nullptr, hDlg);
  // Retyping replaces what the box held, and an empty text leaves it blank. Blank must not be read
  // as 0, neither at the end nor on the way to a new number.
  Retype(hDlg, entry.box, entry.typed);
  EXPECT_EQ(entry.expected, Member(entry.box));
  EXPECT_EQ(entry.stored, Sxjb(entry.key));
}

// "2.5" is taken as 2 and stored as "2", so the setting gets the member's value and not the text
// of the box. The emptied boxes keep 4 and 1, the defaults that opening the dialog had already
// stored.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FanDialogRows,
    ::testing::Values(RowCase{"Rows", IDC_SXBZ_ROWNUM, "7", VALMO_SXJB_ROWNUM, 7, "7"},
                      RowCase{"PerRow", IDC_SXBZ_PERROW, "12", VALMO_SXJB_PERROW, 12, "12"},
                      RowCase{"Decrease", IDC_SXBZ_MINSPERROW, "3", VALMO_SXJB_MINSPERROW, 3, "3"},
                      RowCase{"RowsAsAWholeNumber", IDC_SXBZ_ROWNUM, "2.5", VALMO_SXJB_ROWNUM, 2, "2"},
                      RowCase{"EmptiedRowsKeepTheirValue", IDC_SXBZ_ROWNUM, "", VALMO_SXJB_ROWNUM, 4, "4"},
                      RowCase{"EmptiedDecreaseKeepsItsValue", IDC_SXBZ_MINSPERROW, "", VALMO_SXJB_MINSPERROW, 1, "1"}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return info.param.label; });

TEST_F(FanDialog, TheListsAndCheckBoxesTakeEffect) {
  HWND hDlg = Show(dlg, IDD_SXBZ);
  ASSERT_NE(nullptr, hDlg);
  PfAutoSelectItem(Item(hDlg, IDC_SXBZ_BLKROT), 2);
  PfAutoSelectItem(Item(hDlg, IDC_SXBZ_BLKSIDE), 2);
  // Both check boxes start checked in a fresh dialog, so one click each switches them off.
  Click(hDlg, IDC_SXBZ_ISMINSPERROW);
  Click(hDlg, IDC_SXBZ_NOLINKLINE);
  EXPECT_EQ(2, dlg.m_nBlkRot);
  EXPECT_EQ(2, dlg.m_nBlkSide);
  EXPECT_EQ(0, dlg.m_bMinsPerRow);
  EXPECT_EQ(0, dlg.m_bNoLinkLine) << "unchecked: the devices are joined";
  Click(hDlg, IDC_SXBZ_NOLINKLINE);
  EXPECT_EQ(1, dlg.m_bNoLinkLine);
  // Nothing of it is stored before the close box, and the lists never.
  EXPECT_EQ("<none>", Sxjb(VALMO_SXJB_BLKROT));
  EXPECT_EQ("<none>", Sxjb(VALMO_SXJB_ISMINSPERROW));
  EXPECT_EQ("<none>", Sxjb(VALMO_SXJB_NOLINKLINE));
}

TEST_F(FanDialog, ItKeepsTheFocusWhileTheMouseWasLastOverIt) {
  HWND hDlg = Show(dlg, IDD_SXBZ);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ(0, KeepFocus(hDlg));
  MouseOver(hDlg);
  EXPECT_EQ(1, g_bMouseOverDlg);
  // The mouse leaves a lasting mark: the answer stays 1 until g_bMouseOverDlg is cleared from
  // outside, as the next step does.
  EXPECT_EQ(1, KeepFocus(hDlg));
  g_bMouseOverDlg = 0;  // the core saw the mouse over the drawing
  EXPECT_EQ(0, KeepFocus(hDlg));
}

TEST_F(FanDialog, TheCloseBoxStoresTheWireChoiceEndsThePlacementAndHidesTheDialog) {
  HWND hDlg = Show(dlg, IDD_SXBZ);
  ASSERT_NE(nullptr, hDlg);
  // The click changes only the member, as the test of the lists and check boxes shows, so the "0"
  // found in the settings below was written by the close box.
  Click(hDlg, IDC_SXBZ_NOLINKLINE);
  // Reads away what the command line showed so far, so the cancels counted below belong to this
  // closing.
  CommandLine();
  // The close box is used while a placement waits for its point, because ending that wait is part
  // of what closing has to do.
  const CommandRun run = RunPlacement([&] { CloseBox(hDlg); });
  EXPECT_EQ(RTCAN, run.pointStatus) << "the placement waiting for a point is cancelled";
  EXPECT_EQ(2, CancelsShown()) << "twice, for a command the placement runs in";
  EXPECT_EQ("0", Sxjb(VALMO_SXJB_NOLINKLINE));
  EXPECT_TRUE(::IsWindow(hDlg)) << "the core destroys it";
  // Closing only hides the window. The handle stays valid, so the window still has to be destroyed
  // elsewhere.
  EXPECT_FALSE(::IsWindowVisible(hDlg));

  // A second dialog object shares no members with the first, so the unchecked box it shows can
  // only come from the stored setting.
  CDlgSxbz reopened;
  HWND hAgain = Show(reopened, IDD_SXBZ);
  ASSERT_NE(nullptr, hAgain);
  EXPECT_EQ(0, reopened.m_bNoLinkLine);
  EXPECT_FALSE(IsChecked(hAgain, IDC_SXBZ_NOLINKLINE));
}

}  // namespace
