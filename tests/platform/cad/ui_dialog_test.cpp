// CAcUiDialog: a plug-in's dialog is made from the template of the resources it is given, not from a template of
// the same id that the current resources hold; CAcUiComboBox attached through data exchange; steps kept for the
// next openings of a modal dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "acedads.h"
#include "acui.h"
#include "pfautomation.h"
#include "pfautowin.h"
#include "pfresource.h"

namespace {

const int IDD_SHARED = 710;   // in both the program's and the other module's resources
const int IDD_PROGRAM = 711;  // in the program's only
const int IDC_FIELD = 1001;
const int IDD_CHOICE = 712;  // a dialog with a combo box
const int IDC_CHOICE = 1002;

PfDialogTemplate Template(int id, const char* caption) {
  return {id,
          caption,
          DS_MODALFRAME | WS_POPUP | WS_CAPTION,
          0,
          0,
          0,
          120,
          40,
          "MS Shell Dlg",
          8,
          {{"EDIT", "", IDC_FIELD, WS_BORDER | WS_TABSTOP, 0, 7, 7, 60, 12},
           {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 70, 7, 40, 14}}};
}

PfDialogTemplate ChoiceTemplate() {
  PfDialogTemplate choice = Template(IDD_CHOICE, "选择");
  choice.items.push_back({"COMBOBOX", "", IDC_CHOICE, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 7, 24, 60, 60});
  return choice;
}

const PfResourceTable kProgramResources = {
    {Template(IDD_SHARED, "程序的"), Template(IDD_PROGRAM, "只在程序"), ChoiceTemplate()}, {}, {}, {}};
PF_RESOURCES(kProgramResources);

const PfResourceTable kOtherResources = {{Template(IDD_SHARED, "插件的")}, {}, {}, {}};

class AcUiDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PfAutomationReset();
    PfAutoRemoveDialogHandlers();
    // Any module other than the program stands for a plug-in's resources: the host's library.
    int (*hostFunction)(ads_real, int, int, char*) = &acdbRToS;
    const void* address = nullptr;
    std::memcpy(&address, &hostFunction, sizeof address);
    other = PfModuleOfAddress(address);
    ASSERT_NE(other, ::GetModuleHandle(NULL));
    PfRegisterResources(other, &kOtherResources);
  }
  void TearDown() override {
    PfUnregisterResources(other);
    PfAutoRemoveDialogHandlers();
    PfAutomationReset();
    CWnd::DeleteTempMap();
  }

  // The caption of the dialog as it ran; the dialog is ended with IDOK.
  std::string RunAndTakeCaption(CAcUiDialog& dlg, int id, INT_PTR& result) {
    std::string caption = "<not shown>";
    PfAutoOnDialog(id, [&caption](HWND hDlg) {
      caption = PfAutoGetText(hDlg);
      ::EndDialog(hDlg, IDOK);
    });
    result = dlg.DoModal();
    return caption;
  }

  HINSTANCE other = NULL;
};

TEST_F(AcUiDialogTest, GivenResourcesHoldTheTemplate) {
  CAcUiDialog dlg(IDD_SHARED, NULL, other);
  INT_PTR result = 0;
  EXPECT_EQ("插件的", RunAndTakeCaption(dlg, IDD_SHARED, result));
  EXPECT_EQ(IDOK, result);
  EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CDialog)));
}

TEST_F(AcUiDialogTest, WithoutResourcesTheTemplateIsLookedForAsForAnyDialog) {
  CAcUiDialog dlg(IDD_SHARED);
  INT_PTR result = 0;
  EXPECT_EQ("程序的", RunAndTakeCaption(dlg, IDD_SHARED, result));
  EXPECT_EQ(IDOK, result);
}

TEST_F(AcUiDialogTest, ResourcesWithoutTheTemplateMakeNoDialog) {
  CAcUiDialog dlg(IDD_PROGRAM, NULL, other);
  INT_PTR result = 0;
  EXPECT_EQ("<not shown>", RunAndTakeCaption(dlg, IDD_PROGRAM, result)) << "not the program's template";
  EXPECT_EQ(-1, result);
  CAcUiDialog modeless(IDD_PROGRAM, NULL, other);
  EXPECT_FALSE(modeless.Create(IDD_PROGRAM));
  EXPECT_EQ(NULL, modeless.GetSafeHwnd());
}

TEST_F(AcUiDialogTest, ModelessDialogComesFromTheGivenResourcesToo) {
  CAcUiDialog dlg(IDD_SHARED, NULL, other);
  ASSERT_TRUE(dlg.Create(IDD_SHARED));
  EXPECT_EQ("插件的", PfAutoGetText(dlg.GetSafeHwnd()));
  EXPECT_NE(nullptr, ::GetDlgItem(dlg.GetSafeHwnd(), IDC_FIELD));
  dlg.DestroyWindow();
}

// A dialog whose combo box is an AcUi combo box; OK keeps the chosen entry's text.
class ChoiceDialog : public CAcUiDialog {
 public:
  ChoiceDialog() : CAcUiDialog(IDD_CHOICE) {}
  CAcUiComboBox m_choice;
  CString m_picked = "<none>";

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    CAcUiDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHOICE, m_choice);
  }
  BOOL OnInitDialog() override {
    CAcUiDialog::OnInitDialog();
    for (const char* item : {"甲", "乙", "丙"}) m_choice.AddString(item);
    return TRUE;
  }
  void OnOK() override {
    if (m_choice.GetCurSel() >= 0) m_choice.GetLBText(m_choice.GetCurSel(), m_picked);
    CAcUiDialog::OnOK();
  }
};

TEST_F(AcUiDialogTest, ComboBoxIsAttachedByDataExchangeAndStepsRunOncePerOpening) {
  // Steps for the next two openings, in order; the third has none and is cancelled, a fourth leaves its dialog
  // open and it is cancelled all the same.
  for (int pick : {2, 0}) {
    PfAutoOnNextDialog("#712", [pick](HWND hDlg) {
      PfAutoSelectItem(::GetDlgItem(hDlg, IDC_CHOICE), pick);
      PfAutoClick(::GetDlgItem(hDlg, IDOK));
    });
  }
  struct Row {
    INT_PTR result;
    const char* picked;
  };
  const Row rows[] = {{IDOK, "丙"}, {IDOK, "甲"}, {IDCANCEL, "<none>"}, {IDCANCEL, "<none>"}};
  for (const Row& row : rows) {
    if (&row == &rows[3]) PfAutoOnNextDialog("选择", [](HWND hDlg) { ::SetDlgItemText(hDlg, IDC_FIELD, "x"); });
    ChoiceDialog dlg;
    EXPECT_EQ(dlg.DoModal(), row.result);
    EXPECT_EQ(std::string((LPCSTR)dlg.m_picked), row.picked);
    EXPECT_TRUE(dlg.m_choice.IsKindOf(RUNTIME_CLASS(CComboBox)));
  }
}

}  // namespace
