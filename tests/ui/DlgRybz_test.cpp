// The free placement dialog, driven as a designer would: what it starts with from the settings, its layer list
// from the layer table whatever the IDs, the joining switch with its lists, and the wire type chosen in the wire
// type dialog; the members the free placement reads.
#include <gtest/gtest.h>

#include <pfautomation.h>
#include <pfautowin.h>

#include <string>
#include <vector>

#include "DlgLeaderSet.h"
#include "DlgRybz.h"
#include "GloableVar.h"
#include "LayoutDlgFrame.h"
#include "LayoutDlgTestSupport.h"
#include "ResourceHandles.h"

namespace {

class FreePlacement : public LayoutDialogTest {
 protected:
  // Reads the entries back from the list control itself, so the tests compare what the designer
  // sees, in the order shown.
  std::vector<std::string> Layers() {
    std::vector<std::string> entries;
    const HWND hList = Item(dlg, IDC_RYBZ_LAYER);
    // On failure the message returns CB_ERR, which is -1; the loop then does not run and the
    // result is an empty list.
    const int count = (int)::SendMessage(hList, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; ++i) {
      // CB_GETLBTEXT is not told the size of the buffer, so an entry may have at most 63 bytes
      // plus the terminator. A case with a longer layer name needs a larger array here.
      char text[64] = "";
      ::SendMessage(hList, CB_GETLBTEXT, i, (LPARAM)text);
      entries.push_back(text);
    }
    return entries;
  }
  // The comparison turns the BOOL, which is only promised to be nonzero, into a real bool that can
  // be compared with another one.
  bool Enabled(int id) { return ::IsWindowEnabled(Item(dlg, id)) != FALSE; }

  CDlgRybz dlg;
};

TEST_F(FreePlacement, AFreshSettingsFileStartsUncheckedWithTheListsDisabled) {
  // Set to 1 first, because with 0 a dialog that wrongly cleared the flag on opening could not be
  // told from one that left it alone.
  g_CGloableVar.breakLine = 1;
  Open(dlg, IDD_RYBZ);
  EXPECT_FALSE(PfAutoIsChecked(Item(dlg, IDC_RYBZ_AUTOLINK)));
  EXPECT_FALSE(Enabled(IDC_RYBZ_LAYER));
  EXPECT_FALSE(Enabled(IDC_RYBZ_BREAK));
  EXPECT_EQ(0, dlg.m_bAutoLinkDX);
  EXPECT_EQ(1, g_CGloableVar.breakLine) << "unchecked leaves the placements' flag as it was";
  // Both lists show their first entry, but this selection does not reach m_strLayer, which stays
  // empty. Picking the same entry by hand gives "自动" instead, as a later test shows.
  EXPECT_EQ(0, PfAutoGetSelection(Item(dlg, IDC_RYBZ_LAYER)));
  EXPECT_EQ(0, PfAutoGetSelection(Item(dlg, IDC_RYBZ_BREAK)));
  EXPECT_EQ("", std::string(dlg.m_strLayer)) << "no layer key until the designer picks one";
  EXPECT_EQ(0, dlg.m_nBreak);
  EXPECT_EQ("DEFAULT", std::string(dlg.m_strLineName));
  EXPECT_EQ("DEFAULT", ItemText(dlg.GetSafeHwnd(), IDC_RYBZ_LINENAME));
  EXPECT_EQ("0", ItemText(dlg.GetSafeHwnd(), IDC_RYBZ_BIANHAO));
  EXPECT_EQ("", Settings()) << "opening writes nothing";
  SavePicture(dlg.GetSafeHwnd(), "DlgRybz");
}

// rybz/"autoLinkDX ": any text but "0" switches joining on.
struct AutoLinkCase {
  const char* label;
  const char* value;
  int expected;
};

void PrintTo(const AutoLinkCase& entry, std::ostream* out) { *out << entry.label; }

class FreePlacementAutoLink : public FreePlacement, public ::testing::WithParamInterface<AutoLinkCase> {};

TEST_P(FreePlacementAutoLink, TheStoredSwitchSetsTheBoxTheListsAndTheBreakFlag) {
  // The section is written as raw text so that the "Empty" case has the key with nothing after the
  // equals sign. That counts as on, while a missing key, as in the fresh file above, leaves
  // joining off.
  WriteSettings(std::string("[rybz]\nautoLinkDX =") + GetParam().value + "\nbianhao=7\nlineName=TW-数据\n");
  Open(dlg, IDD_RYBZ);
  const bool on = GetParam().expected == 1;
  EXPECT_EQ(GetParam().expected, dlg.m_bAutoLinkDX);
  EXPECT_EQ(on, PfAutoIsChecked(Item(dlg, IDC_RYBZ_AUTOLINK)) != FALSE);
  EXPECT_EQ(on, Enabled(IDC_RYBZ_LAYER));
  EXPECT_EQ(on, Enabled(IDC_RYBZ_BREAK));
  // With joining off the opening does not touch the flag, so the 0 expected here is the value it
  // had before. The check therefore needs the flag to be 0 when the test begins.
  EXPECT_EQ(on ? 1 : 0, g_CGloableVar.breakLine);
  EXPECT_EQ(7, dlg.m_nBianhao);
  EXPECT_EQ("7", ItemText(dlg.GetSafeHwnd(), IDC_RYBZ_BIANHAO));
  EXPECT_EQ("TW-数据", std::string(dlg.m_strLineName));
  EXPECT_EQ("TW-数据", ItemText(dlg.GetSafeHwnd(), IDC_RYBZ_LINENAME));
}

INSTANTIATE_TEST_SUITE_P(Values, FreePlacementAutoLink,
                         ::testing::Values(AutoLinkCase{"Zero", "0", 0}, AutoLinkCase{"One", "1", 1},
                                           AutoLinkCase{"OtherText", "yes", 1}, AutoLinkCase{"Empty", "", 1}),
                         [](const ::testing::TestParamInfo<AutoLinkCase>& info) { return info.param.label; });

// The layer table's rows, in ascending ID order, once each, whatever the IDs; rows marked "F" are not offered.
struct LayerRow {
  long id;
  const char* name;
  // Only "F" hides a row; an empty mark is offered just like "T", as the row "TW-广播" shows.
  const char* isLoad;
};

struct LayerCase {
  const char* label;
  std::vector<LayerRow> rows;
  // Holds the table's layers only. The fixed first entry "自动" is put in front by the test.
  std::vector<std::string> listed;
};

void PrintTo(const LayerCase& entry, std::ostream* out) { *out << entry.label; }

class FreePlacementLayers : public FreePlacement, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(FreePlacementLayers, ListsTheLoadedRowsInAscendingIdOrder) {
  // The rows are added in the order given, which is mostly not sorted, so an ascending list must
  // be the dialog's work. They go in before the opening because the list is read right after it.
  for (const LayerRow& row : GetParam().rows) AddLayerRow(row.id, row.name, row.isLoad);
  Open(dlg, IDD_RYBZ);
  std::vector<std::string> expected = {"自动"};
  expected.insert(expected.end(), GetParam().listed.begin(), GetParam().listed.end());
  EXPECT_EQ(expected, Layers());
  EXPECT_EQ(0, PfAutoGetSelection(Item(dlg, IDC_RYBZ_LAYER)));
}

// In "GapsAndUnloaded" the IDs 4, 1, 9 and 2 must come out as 1, 4, 9, with 2 dropped for its "F".
// "ZeroAndNegative" gives -5, 0, 3 without -1. In "OnlyFarIds" counting up from 1 to the number of
// rows would find nothing, so the IDs themselves have to be followed.
INSTANTIATE_TEST_SUITE_P(
    Tables, FreePlacementLayers,
    ::testing::Values(LayerCase{"Empty", {}, {}},
                      LayerCase{"GapsAndUnloaded",
                                {{4, "TW-电话", "T"}, {1, "TW-数据", "T"}, {9, "TW-广播", ""}, {2, "TW-隐藏", "F"}},
                                {"TW-数据", "TW-电话", "TW-广播"}},
                      LayerCase{"ZeroAndNegative",
                                {{3, "TW-三", "T"}, {0, "TW-零", "T"}, {-5, "TW-负五", "T"}, {-1, "TW-负一", "F"}},
                                {"TW-负五", "TW-零", "TW-三"}},
                      LayerCase{"OnlyFarIds", {{100000, "TW-远", "T"}, {-100000, "TW-近", "T"}}, {"TW-近", "TW-远"}}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.label; });

TEST_F(FreePlacement, TheJoiningSwitchEnablesTheListsWhoseChoicesReachTheMembers) {
  AddLayerRow(1, "TW-数据", "T");
  AddLayerRow(2, "TW-电话", "T");
  Open(dlg, IDD_RYBZ);
  const HWND hDlg = dlg.GetSafeHwnd();
  // A fresh dialog shows "0" here; the box is emptied so that the typed digits stand alone as 12.
  PfAutoSetText(Item(dlg, IDC_RYBZ_BIANHAO), "");
  PfAutoType(Item(dlg, IDC_RYBZ_BIANHAO), "12");
  EXPECT_EQ(0, dlg.m_nBianhao) << "typing alone changes no member";

  PfAutoCheck(Item(dlg, IDC_RYBZ_AUTOLINK), TRUE);
  EXPECT_EQ(1, dlg.m_bAutoLinkDX);
  EXPECT_EQ(12, dlg.m_nBianhao) << "the click reads the dialog's data";
  EXPECT_TRUE(Enabled(IDC_RYBZ_LAYER));
  EXPECT_TRUE(Enabled(IDC_RYBZ_BREAK));
  EXPECT_EQ("1", Setting(VALMO_RYBZ_SECTION, VALMO_RYBZ_AUTOLINK));
  EXPECT_EQ("<none>", Setting(VALMO_RYBZ_SECTION, VALMO_RYBZ_BIANHAO)) << "the circuit number is never stored";

  // Entry 0 is the fixed "自动", so the two rows are entries 1 and 2 and this picks the row with ID
  // 2.
  PfAutoSelectItem(Item(dlg, IDC_RYBZ_LAYER), 2);
  EXPECT_EQ("TW-电话", std::string(dlg.m_strLayer));
  PfAutoSelectItem(Item(dlg, IDC_RYBZ_LAYER), 0);
  // Going back to the first entry stores its text, not the empty string the member had on opening.
  // Code that reads m_strLayer can meet both.
  EXPECT_EQ("自动", std::string(dlg.m_strLayer));
  PfAutoSelectItem(Item(dlg, IDC_RYBZ_BREAK), 1);
  EXPECT_EQ(1, dlg.m_nBreak);
  EXPECT_EQ("不断导线", ItemText(hDlg, IDC_RYBZ_BREAK));

  PfAutoCheck(Item(dlg, IDC_RYBZ_AUTOLINK), FALSE);
  EXPECT_EQ(0, dlg.m_bAutoLinkDX);
  EXPECT_FALSE(Enabled(IDC_RYBZ_LAYER));
  EXPECT_FALSE(Enabled(IDC_RYBZ_BREAK));
  EXPECT_EQ("0", Setting(VALMO_RYBZ_SECTION, VALMO_RYBZ_AUTOLINK));
  EXPECT_EQ(1, dlg.m_nBreak) << "the choices stay for the next time joining is on";
}

// Emptying the circuit number and ticking the joining switch raises no box: the empty number reads as its default.
TEST_F(FreePlacement, AnEmptiedCircuitNumberRaisesNoBoxWhenJoiningIsTicked) {
  Open(dlg, IDD_RYBZ);
  // A 7 is read first so that the 0 at the end proves the emptied box was read as its default, and
  // not that the member was simply left alone.
  PfAutoSetText(Item(dlg, IDC_RYBZ_BIANHAO), "7");
  PfAutoCheck(Item(dlg, IDC_RYBZ_AUTOLINK), TRUE);
  EXPECT_EQ(7, dlg.m_nBianhao);
  PfAutoSetText(Item(dlg, IDC_RYBZ_BIANHAO), "");
  PfAutoCheck(Item(dlg, IDC_RYBZ_AUTOLINK), FALSE);
  // MFC's own exchange of a number shows a message box when the edit box is empty, so the dialog
  // has to deal with the empty text itself. The recorded requests are searched for such a box.
  for (const PfRequest& request : PfAutomationRequests())
    EXPECT_NE(std::string(PF_ASK_MESSAGEBOX), request.kind) << request.text;
  EXPECT_EQ(0, dlg.m_nBianhao);
  EXPECT_EQ(0, dlg.m_bAutoLinkDX);
  EXPECT_FALSE(Enabled(IDC_RYBZ_LAYER));
}

// "选 择..." opens the wire type dialog in editing mode with the plug-in's resources current; Enter there gives
// the wire type it shows to the dialog, "退出" leaves the one it had.
struct RybzChooseCase {
  const char* label;
  bool enter;  // else its "退出" button
  const char* expected;
};

void PrintTo(const RybzChooseCase& entry, std::ostream* out) { *out << entry.label; }

class FreePlacementWireType : public FreePlacement, public ::testing::WithParamInterface<RybzChooseCase> {};

TEST_P(FreePlacementWireType, TheWireTypeDialogOpensInEditingMode) {
  AddWireType("DEFAULT", "CONTINUOUS", "0.3", "1", "", "TW-数据");
  AddWireType("TW-电话线", "DASHED", "0.5", "3", "RVS-2x1.0", "TW-电话");
  Open(dlg, IDD_RYBZ);
  const HINSTANCE before = HostResources();
  bool deleteShown = false;
  HINSTANCE during = nullptr;
  // The handler is registered before the click because the wire type dialog opens and ends inside
  // that click. The handler notes what it sees, picks a name and closes the dialog; the results
  // are checked once the click returns.
  PfAutoOnDialog(IDD_LEADERSET, [&](HWND hLeader) {
    // Noted while the dialog is open, since the plug-in's resources are current only for that time
    // and the old handle is back after the click.
    during = HostResources();
    deleteShown = ::IsWindowVisible(PfItem(hLeader, IDC_LEADERSET_DELETE)) != FALSE;
    const HWND hNames = PfItem(hLeader, IDC_LEADERSET_NAME);
    // The entry is looked up by its text, so the test does not depend on the order of the names.
    PfAutoSelectItem(hNames, ComboIndex(hNames, "TW-电话线"));
    // Both endings come after the same pick. That gives the "Cancel" case its meaning: "TW-电话线"
    // was selected, and "DEFAULT" must still remain.
    if (GetParam().enter)
      PfAutoPressKey(hNames, VK_RETURN);
    else
      PfAutoClick(PfItem(hLeader, IDCANCEL));
  });
  PfAutoClick(Item(dlg, IDC_RYBZ_CHOOSE_LINE));
  EXPECT_TRUE(deleteShown) << "editing mode offers delete";
  // The module that holds a plug-in function stands for the plug-in here, so the handle seen
  // during the dialog must be that module's.
  EXPECT_EQ(ModuleOfFunction(&CLayoutDlgFrame::EndLayoutCommand), during);
  EXPECT_EQ(before, HostResources());
  EXPECT_EQ(GetParam().expected, std::string(dlg.m_strLineName));
  EXPECT_EQ(GetParam().expected, ItemText(dlg.GetSafeHwnd(), IDC_RYBZ_LINENAME));
  EXPECT_EQ("<none>", Setting(VALMO_RYBZ_SECTION, VALMO_RYBZ_LINENAME)) << "the choice is not stored";
}

INSTANTIATE_TEST_SUITE_P(Endings, FreePlacementWireType,
                         ::testing::Values(RybzChooseCase{"Enter", true, "TW-电话线"},
                                           RybzChooseCase{"Cancel", false, "DEFAULT"}),
                         [](const ::testing::TestParamInfo<RybzChooseCase>& info) { return info.param.label; });

}  // namespace
