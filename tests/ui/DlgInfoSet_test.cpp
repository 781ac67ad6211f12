// The connection-point dialog as its callers open it: made from dialog 264 with its controls, shown modally, ended
// by its confirm or cancel button, and leaving point display plain when it goes.
#include <gtest/gtest.h>

#include <pfautowin.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DlgInfoSet.h"
#include "UiTestSupport.h"
#include "ValmoSysVar.h"

namespace {

// The dialog with its bound controls in view.
class ProbedInfoSet : public CDlgInfoSet {
 public:
  using CDlgInfoSet::CDlgInfoSet;
  using CDlgInfoSet::m_blockIds;
  using CDlgInfoSet::m_chkEdit;
  using CDlgInfoSet::m_cmbName;
  using CDlgInfoSet::m_rdoAdd;
  using CDlgInfoSet::m_rdoDelete;
  using CDlgInfoSet::m_rdoInput;
  using CDlgInfoSet::m_rdoOutput;
};

class InfoSet : public DialogTest {
 protected:
  void SetPdmode(int mode) {
    resbuf value = {};
    value.restype = RTSHORT;
    value.resval.rint = short(mode);
    ASSERT_EQ(RTNORM, acedSetVar("PDMODE", &value));
  }
  static int Pdmode() {
    int mode = -1;
    CValmoSysVar::Get("PDMODE", mode);
    return mode;
  }
  // Ends the dialog as its confirm button will.
  static void Confirm(HWND hDlg) {
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hDlg));
    ASSERT_NE(nullptr, pDlg);
    pDlg->EndDialog(IDOK);
  }
};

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
    bound.push_back(PfAutoFindControl(hDlg, IDC_INFOSET_PREVIEW) != NULL);
    Confirm(hDlg);
  });
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ("设备信息设置", title);
  EXPECT_EQ((std::vector<std::string>{"编辑连接点", "增加连接点", "删除连接点", "输入点", "输出点", "确定", "取消"}),
            captions);
  EXPECT_EQ(BS_AUTOCHECKBOX | BS_LEFTTEXT, checkStyle & (BS_TYPEMASK | BS_LEFTTEXT)) << "a check box, text at the left";
  EXPECT_EQ(std::vector<bool>(7, true), bound);
}

TEST_F(InfoSet, CancelButtonEndsWithCancel) {
  ProbedInfoSet dlg(NULL);
  EXPECT_EQ(0, dlg.m_blockIds.length());
  PfAutoOnDialog(IDD_INFOSET, [](HWND hDlg) { PfAutoClick(PfAutoFindControl(hDlg, IDCANCEL)); });
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
}

TEST_F(InfoSet, EitherConstructionLeavesPointDisplayPlainWhenTheDialogGoes) {
  for (int withIds = 0; withIds <= 1; ++withIds) {
    SetPdmode(35);
    {
      AcArray<AcDbObjectId> ids;
      std::unique_ptr<CDlgInfoSet> dlg(withIds ? new CDlgInfoSet(ids, NULL) : new CDlgInfoSet(NULL));
      EXPECT_EQ(35, Pdmode()) << "nothing changes while the dialog lives";
    }
    EXPECT_EQ(0, Pdmode());
  }
}

}  // namespace
