// The wire type buttons of the fan, two-point and arc dialogs: each opens the wire type dialog in its own mode with
// the plug-in's resources current; the wire type chosen there goes into the dialog's box and the member the
// placement reads, and a cancelled choice leaves the one it had.
#include <gtest/gtest.h>

#include <pfautowin.h>

#include <memory>
#include <string>

#include "DlgHxjb.h"
#include "DlgLdjb.h"
#include "DlgLeaderSet.h"
#include "DlgSxbz.h"
#include "LayoutDlgSteps.h"

namespace {

struct WireTypeCase {
  const char* label;
  int dialog;    // the template
  int button;    // opens the wire type dialog
  int nameBox;   // shows the wire type
  bool editing;  // the wire type dialog offers delete
  int ending;    // what ends the wire type dialog
  const char* expected;
};

void PrintTo(const WireTypeCase& entry, std::ostream* out) { *out << entry.label; }

class ArrayDialogWireType : public LayoutDlgSteps, public ::testing::WithParamInterface<WireTypeCase> {
 protected:
  // The dialog of the case and the member its placement reads.
  CAcUiDialog& Make(int dialog) {
    if (dialog == IDD_SXBZ) {
      fan = std::make_unique<CDlgSxbz>();
      return *fan;
    }
    if (dialog == IDD_LDJB) {
      twoPoint = std::make_unique<CDlgLdjb>();
      return *twoPoint;
    }
    arc = std::make_unique<CDlgHxjb>();
    return *arc;
  }
  std::string LineName() const {
    if (fan) return std::string(fan->m_strLineName);
    if (twoPoint) return std::string(twoPoint->m_strLineName);
    return std::string(arc->m_strLineName);
  }

  std::unique_ptr<CDlgSxbz> fan;
  std::unique_ptr<CDlgLdjb> twoPoint;
  std::unique_ptr<CDlgHxjb> arc;
};

TEST_P(ArrayDialogWireType, TheChoiceReachesTheBoxAndTheMember) {
  const WireTypeCase& entry = GetParam();
  AddWireType("DEFAULT", "CONTINUOUS", "0.3", "1", "", "TW-数据");
  AddWireType("TW-电话线", "DASHED", "0.5", "3", "RVS-2x1.0", "TW-电话");
  HWND hDlg = Show(Make(entry.dialog), entry.dialog);
  ASSERT_NE(nullptr, hDlg);
  bool opened = false, deleteShown = false;
  PfAutoOnDialog(IDD_LEADERSET, [&](HWND hLeader) {
    opened = true;
    deleteShown = ::IsWindowVisible(PfItem(hLeader, IDC_LEADERSET_DELETE)) != FALSE;
    const HWND hNames = PfItem(hLeader, IDC_LEADERSET_NAME);
    PfAutoSelectItem(hNames, ComboIndex(hNames, "TW-电话线"));
    if (entry.ending == IDOK)
      PfAutoPressKey(hLeader, VK_RETURN);
    else
      PfAutoClick(PfItem(hLeader, entry.ending));
  });
  Click(hDlg, entry.button);
  ASSERT_TRUE(opened);
  EXPECT_EQ(entry.editing, deleteShown);
  EXPECT_EQ(entry.expected, LineName());
  EXPECT_EQ(entry.expected, ItemText(hDlg, entry.nameBox));
  EXPECT_EQ("<none>", Setting("rybz", "lineName")) << "the choice is not stored";
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ArrayDialogWireType,
    ::testing::Values(
        WireTypeCase{"FanApplyChooses", IDD_SXBZ, IDC_SXBZ_SELLINE, IDC_SXBZ_LINENAME, false, IDC_LEADERSET_APPLY,
                     "TW-电话线"},
        WireTypeCase{"FanCancelKeeps", IDD_SXBZ, IDC_SXBZ_SELLINE, IDC_SXBZ_LINENAME, false, IDCANCEL, "DEFAULT"},
        WireTypeCase{"TwoPointOk", IDD_LDJB, IDC_LDJB_SELLINE, IDC_LDJB_LINENAME, true, IDOK, "TW-电话线"},
        WireTypeCase{"TwoPointCancelKeeps", IDD_LDJB, IDC_LDJB_SELLINE, IDC_LDJB_LINENAME, true, IDCANCEL, "DEFAULT"},
        WireTypeCase{"ArcOk", IDD_HXJB, IDC_HXJB_SELLINE, IDC_HXJB_LINENAME, true, IDOK, "TW-电话线"},
        WireTypeCase{"ArcCancelKeeps", IDD_HXJB, IDC_HXJB_SELLINE, IDC_HXJB_LINENAME, true, IDCANCEL, "DEFAULT"}),
    [](const ::testing::TestParamInfo<WireTypeCase>& info) { return info.param.label; });

}  // namespace
