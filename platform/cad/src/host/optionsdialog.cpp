// The host's command OPTIONS: a modal tabbed dialog "OptionsDialog" with a page of its own (the support path) and
// the pages that applications registered with acedRegisterExtendedTab add when it opens.
#include <afxcmn.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "aced.h"
#include "aduiTabExtension.h"
#include "dbapserv.h"
#include "host/hostcommands.h"
#include "pfhostaccess.h"
#include "pflog.h"
#include "pfresource.h"
#include "rxdlinkr.h"

namespace {

// Builds the OPTIONS dialog from templates kept in code and fills its tab control with pages.
// Registration and display are separate steps: acedRegisterExtendedTab only records a pair of
// names, and each opening of the dialog sends kInitDialogMsg to the matching modules, which can
// answer by calling AddTab. A page gets its window when its tab is first shown, so OK and Cancel
// reach only pages that have been visited. Once DoModal has returned, the same modules get
// kEndDialogMsg while the dialog object still exists.
const char kOptionsDialogName[] = "OptionsDialog";
const UINT IDD_HOST_OPTIONS = 30100;
const UINT IDD_HOST_OPTIONS_FILES = 30101;
const int IDC_OPTIONS_TABS = 1001;
const int IDC_OPTIONS_SUPPORTPATH = 1002;

// Sizes are in dialog units. The page is a frameless WS_CHILD of 394 by 213 inside a tab control
// of 406 by 238, which leaves 12 units across and 25 down for the borders and the row of tabs.
const PfResourceTable kOptionsResources = {
    {{IDD_HOST_OPTIONS,
      "Options",
      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
      0,
      0,
      0,
      420,
      272,
      "MS Shell Dlg",
      8,
      {
          {"SysTabControl32", "", IDC_OPTIONS_TABS, WS_TABSTOP, 0, 7, 7, 406, 238},
          {"BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 0, 308, 251, 50, 14},
          {"BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 0, 362, 251, 50, 14},
      }},
     {IDD_HOST_OPTIONS_FILES,
      "",
      DS_SETFONT | DS_CONTROL | WS_CHILD,
      0,
      0,
      0,
      394,
      213,
      "MS Shell Dlg",
      8,
      {
          {"STATIC", "Support File Search Path:", -1, 0, 0, 8, 8, 200, 9},
          {"EDIT", "", IDC_OPTIONS_SUPPORTPATH,
           WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_TABSTOP, 0, 8, 20, 378, 184},
      }}},
    {},
    {},
    {}};

PF_RESOURCES(kOptionsResources);

// (application file name, dialog name) in the order they were registered.
std::vector<std::pair<std::string, std::string>>& extendedTabs() {
  // Created on first use and never deleted, so registration does not depend on the order in which
  // static objects are built or destroyed.
  static auto* registered = new std::vector<std::pair<std::string, std::string>>;
  return *registered;
}

// Compares without regard to case. The sizes must be compared first, because std::equal reads b
// for the whole length of a.
bool sameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ::tolower(x) == ::tolower(y); });
}

// The host's own page: the folders the host searches for support files, as the ACAD path lists them, not
// editable here.
class FilesPage : public CAdUiTabChildDialog {
 public:
  BOOL OnInitDialog() override {
    CAdUiTabChildDialog::OnInitDialog();
    std::string text;
    // A semicolon follows each folder, the last one included: folders A and B give "A;B;".
    for (const std::string& folder : PfHostAccess::supportPath(acdbHostApplicationServices())) text += folder + ";";
    SetDlgItemText(IDC_OPTIONS_SUPPORTPATH, text.c_str());
    return TRUE;
  }
};

// What is needed to create a page's window later. A page's position in m_pages is also its tab
// index, and the dialog pointer is not deleted here.
struct Page {
  CAdUiTabChildDialog* dialog;
  HINSTANCE resources;
  UINT resId;
};

class OptionsDialog : public CDialog, public CAdUiTabExtensionManager {
 public:
  OptionsDialog() : CDialog(MAKEINTRESOURCE(IDD_HOST_OPTIONS), acedGetAcadFrame()) {}

  CString GetDialogName() const override { return kOptionsDialogName; }

  // Appends a tab and returns its index, or -1 when refused. It works only once m_tabs is attached
  // to its control in OnInitDialog. The template is looked up now, although the window is created
  // later, so that the caller learns of a wrong id from the return value.
  int AddTab(HINSTANCE hInstResource, UINT resId, LPCSTR pszTabName, CAdUiTabChildDialog* pDialog) override {
    if (pDialog == NULL || m_tabs.m_hWnd == NULL) return -1;
    if (PfFindDialogTemplate(hInstResource, MAKEINTRESOURCE(resId)) == NULL) {
      PfLog("OPTIONS: the resources given hold no dialog #%u; the tab %s is not added", resId,
            pszTabName != NULL ? pszTabName : "");
      return -1;
    }
    const int index = m_tabs.InsertItem(m_tabs.GetItemCount(), pszTabName != NULL ? pszTabName : "");
    m_pages.push_back(Page{pDialog, hInstResource, resId});
    return index;
  }

  CTabCtrl* GetTabControl() const override { return const_cast<CTabCtrl*>(&m_tabs); }
  CWnd* GetParent() const override { return const_cast<OptionsDialog*>(this); }

  // The applications' part of the dialog ends after the dialog: their pages' windows are gone by then.
  void tellApplications(AcRx::AppMsgCode msg) {
    // Modules are told in the order of registration, which therefore sets the order of their tabs.
    // The cast picks the manager part of the object, whose address differs from that of the
    // CDialog part.
    for (const auto& tab : extendedTabs())
      if (sameText(tab.second, kOptionsDialogName))
        PfHostAccess::sendToModule(acrxDynamicLinker, tab.first.c_str(), msg,
                                   static_cast<CAdUiTabExtensionManager*>(this));
  }

 protected:
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Must come before the first AddTab, which refuses while m_tabs has no window. The host's page
    // is added ahead of the applications' pages and so is tab 0.
    m_tabs.SubclassWindow(::GetDlgItem(m_hWnd, IDC_OPTIONS_TABS));
    AddTab(PfThisModuleHandle(), IDD_HOST_OPTIONS_FILES, "Files", &m_files);
    tellApplications(AcRx::kInitDialogMsg);
    // SetCurSel sends no TCN_SELCHANGE, so the first page has to be shown explicitly.
    m_tabs.SetCurSel(0);
    showPage(0);
    return TRUE;
  }

  // Answers the tab control's notifications directly. A non-zero answer to TCN_SELCHANGING keeps
  // the current tab; a dialog passes that answer back through DWLP_MSGRESULT. The header is
  // dereferenced only after the message is known to be WM_NOTIFY, since lParam means something
  // else in other messages.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (message == WM_NOTIFY && header != NULL && header->hwndFrom == m_tabs.m_hWnd) {
      LRESULT answer = 0;
      if (header->code == TCN_SELCHANGING) answer = leaving() ? 0 : 1;
      if (header->code == TCN_SELCHANGE) showPage(m_tabs.GetCurSel());
      ::SetWindowLongPtr(m_hWnd, DWLP_MSGRESULT, answer);
      return answer;
    }
    return CDialog::WindowProc(message, wParam, lParam);
  }

  // The pages are told while their windows still exist, before CDialog::OnOK ends the modal loop.
  void OnOK() override {
    for (Page& page : m_pages)
      if (page.dialog->m_hWnd != NULL) page.dialog->OnMainDialogOK();
    CDialog::OnOK();
  }

  void OnCancel() override {
    for (Page& page : m_pages)
      if (page.dialog->m_hWnd != NULL) page.dialog->OnMainDialogCancel();
    CDialog::OnCancel();
  }

 private:
  // The shown page may keep the user on it.
  bool leaving() {
    // With no page shown, or one whose window could not be created, there is nobody to ask and the
    // user may go.
    if (m_shown < 0 || m_pages[size_t(m_shown)].dialog->m_hWnd == NULL) return true;
    return m_pages[size_t(m_shown)].dialog->OnTabChanging() != FALSE;
  }

  void showPage(int index) {
    if (index < 0 || index >= int(m_pages.size()) || index == m_shown) return;
    if (m_shown >= 0) {
      CAdUiTabChildDialog* left = m_pages[size_t(m_shown)].dialog;
      if (left->m_hWnd != NULL) {
        left->OnTabActivation(FALSE);
        left->ShowWindow(SW_HIDE);
      }
    }
    // Set before the window is created: if creation fails, the tab still counts as the shown one,
    // and selecting it again after another tab makes a new attempt.
    m_shown = index;
    Page& page = m_pages[size_t(index)];
    if (page.dialog->m_hWnd == NULL &&
        !PfHostAccess::createPage(page.dialog, page.resources, page.resId, this, pageArea()))
      return;
    page.dialog->ShowWindow(SW_SHOW);
    page.dialog->OnTabActivation(TRUE);
  }

  // The tab control's display area in the dialog's client coordinates.
  RECT pageArea() {
    RECT area{};
    // The rectangle comes in screen coordinates, is moved to the dialog's own, and is then shrunk
    // by AdjustRect(FALSE) to the part below the tabs.
    m_tabs.GetWindowRect(&area);
    ScreenToClient(&area);
    m_tabs.AdjustRect(FALSE, &area);
    return area;
  }

  CTabCtrl m_tabs;
  FilesPage m_files;
  std::vector<Page> m_pages;
  // Index into m_pages; -1 until the first page is shown, so that showPage(0) is not taken for a
  // repeat.
  int m_shown = -1;
};

void cmdOptions() {
  OptionsDialog dialog;
  dialog.DoModal();
  dialog.tellApplications(AcRx::kEndDialogMsg);
}

}  // namespace

// Null or empty names are refused. A pair already present, in whatever case, counts as success but
// is not stored twice, since each entry brings its module one message.
bool acedRegisterExtendedTab(const char* szAppName, const char* szDialogName) {
  if (szAppName == nullptr || szDialogName == nullptr || *szAppName == '\0' || *szDialogName == '\0') return false;
  for (const auto& tab : extendedTabs())
    if (sameText(tab.first, szAppName) && sameText(tab.second, szDialogName)) return true;
  extendedTabs().emplace_back(szAppName, szDialogName);
  return true;
}

const std::vector<HostCommand> kOptionsCommands = {
    {"OPTIONS", cmdOptions},
};
