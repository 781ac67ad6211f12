// A plug-in for the host's dialog-step tests: PROBEDLG shows a modeless dialog that keeps the focus while the mouse
// last moved over it (as the layout dialogs do), PROBEMODAL runs a modal dialog whose button opens a nested modal
// dialog and whose "拾取" picks a point in the drawing from inside it, PROBEFOCUS tells where the keyboard focus is,
// PROBEPOINT asks for a point. What the dialogs see is printed
// on the command line, and a window-message watcher reports the mouse moves it sees.
#include <string>

#include "accmd.h"
#include "aced.h"
#include "acedads.h"
#include "acui.h"
#include "acutads.h"
#include "pfresource.h"
#include "rxdlinkr.h"

namespace {

const UINT kModelessId = 3001, kModalId = 3002, kNestedId = 3003;
const int kNumber = 101, kName = 102, kChoice = 103, kFlag = 104, kFirstRadio = 105, kSecondRadio = 106,
          kOpenModal = 107, kModalText = 201, kOpenNested = 202, kModalPick = 203, kNestedText = 301;
const DWORD kEdit = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
const DWORD kFrame = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION;

const PfResourceTable kResources = {
    {{kModelessId,
      "探针对话框",
      kFrame | WS_SYSMENU,
      0,
      0,
      0,
      160,
      120,
      "MS Shell Dlg",
      8,
      {
          {"EDIT", "", kNumber, kEdit | ES_NUMBER, 0, 7, 7, 60, 12},
          {"EDIT", "", kName, kEdit, 0, 7, 24, 100, 12},
          {"COMBOBOX", "", kChoice, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, 7, 41, 100, 60},
          {"BUTTON", "标记", kFlag, BS_AUTOCHECKBOX | WS_TABSTOP, 0, 7, 58, 60, 10},
          {"BUTTON", "甲方", kFirstRadio, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 7, 72, 50, 10},
          {"BUTTON", "乙方", kSecondRadio, BS_AUTORADIOBUTTON, 0, 60, 72, 50, 10},
          {"BUTTON", "打开 模态", kOpenModal, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, 7, 90, 60, 14},
      }},
     {kModalId,
      "模态探针",
      kFrame | WS_SYSMENU,
      0,
      0,
      0,
      160,
      70,
      "MS Shell Dlg",
      8,
      {
          {"EDIT", "", kModalText, kEdit, 0, 7, 7, 100, 12},
          {"BUTTON", "嵌套", kOpenNested, BS_PUSHBUTTON | WS_TABSTOP, 0, 7, 30, 50, 14},
          {"BUTTON", "拾取", kModalPick, BS_PUSHBUTTON | WS_TABSTOP, 0, 60, 30, 50, 14},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 60, 50, 40, 14},
          {"BUTTON", "取消", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 110, 50, 40, 14},
      }},
     {kNestedId,
      "嵌套探针",
      kFrame,
      0,
      0,
      0,
      120,
      50,
      "MS Shell Dlg",
      8,
      {
          {"EDIT", "", kNestedText, kEdit, 0, 7, 7, 100, 12},
          {"BUTTON", "确定", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 7, 30, 40, 14},
      }}},
    {},
    {},
    {}};

PF_RESOURCES(kResources);

std::string textOf(CWnd* wnd) {
  CString text;
  if (wnd != nullptr) wnd->GetWindowText(text);
  return (LPCSTR)text;
}

// The modeless dialog: keeps the focus while the mouse moved over it last (the watcher clears that).
class ProbeDialog : public CAcUiDialog {
 public:
  ProbeDialog() : CAcUiDialog(kModelessId) {}
  bool mouseOver = false;

 protected:
  BOOL OnInitDialog() override {
    CAcUiDialog::OnInitDialog();
    m_choice.SubclassDlgItem(kChoice, this);
    for (const char* item : {"甲", "乙 二", "丙"}) m_choice.AddString(item);
    return TRUE;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ACAD_KEEPFOCUS) {
      acutPrintf("\n[asked to keep the focus: %s]", mouseOver ? "keeps it" : "lets it go");
      return mouseOver ? 1 : 0;
    }
    if (message == WM_MOUSEMOVE) mouseOver = true;
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE) acutPrintf("\n[close box]");
    if (message == WM_COMMAND) notified(LOWORD(wParam), HIWORD(wParam));
    return CAcUiDialog::WindowProc(message, wParam, lParam);
  }

 private:
  void notified(int id, int code) {
    if (code == EN_KILLFOCUS) acutPrintf("\n[%d lost the focus: %s]", id, textOf(GetDlgItem(id)).c_str());
    if (id == kChoice && code == CBN_SELCHANGE) acutPrintf("\n[choice %d]", m_choice.GetCurSel());
    if ((id == kFlag || id == kFirstRadio || id == kSecondRadio) && code == BN_CLICKED)
      acutPrintf("\n[%d clicked: %d]", id, IsDlgButtonChecked(id));
    if (id == kOpenModal && code == BN_CLICKED) runModal();
  }
  void runModal();
  CAcUiComboBox m_choice;
};

// The modal dialog and the nested one it opens: each prints what its edit held when it ended.
class ProbeModal : public CAcUiDialog {
 public:
  ProbeModal(UINT id, int edit) : CAcUiDialog(id), m_id(id), m_edit(edit) {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND && LOWORD(wParam) == kOpenNested && HIWORD(wParam) == BN_CLICKED) {
      ProbeModal nested(kNestedId, kNestedText);
      acutPrintf("\n[nested ended %d]", int(nested.DoModal()));
    }
    if (message == WM_COMMAND && LOWORD(wParam) == kModalPick && HIWORD(wParam) == BN_CLICKED) pick();
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK)
      acutPrintf("\n[%u holds %s]", m_id, textOf(GetDlgItem(m_edit)).c_str());
    return CAcUiDialog::WindowProc(message, wParam, lParam);
  }

 private:
  // The dialog hides while the editor takes the point, and shows again whatever the pick gave.
  void pick() {
    BeginEditorCommand();
    acutPrintf("\n[%u %s while picking]", m_id, ::IsWindowVisible(m_hWnd) ? "shown" : "hidden");
    ads_point pt;
    if (acedGetPoint(nullptr, "\nPick: ", pt) == RTNORM) {
      CompleteEditorCommand();
      acutPrintf("\n[picked %g,%g]", pt[0], pt[1]);
    } else {
      CancelEditorCommand();
      acutPrintf("\n[pick cancelled]");
    }
    acutPrintf("\n[%u %s again]", m_id, ::IsWindowVisible(m_hWnd) ? "shown" : "hidden");
  }

  UINT m_id;
  int m_edit;
};

void ProbeDialog::runModal() {
  ProbeModal modal(kModalId, kModalText);
  acutPrintf("\n[modal ended %d]", int(modal.DoModal()));
}

ProbeDialog* dialog = nullptr;

void showDialog() {
  if (dialog == nullptr) {
    dialog = new ProbeDialog;
    dialog->Create(kModelessId);
  }
  dialog->ShowWindow(SW_SHOW);
  acutPrintf("\n[dialog shown]");
}

void runModalCommand() {
  ProbeModal modal(kModalId, kModalText);
  acutPrintf("\n[modal ended %d]", int(modal.DoModal()));
}

void tellFocus() {
  HWND focus = ::GetFocus();
  CView* view = acedGetAcadDwgView();
  if (focus != nullptr && view != nullptr && focus == view->GetSafeHwnd())
    acutPrintf("\n[focus: drawing view]");
  else if (dialog != nullptr && focus != nullptr && ::IsChild(dialog->GetSafeHwnd(), focus))
    acutPrintf("\n[focus: dialog control %d]", ::GetDlgCtrlID(focus));
  else
    acutPrintf("\n[focus: elsewhere]");
}

void askPoint() {
  ads_point pt;
  if (acedGetPoint(nullptr, "\nPoint: ", pt) == RTNORM) acutPrintf("\n[point %g,%g]", pt[0], pt[1]);
}

// The core's watcher does this: the mouse over the drawing view ends the dialog's hold on the focus.
void watch(const MSG* msg) {
  if (msg->message != WM_MOUSEMOVE) return;
  CView* view = acedGetAcadDwgView();
  if (view != nullptr && msg->hwnd == view->GetSafeHwnd()) {
    acutPrintf("\n[watcher: mouse over the view at %d,%d]", int(short(LOWORD(msg->lParam))),
               int(short(HIWORD(msg->lParam))));
    if (dialog != nullptr) dialog->mouseOver = false;
  } else if (dialog != nullptr && (msg->hwnd == dialog->GetSafeHwnd() || ::IsChild(dialog->GetSafeHwnd(), msg->hwnd))) {
    acutPrintf("\n[watcher: mouse over the dialog]");
  }
}

}  // namespace

extern "C" __declspec(dllexport) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* pkt) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(pkt);
      acrxDynamicLinker->registerAppMDIAware(pkt);
      acedRegCmds->addCommand("DIALOGPROBE", "PROBEDLG", "PROBEDLG", ACRX_CMD_MODAL, showDialog);
      acedRegCmds->addCommand("DIALOGPROBE", "PROBEMODAL", "PROBEMODAL", ACRX_CMD_MODAL, runModalCommand);
      acedRegCmds->addCommand("DIALOGPROBE", "PROBEFOCUS", "PROBEFOCUS", ACRX_CMD_MODAL, tellFocus);
      acedRegCmds->addCommand("DIALOGPROBE", "PROBEPOINT", "PROBEPOINT", ACRX_CMD_MODAL, askPoint);
      acedRegisterWatchWinMsg(watch);
      break;
    case AcRx::kUnloadAppMsg:
      acedRemoveWatchWinMsg(watch);
      acedRegCmds->removeGroup("DIALOGPROBE");
      if (dialog != nullptr) dialog->DestroyWindow();
      delete dialog;
      dialog = nullptr;
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
