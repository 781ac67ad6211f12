// Message-map look-up and command routing: CCmdTarget, the root of every map (and the holder of an automation
// interface), and CCmdUI.
#include <afxwin.h>
#include <oaidl.h>

#include "wndstate.h"

// Finds the handler for a command or message by walking tables of entries from the most derived
// class to CCmdTarget, whose map has no entries and no base. OnCmdMsg either calls the handler it
// finds or only reports it, while FindMessageEntry does the look-up for window messages. CCmdUI
// sends the update command through the same OnCmdMsg and passes itself as the extra data, so that
// a handler can set the state of a menu item or control.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() = default;

CCmdTarget::~CCmdTarget() {
  if (m_pDispatch != NULL) m_pDispatch->Release();
}

LPDISPATCH CCmdTarget::GetIDispatch(BOOL bAddRef) {
  if (m_pDispatch != NULL && bAddRef) m_pDispatch->AddRef();
  return m_pDispatch;
}

void CCmdTarget::EnableAutomation(LPDISPATCH pDispatch) {
  // The new interface gets its reference before the old one loses its own, so passing the
  // interface already held cannot destroy it in between.
  if (pDispatch != NULL) pDispatch->AddRef();
  if (m_pDispatch != NULL) m_pDispatch->Release();
  m_pDispatch = pDispatch;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, NULL, NULL}};
  static const AFX_MSGMAP map = {NULL, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

namespace {

const AFX_MSGMAP* BaseMap(const AFX_MSGMAP* map) { return map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr; }

// The id test is a range with both ends included: an entry with nID 100 and nLastID 109 takes 100
// to 109, and a single command has the same id in both.
bool MatchesCommand(const AFX_MSGMAP_ENTRY& entry, UINT message, UINT code, UINT id) {
  return entry.pRegisteredMessage == nullptr && entry.nMessage == message && entry.nCode == (WORD)code &&
         id >= entry.nID && id <= entry.nLastID;
}

}  // namespace

// Derived maps come first, so a class's own entry hides its base class's for the same command.
BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
  UINT code = (UINT)nCode;
  UINT message = 0;
  // CN_UPDATE_COMMAND_UI has all its bits set, so splitting it would give a false message of
  // 0xFFFF. Other codes may carry a message in the high word; CN_COMMAND is 0, which leaves
  // message 0 and becomes WM_COMMAND below.
  if (code != CN_UPDATE_COMMAND_UI) {
    message = HIWORD(code);
    code = LOWORD(code);
  }
  if (message == 0) message = WM_COMMAND;
  for (const AFX_MSGMAP* map = GetMessageMap(); map != nullptr; map = BaseMap(map)) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
      if (!MatchesCommand(*entry, message, code, nID)) continue;
      // With pHandlerInfo the call is only a question: the handler is reported and not run.
      if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = entry->pfn;
        return TRUE;
      }
      AFX_MSGCALL call = {};
      call.message = message;
      call.nID = nID;
      call.nCode = (int)code;
      call.pExtra = pExtra;
      call.handled = TRUE;
      entry->pfn(this, call);
      // The first match ends the search even if the handler clears handled; base maps are not
      // tried, and the caller sees FALSE.
      return call.handled;
    }
  }
  return FALSE;
}

void CCmdTarget::BeginWaitCursor() { ::SetCursor(::LoadCursor(NULL, IDC_WAIT)); }
void CCmdTarget::EndWaitCursor() { ::SetCursor(::LoadCursor(NULL, IDC_ARROW)); }
void CCmdTarget::RestoreWaitCursor() { BeginWaitCursor(); }

const AFX_MSGMAP_ENTRY* pfmfc::FindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT* ctlColorCode) {
  UINT mapMessage = message;
  *ctlColorCode = 0;
  // The separate colour messages share one WM_CTLCOLOR entry, and the offset keeps the kind of
  // control: WM_CTLCOLORSTATIC (0x0138) less WM_CTLCOLORMSGBOX (0x0132) gives 6.
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    mapMessage = WM_CTLCOLOR;
    *ctlColorCode = message - WM_CTLCOLORMSGBOX;
  } else if (message >= WM_REFLECT_BASE + WM_CTLCOLORMSGBOX && message <= WM_REFLECT_BASE + WM_CTLCOLORSTATIC) {
    mapMessage = WM_REFLECT_BASE + WM_CTLCOLOR;
    *ctlColorCode = message - (WM_REFLECT_BASE + WM_CTLCOLORMSGBOX);
  }
  for (; map != nullptr; map = BaseMap(map)) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfn != nullptr; ++entry) {
      if (entry->pRegisteredMessage != nullptr) {
        // The number of a registered message is known only at run time, so it is read through the
        // pointer at each look-up; 0 never matches.
        if (*entry->pRegisteredMessage == message && message != 0) return entry;
      } else if (entry->nMessage == mapMessage && entry->nCode == 0 && entry->nID == 0 && entry->nLastID == 0) {
        return entry;
      }
    }
  }
  return nullptr;
}

// --- CCmdUI ---
CCmdUI::CCmdUI()
    : m_nID(0),
      m_nIndex(0),
      m_pMenu(NULL),
      m_pSubMenu(NULL),
      m_pOther(NULL),
      m_bEnableChanged(FALSE),
      m_bContinueRouting(FALSE),
      m_nIndexMax(0) {}

void CCmdUI::Enable(BOOL bOn) {
  if (m_pMenu != NULL) {
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
  } else if (m_pOther != NULL) {
    // A control that is losing its focus hands it on first, as MFC does.
    if (!bOn && ::GetFocus() == m_pOther->m_hWnd) {
      CWnd* pParent = m_pOther->GetParent();
      if (pParent != NULL) pParent->SendMessage(WM_NEXTDLGCTL, 0, FALSE);
    }
    m_pOther->EnableWindow(bOn);
  }
  m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
  if (m_pMenu != NULL) {
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
  } else if (m_pOther != NULL && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
    m_pOther->SendMessage(BM_SETCHECK, nCheck);
  }
}

void CCmdUI::SetRadio(BOOL bOn) { SetCheck(bOn ? 1 : 0); }

void CCmdUI::SetText(LPCSTR lpszText) {
  if (m_pMenu != NULL) {
    // ModifyMenu replaces the item's flags along with its text, so the grey and check marks are
    // read first and passed back in.
    UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
  } else if (m_pOther != NULL) {
    m_pOther->SetWindowText(lpszText);
  }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
  if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF) return TRUE;  // separators and ids that are not commands
  m_bEnableChanged = FALSE;
  BOOL bResult = pTarget->OnCmdMsg(m_nID, (int)CN_UPDATE_COMMAND_UI, this, NULL);
  // Without an update handler the item follows its command: enabled if some handler would take it,
  // grey if not. A handler that called Enable but reported itself unhandled has already decided,
  // and its choice stays.
  if (!bResult && bDisableIfNoHndler && !m_bEnableChanged) {
    AFX_CMDHANDLERINFO info = {NULL, NULL};
    BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
    Enable(bHandler);
  }
  return bResult;
}
