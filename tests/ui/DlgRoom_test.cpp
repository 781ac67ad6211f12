// The room dialog, driven as a designer would: its first values from section room, "应用" taking the boxes and
// radios into the members the core reads for each room and setting the device scale (refusing one of 0 or less),
// the room numbers handed out one after another, the floor as three digits, and a keep-focus answer of always yes.
#include <gtest/gtest.h>

#include <adscodes.h>
#include <pfautowin.h>

#include <string>
#include <vector>

#include "DlgRoom.h"
#include "GloableVar.h"
#include "LayoutDlgSteps.h"
#include "PaletteGlue.h"

namespace {

// GoogleTest builds a new fixture for each test, so the dialog object starts over every time. The
// device scale does not: it sits in the global g_CGloableVar and outlives the fixture, which is
// why SetUp writes it again.
class RoomDialog : public LayoutDlgSteps {
 protected:
  void SetUp() override {
    LayoutDlgSteps::SetUp();
    // Tests below leave the global scale at 25 or 5. Putting it back to 10 before the dialog is
    // shown is what lets the others expect "10.000000" in the box and 10.0f after a refused apply.
    g_CGloableVar.devScale = 10.0f;
  }

  // What the core's room parameters take for one room: its number, then the step of automatic numbering.
  std::string NextRoom() {
    // The number is taken before the step, so with 8 in the box the call returns "0008" and leaves
    // the count at 9.
    const std::string number(dlg.GetRoomNumber());
    // The numbering test finds the next number in the box right after this addition, with no apply
    // between. Changing the member must therefore be enough to refresh the box.
    if (dlg.m_bAutoNumber) dlg.m_nRoomNumber += 1;
    return number;
  }

  CDlgRoom dlg;
};

TEST_F(RoomDialog, AFreshSettingsFileGivesRoomOneOnFloorOneNumberedAutomatically) {
  HWND hDlg = Show(dlg, IDD_ROOM);
  // ASSERT, not EXPECT: without a window each later lookup would fail too and bury the real cause.
  ASSERT_NE(nullptr, hDlg);
  // The box adds an "F" to the three digits, the member holds the bare 1 and GetFloorNumber gives
  // "001" without the letter.
  EXPECT_EQ("001F", ItemText(hDlg, IDC_ROOM_FLOOR));
  EXPECT_EQ(1, dlg.m_nFloor);
  EXPECT_EQ("001", std::string(dlg.GetFloorNumber()));
  EXPECT_EQ("0001", ItemText(hDlg, IDC_ROOM_NUMBER));
  EXPECT_EQ(1, dlg.m_nRoomNumber);
  EXPECT_EQ("20", ItemText(hDlg, IDC_ROOM_AREA));
  EXPECT_EQ(20, dlg.m_nArea);
  // The scale comes from the global set in SetUp, not from the settings, and is shown with six
  // decimals.
  EXPECT_EQ("10.000000", ItemText(hDlg, IDC_ROOM_DEVSCALE));
  EXPECT_EQ(0, dlg.m_nRoomType);
  EXPECT_EQ("房间", std::string(dlg.m_strRoomType));
  EXPECT_TRUE(IsChecked(hDlg, IDC_ROOM_KIND0));
  EXPECT_TRUE(IsChecked(hDlg, IDC_ROOM_AUTOAREA));
  EXPECT_EQ(1, dlg.m_bAutoArea) << "a room placed before any apply gets its area computed, as the radio shows";
  EXPECT_EQ(0, dlg.m_bDrawArea);
  EXPECT_EQ(1, dlg.m_bAutoNumber);
  EXPECT_TRUE(IsChecked(hDlg, IDC_ROOM_AUTONUMBER));
  EXPECT_FALSE(dir.Exists("sysconfig.ini")) << "the room dialog writes no settings";
  SavePicture(hDlg, "DlgRoom");
}

TEST_F(RoomDialog, StoredSettingsAreTheStartingValues) {
  // Leading zeros must not turn the text into an octal number: "012" has to give 12, not 10. In
  // the same way "0105" gives 105 and is handed out with its four digits again.
  SetSetting(VALMO_ROOM_SECTION, VALMO_ROOM_FLOOR, "012");
  SetSetting(VALMO_ROOM_SECTION, VALMO_ROOM_NUMBER, "0105");
  // The area is kept as a whole number and the fraction is cut, not rounded: 36.8 becomes 36.
  SetSetting(VALMO_ROOM_SECTION, VALMO_ROOM_AREA, "36.8");
  SetSetting(VALMO_ROOM_SECTION, VALMO_ROOM_KIND, "2");
  SetSetting(VALMO_ROOM_SECTION, VALMO_ROOM_AUTONUMBER, "0");
  HWND hDlg = Show(dlg, IDD_ROOM);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ(12, dlg.m_nFloor);
  EXPECT_EQ(105, dlg.m_nRoomNumber);
  EXPECT_EQ(36, dlg.m_nArea);
  EXPECT_EQ(2, dlg.m_nRoomType);
  EXPECT_EQ("弱电间", std::string(dlg.m_strRoomType));
  EXPECT_TRUE(IsChecked(hDlg, IDC_ROOM_KIND2));
  EXPECT_EQ(0, dlg.m_bAutoNumber);
  EXPECT_FALSE(IsChecked(hDlg, IDC_ROOM_AUTONUMBER));
  EXPECT_EQ("0105", NextRoom());
  EXPECT_EQ("0105", NextRoom()) << "without automatic numbering every room gets the number shown";
}

TEST_F(RoomDialog, AutomaticNumberingHandsOutTheNumberShownAndShowsTheNextOne) {
  SetSetting(VALMO_ROOM_SECTION, VALMO_ROOM_NUMBER, "0008");
  HWND hDlg = Show(dlg, IDD_ROOM);
  ASSERT_NE(nullptr, hDlg);
  EXPECT_EQ("0008", NextRoom());
  EXPECT_EQ("0009", ItemText(hDlg, IDC_ROOM_NUMBER));
  EXPECT_EQ("0009", NextRoom());
  // The carry from 9 to 10 keeps the width at four digits. Three rooms from 8 on use up 8, 9 and
  // 10, so box and member then stand at 11.
  EXPECT_EQ("0010", NextRoom());
  EXPECT_EQ("0011", ItemText(hDlg, IDC_ROOM_NUMBER));
  EXPECT_EQ(11, dlg.m_nRoomNumber) << "the core's count matches the box";
  // An apply reads the box back: the sequence goes on.
  Click(hDlg, IDC_ROOM_APPLY);
  EXPECT_EQ(11, dlg.m_nRoomNumber);
  EXPECT_EQ("0011", NextRoom());
}

TEST_F(RoomDialog, TheAutomaticNumberingBoxLocksTheNumberBox) {
  HWND hDlg = Show(dlg, IDD_ROOM);
  ASSERT_NE(nullptr, hDlg);
  // Automatic numbering is on in a fresh dialog, so this first click switches it off and frees the
  // number box; the second locks it again. Both take effect at the click, without an apply.
  Click(hDlg, IDC_ROOM_AUTONUMBER);
  EXPECT_EQ(0, dlg.m_bAutoNumber);
  EXPECT_TRUE(IsEnabled(hDlg, IDC_ROOM_NUMBER));
  Click(hDlg, IDC_ROOM_AUTONUMBER);
  EXPECT_EQ(1, dlg.m_bAutoNumber);
  EXPECT_FALSE(IsEnabled(hDlg, IDC_ROOM_NUMBER));
}

// Each kind's radio button, applied, names the next room.
struct KindCase {
  // The label is also the last part of the test's name, so it must be unique in its list and hold
  // only letters, digits and underscores.
  const char* label;
  int radio;
  int index;
  const char* name;
};

// GoogleTest finds this overload through the namespace of KindCase and uses it to describe the
// parameter. Without it a failure would print the bytes of the struct, pointers included.
void PrintTo(const KindCase& entry, std::ostream* out) { *out << entry.label; }

class RoomDialogKind : public RoomDialog, public ::testing::WithParamInterface<KindCase> {};

TEST_P(RoomDialogKind, ApplyGivesTheNextRoomTheKindChosen) {
  const KindCase& entry = GetParam();
  // Starting from kind 3 makes the change visible for kinds 0 to 2. For "Management" the start and
  // the choice are the same, so that case shows only that an apply keeps the kind and its name.
  SetSetting(VALMO_ROOM_SECTION, VALMO_ROOM_KIND, "3");
  HWND hDlg = Show(dlg, IDD_ROOM);
  ASSERT_NE(nullptr, hDlg);
  Click(hDlg, entry.radio);
  EXPECT_EQ(3, dlg.m_nRoomType) << "nothing changes before the apply";
  Click(hDlg, IDC_ROOM_APPLY);
  EXPECT_EQ(entry.index, dlg.m_nRoomType);
  // One side has to be a std::string so that the characters are compared; two char pointers would
  // be compared by address.
  EXPECT_EQ(entry.name, std::string(dlg.m_strRoomType));
}

INSTANTIATE_TEST_SUITE_P(Kinds, RoomDialogKind,
                         ::testing::Values(KindCase{"Ordinary", IDC_ROOM_KIND0, 0, "房间"},
                                           KindCase{"Equipment", IDC_ROOM_KIND1, 1, "设备间"},
                                           KindCase{"LowVoltage", IDC_ROOM_KIND2, 2, "弱电间"},
                                           KindCase{"Management", IDC_ROOM_KIND3, 3, "管理间"}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return info.param.label; });

TEST_F(RoomDialog, ApplyTakesFloorNumberAreaAreaModeAndScale) {
  HWND hDlg = Show(dlg, IDD_ROOM);
  ASSERT_NE(nullptr, hDlg);
  Retype(hDlg, IDC_ROOM_FLOOR, "3");
  Retype(hDlg, IDC_ROOM_AREA, "45");
  Retype(hDlg, IDC_ROOM_DEVSCALE, "25");
  Click(hDlg, IDC_ROOM_DRAWAREA);
  // This flag follows the radio at once, while the floor and the scale below still have their old
  // values.
  EXPECT_EQ(1, dlg.m_bDrawArea);
  EXPECT_EQ(1, dlg.m_nFloor) << "typing changes nothing until the apply";
  EXPECT_EQ(10.0f, g_CGloableVar.devScale);
  Click(hDlg, IDC_ROOM_APPLY);
  EXPECT_EQ(3, dlg.m_nFloor);
  EXPECT_EQ("003", std::string(dlg.GetFloorNumber()));
  EXPECT_EQ(45, dlg.m_nArea);
  EXPECT_EQ(25.0f, g_CGloableVar.devScale);
  EXPECT_EQ(1, dlg.m_nAreaMode);
  // The apply leaves the two area flags as opposites: drawing on means computing off, and the
  // second apply below turns both round.
  EXPECT_EQ(0, dlg.m_bAutoArea);
  EXPECT_EQ(1, dlg.m_bDrawArea);
  Click(hDlg, IDC_ROOM_AUTOAREA);
  Click(hDlg, IDC_ROOM_APPLY);
  EXPECT_EQ(1, dlg.m_bAutoArea);
  EXPECT_EQ(0, dlg.m_bDrawArea);
  EXPECT_FALSE(dir.Exists("sysconfig.ini")) << "the scale and the rest are not saved";
}

// The floor is given with three digits at least.
TEST_F(RoomDialog, TheFloorIsGivenAsThreeDigits) {
  HWND hDlg = Show(dlg, IDD_ROOM);
  ASSERT_NE(nullptr, hDlg);
  // Short floors are filled up with zeros and long ones are not cut, so "1234" keeps all four
  // digits.
  const std::vector<std::pair<std::string, std::string>> floors = {
      {"7", "007"}, {"12", "012"}, {"123", "123"}, {"1234", "1234"}};
  for (const auto& floor : floors) {
    Retype(hDlg, IDC_ROOM_FLOOR, floor.first);
    Click(hDlg, IDC_ROOM_APPLY);
    EXPECT_EQ(floor.second, std::string(dlg.GetFloorNumber())) << floor.first;
  }
}

// A scale box without a number above 0 refuses the apply: an alert, and every member and the scale as they were.
struct ScaleCase {
  const char* label;
  const char* text;
  bool typed;  // else pasted past the digits-only filter
};

void PrintTo(const ScaleCase& entry, std::ostream* out) { *out << entry.label; }

class RoomDialogBadScale : public RoomDialog, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoomDialogBadScale, IsRefusedWithAnAlertAndTheApplyWaitsForACorrection) {
  const ScaleCase& entry = GetParam();
  HWND hDlg = Show(dlg, IDD_ROOM);
  ASSERT_NE(nullptr, hDlg);
  // Kind and floor are changed along with the bad scale, so the checks below can tell a full
  // refusal from an apply that took some of the values before it stopped.
  Click(hDlg, IDC_ROOM_KIND1);
  Retype(hDlg, IDC_ROOM_FLOOR, "5");
  if (entry.typed)
    Retype(hDlg, IDC_ROOM_DEVSCALE, entry.text);
  else
    PfAutoSetText(Item(hDlg, IDC_ROOM_DEVSCALE), entry.text);
  // Reading the command line also clears what was gathered, so the search after the click sees
  // only what this apply printed. The search after the second apply relies on the same thing.
  CommandLine();
  Click(hDlg, IDC_ROOM_APPLY);
  EXPECT_NE(std::string::npos, CommandLine().find(VALMO_ROOM_BAD_SCALE));
  EXPECT_EQ(10.0f, g_CGloableVar.devScale);
  EXPECT_EQ(0, dlg.m_nRoomType);
  EXPECT_EQ("房间", std::string(dlg.m_strRoomType));
  EXPECT_EQ(1, dlg.m_nFloor);
  EXPECT_EQ(Item(hDlg, IDC_ROOM_DEVSCALE), ::GetFocus()) << "the box to correct has the focus";

  // Only the scale is entered again. The radio and the floor box still hold the choices made
  // before the refusal, so this apply takes kind 1 and floor 5 together with scale 5.
  Retype(hDlg, IDC_ROOM_DEVSCALE, "5");
  Click(hDlg, IDC_ROOM_APPLY);
  EXPECT_EQ(std::string::npos, CommandLine().find(VALMO_ROOM_BAD_SCALE));
  EXPECT_EQ(5.0f, g_CGloableVar.devScale);
  EXPECT_EQ("设备间", std::string(dlg.m_strRoomType));
  EXPECT_EQ(5, dlg.m_nFloor);
}

// "000" is a valid number but still 0, and "5x" begins with a usable 5 yet is refused, so the
// whole text has to be a number and not just its start.
INSTANTIATE_TEST_SUITE_P(Scales, RoomDialogBadScale,
                         ::testing::Values(ScaleCase{"Empty", "", true}, ScaleCase{"Zero", "0", true},
                                           ScaleCase{"Zeros", "000", true}, ScaleCase{"Negative", "-3", false},
                                           ScaleCase{"NotANumber", "abc", false},
                                           ScaleCase{"NumberWithText", "5x", false}),
                         [](const ::testing::TestParamInfo<ScaleCase>& info) { return info.param.label; });

// While the room command waits for a point the focus stays in the box the designer is typing into.
TEST_F(RoomDialog, ACommandWaitingForInputLeavesTheFocusInTheDialog) {
  HWND hDlg = Show(dlg, IDD_ROOM);
  ASSERT_NE(nullptr, hDlg);
  // The retyping is passed in so that it happens while a command waits for a point. RTNORM shows
  // that the point still arrived, so working in the dialog did not end the command.
  const CommandRun run = RunPlacement([&] { Retype(hDlg, IDC_ROOM_AREA, "30"); });
  EXPECT_EQ(RTNORM, run.pointStatus);
  EXPECT_EQ(Item(hDlg, IDC_ROOM_AREA), ::GetFocus());
}

TEST_F(RoomDialog, ItKeepsTheFocusWheneverTheHostAsks) {
  HWND hDlg = Show(dlg, IDD_ROOM);
  ASSERT_NE(nullptr, hDlg);
  // The answer does not depend on g_bMouseOverDlg. The fan dialog says 0 until the mouse has been
  // over it; this one says 1 both before and after the flag is set.
  EXPECT_EQ(1, KeepFocus(hDlg));
  g_bMouseOverDlg = 1;
  EXPECT_EQ(1, KeepFocus(hDlg));
}

}  // namespace
