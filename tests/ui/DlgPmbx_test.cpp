// The wiring dialog, driven as a designer would: the wire type it starts with and its attributes from the wire
// type table, a wire type typed into the name box or chosen in the wire type dialog becoming the one the wires are
// drawn with, the attribute boxes that change only the dialog's own members, and the break switch.
#include <gtest/gtest.h>

#include <pfautowin.h>

#include <string>

#include "CodeTables.h"
#include "DlgLeaderSet.h"
#include "DlgPmbx.h"
#include "LayoutDlgTestSupport.h"
#include "PaletteGlue.h"

namespace {

// The wire type table is filled before any dialog opens, and each test calls Open itself, so it
// can change the settings file or the globals first. Open returns with the dialog still showing,
// which lets a test drive the controls and then compare four places that must agree or
// deliberately differ: the controls (Shown), the dialog's members (Members), the settings file
// (Setting) and g_strCurBlkName, the name the wires are drawn with.
class Wiring : public LayoutDialogTest {
 protected:
  void SetUp() override {
    LayoutDialogTest::SetUp();
    // The arguments are name, line type, width, colour, dimension and layer, an order other than
    // the one Shown uses: this row reads back as "CONTINUOUS|RVV-2x1.0|TW-数据|0.3|1".
    AddWireType("DEFAULT", "CONTINUOUS", "0.3", "1", "RVV-2x1.0", "TW-数据");
    // The typing test relies on "TW-电话" being the start of this name but not itself a row.
    AddWireType("TW-电话线", "DASHED", "0.5", "3", "RVS-2x0.5", "TW-电话");
  }
  std::string Text(int id) { return ItemText(dlg.GetSafeHwnd(), id); }
  // What the boxes and the colour button show, and what the members hold, as "type|dim|layer|width|colour".
  std::string Shown() {
    // The colour comes from the button object as a number, so with no row found the string is
    // still "||||7", not five empty fields.
    return Text(IDC_PMBX_LINETYPE) + "|" + Text(IDC_PMBX_DIM) + "|" + Text(IDC_PMBX_LAYER) + "|" +
           Text(IDC_PMBX_WIDTH) + "|" + std::to_string(dlg.m_btnColor.GetColor());
  }
  // There is no colour here; the four fields line up with the first four of Shown.
  std::string Members() {
    return std::string(dlg.m_strLineType) + "|" + std::string(dlg.m_strDim) + "|" + std::string(dlg.m_strLayer) + "|" +
           std::string(dlg.m_strWidth);
  }

  CDlgPmbx dlg;
};

TEST_F(Wiring, AFreshSettingsFileShowsTheDefaultWireType) {
  Open(dlg, IDD_PMBX);
  EXPECT_EQ("DEFAULT", std::string(dlg.m_strLineName));
  EXPECT_EQ("DEFAULT", Text(IDC_PMBX_LINENAME));
  EXPECT_EQ("CONTINUOUS|RVV-2x1.0|TW-数据|0.3|1", Shown());
  EXPECT_EQ("CONTINUOUS|RVV-2x1.0|TW-数据|0.3", Members());
  EXPECT_EQ(0, dlg.m_bBreakLine);
  EXPECT_FALSE(PfAutoIsChecked(Item(dlg, IDC_PMBX_BREAKLINE)));
  EXPECT_EQ("DEFAULT", Setting(VALMO_PMBX_SECTION, VALMO_PMBX_LINENAME)) << "filling the name box stores it";
  EXPECT_EQ("<none>", Setting(VALMO_PMBX_SECTION, VALMO_PMBX_BREAKLINE));
  EXPECT_EQ("", std::string(g_strCurBlkName)) << "the core copies the wire type when it creates the dialog";
  SavePicture(dlg.GetSafeHwnd(), "DlgPmbx");
}

TEST_F(Wiring, AStoredWireTypeTheTableLacksLeavesTheBoxesEmpty) {
  // This has to precede Open, which reads the stored name. The stored 1 differs from the expected
  // 0, so reading the switch would be noticed.
  WriteSettings("[bxsx]\nlineName=TW-已删除\nbreakLine=1\n");
  Open(dlg, IDD_PMBX);
  EXPECT_EQ("TW-已删除", std::string(dlg.m_strLineName));
  EXPECT_EQ("", Text(IDC_PMBX_LINENAME));
  EXPECT_EQ("||||7", Shown()) << "the colour button keeps its first colour";
  EXPECT_EQ(0, dlg.m_bBreakLine) << "the stored switch is never read";
}

TEST_F(Wiring, ATypedWireTypeTheTableHoldsIsTheOneWiresGet) {
  Open(dlg, IDD_PMBX);
  // A known value tells "left alone" from "cleared" when the unknown name is typed below.
  g_strCurBlkName = "DEFAULT";
  const HWND hName = Item(dlg, IDC_PMBX_LINENAME);
  PfAutoSetText(hName, "");
  PfAutoType(hName, "TW-电话");
  EXPECT_EQ("TW-电话", std::string(dlg.m_strLineName));
  EXPECT_EQ("TW-电话", Setting(VALMO_PMBX_SECTION, VALMO_PMBX_LINENAME));
  EXPECT_EQ("||||7", Shown()) << "a name the table lacks shows no attributes";
  EXPECT_EQ("DEFAULT", std::string(g_strCurBlkName)) << "wires keep a wire type that exists";

  // Typing continues the text already in the box: "TW-电话" plus "线" gives "TW-电话线", which is a row,
  // so the global follows now.
  PfAutoType(hName, "线");
  EXPECT_EQ("TW-电话线", std::string(dlg.m_strLineName));
  EXPECT_EQ("TW-电话线", std::string(g_strCurBlkName));
  EXPECT_EQ("DASHED|RVS-2x0.5|TW-电话|0.5|3", Shown());
  EXPECT_EQ("DASHED|RVS-2x0.5|TW-电话|0.5", Members());
  EXPECT_EQ("TW-电话线", Setting(VALMO_PMBX_SECTION, VALMO_PMBX_LINENAME));
}

TEST_F(Wiring, EditingTheAttributeBoxesChangesOnlyTheDialogsMembers) {
  Open(dlg, IDD_PMBX);
  // Taken after Open, because opening already stores the wire type's name.
  const std::string settings = Settings();
  for (int id : {IDC_PMBX_LINETYPE, IDC_PMBX_DIM, IDC_PMBX_LAYER, IDC_PMBX_WIDTH}) {
    PfAutoSetText(Item(dlg, id), "");
    PfAutoType(Item(dlg, id), "X");
  }
  EXPECT_EQ("X|X|X|X", Members());
  EXPECT_EQ(settings, Settings());
  tagTwDevSet* record = nullptr;
  // The record belongs to the shared table, so an edit that reached beyond the dialog would show
  // in it.
  ASSERT_TRUE(g_LeaderSetMap.Lookup("DEFAULT", record));
  EXPECT_STREQ("CONTINUOUS", record->Type);
  EXPECT_STREQ("RVV-2x1.0", record->DevDimId);
  EXPECT_STREQ("TW-数据", record->ByLayer);
  EXPECT_STREQ("0.3", record->Wid);
  EXPECT_EQ("DEFAULT", std::string(dlg.m_strLineName));
}

TEST_F(Wiring, TheBreakSwitchIsStoredOnEveryClick) {
  Open(dlg, IDD_PMBX);
  PfAutoCheck(Item(dlg, IDC_PMBX_BREAKLINE), TRUE);
  EXPECT_EQ(1, dlg.m_bBreakLine);
  // Read between the two clicks, which shows that storing does not wait for the dialog to close.
  EXPECT_EQ("1", Setting(VALMO_PMBX_SECTION, VALMO_PMBX_BREAKLINE));
  PfAutoCheck(Item(dlg, IDC_PMBX_BREAKLINE), FALSE);
  EXPECT_EQ(0, dlg.m_bBreakLine);
  EXPECT_EQ("0", Setting(VALMO_PMBX_SECTION, VALMO_PMBX_BREAKLINE));
}

// "选择" runs the wire type dialog in selection mode and keeps the wiring dialog open; a chosen wire type reaches
// the boxes, the settings and the wires at once; Cancel changes nothing.
struct ChooseCase {
  // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* label;
  int command;
  const char* name;
  const char* shown;
};

void PrintTo(const ChooseCase& entry, std::ostream* out) { *out << entry.label; }

class WiringChoose : public Wiring, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(WiringChoose, TheWireTypeDialogChoosesInSelectionMode) {
  Open(dlg, IDD_PMBX);
  g_strCurBlkName = "DEFAULT";
  // Starts as the opposite of the expected value, so the check fails if the handler never runs.
  bool deleteShown = true;
  // Registered before the click, because the wire type dialog is modal and the click does not get
  // past it until it ends.
  PfAutoOnDialog(IDD_LEADERSET, [&](HWND hLeader) {
    deleteShown = ::IsWindowVisible(PfItem(hLeader, IDC_LEADERSET_DELETE)) != FALSE;
    const HWND hNames = PfItem(hLeader, IDC_LEADERSET_NAME);
    // Both cases pick the same wire type; only the button pressed afterwards differs, so Cancel
    // has a real choice to discard.
    PfAutoSelectItem(hNames, ComboIndex(hNames, "TW-电话线"));
    PfAutoClick(PfItem(hLeader, GetParam().command));
  });
  PfAutoClick(Item(dlg, IDC_PMBX_CHOOSE));
  EXPECT_FALSE(deleteShown) << "selection mode hides delete";
  EXPECT_TRUE(::IsWindowVisible(dlg.GetSafeHwnd())) << "choosing does not close the dialog";
  EXPECT_EQ(GetParam().name, std::string(dlg.m_strLineName));
  EXPECT_EQ(GetParam().name, Text(IDC_PMBX_LINENAME));
  EXPECT_EQ(GetParam().name, std::string(g_strCurBlkName));
  EXPECT_EQ(GetParam().name, Setting(VALMO_PMBX_SECTION, VALMO_PMBX_LINENAME));
  EXPECT_EQ(GetParam().shown, Shown());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, WiringChoose,
    ::testing::Values(ChooseCase{"Apply", IDC_LEADERSET_APPLY, "TW-电话线", "DASHED|RVS-2x0.5|TW-电话|0.5|3"},
                      ChooseCase{"Cancel", IDCANCEL, "DEFAULT", "CONTINUOUS|RVV-2x1.0|TW-数据|0.3|1"}),
    [](const ::testing::TestParamInfo<ChooseCase>& info) { return info.param.label; });

}  // namespace
