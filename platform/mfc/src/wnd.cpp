// CWnd: the handle map, creation and subclassing, AfxWndProc and the message map's dispatch with command routing
// and reflection of the controls' notifications.
#include <afxwin.h>

#include <cstdio>
#include <set>
#include <string>

#include "pflog.h"
#include "wndstate.h"

// --- Thread state ---
pfmfc::CurrentMessage& pfmfc::LastSentMessage() {
  // The message that the innermost CallWndProc on this thread is working on. Default and
  // ReflectLastMsg read it, so its content only means something while a handler runs.
  thread_local CurrentMessage current;
  return current;
}

// The object whose window is being created on this thread. It is returned by reference because
// CreateEx sets and restores it, and AttachPendingCreate and the destructor clear it.
CWnd*& pfmfc::PendingCreateWnd() {
  thread_local CWnd* pending = nullptr;
  return pending;
}

namespace {

// A temporary CWnd: it only speaks for a handle and never destroys the window.
class CTempWnd : public CWnd {
 public:
  explicit CTempWnd(HWND hWnd) { m_hWnd = hWnd; }
};

}  // namespace

PfHandleMap<HWND, CWnd>& pfmfc::WindowMap() {
  thread_local PfHandleMap<HWND, CWnd> map([](HWND hWnd) -> CWnd* { return new CTempWnd(hWnd); },
                                           [](CWnd* pWnd) { pWnd->m_hWnd = NULL; });
  return map;
}

LRESULT pfmfc::CallWndProc(CWnd* pWnd, HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handlers often send further messages that come back through here. The copy on the stack puts
  // the outer message back afterwards, so a later Default() in the outer handler still passes on
  // its own message. pWnd is not used after WindowProc returns, so the object may have deleted
  // itself by then.
  CurrentMessage saved = LastSentMessage();
  LastSentMessage() = CurrentMessage{hWnd, message, wParam, lParam};
  LRESULT result = pWnd->WindowProc(message, wParam, lParam);
  LastSentMessage() = saved;
  return result;
}

CWnd* pfmfc::AttachPendingCreate(HWND hWnd, bool fromDialogProc) {
  CWnd*& pending = PendingCreateWnd();
  if (pending == nullptr) return nullptr;
  // A pending dialog is left for the call that comes from the dialog procedure; a window that
  // reaches AfxWndProc in the meantime must not take its object.
  if (!fromDialogProc && pending->IsKindOf(RUNTIME_CLASS(CDialog))) return nullptr;
  CWnd* pWnd = pending;
  // Cleared before Attach and PreSubclassWindow, since a window created from within
  // PreSubclassWindow would otherwise claim the same object.
  pending = nullptr;
  pWnd->Attach(hWnd);
  pWnd->PreSubclassWindow();
  WNDPROC previous = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
  // AfxWndProc is never stored as the previous procedure: CWnd::DefWindowProc would call it again
  // and the message would go round without end.
  if (previous != AfxWndProc) *PfWndAccess::Super(pWnd) = previous;
  return pWnd;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
  CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
  // The first message of a new window arrives before CreateWindowEx has returned, when the map
  // does not know the handle yet. The pending object is attached here, so it sees its creation
  // messages too.
  if (pWnd == nullptr) pWnd = pfmfc::AttachPendingCreate(hWnd, false);
  if (pWnd == nullptr || pWnd->m_hWnd != hWnd) return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
  return pfmfc::CallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

CWnd* AfxWndFromHandle(HWND hWnd) { return CWnd::FromHandle(hWnd); }
CDC* AfxDCFromHandle(HDC hDC) { return CDC::FromHandle(hDC); }

// --- Registered classes ---
namespace {

const char kDefaultWndClass[] = "AfxWnd";

// The elements of a std::set do not move when others are added, so the c_str() pointers that
// AfxRegisterWndClass hands out stay valid until the process ends.
std::set<std::string>& RegisteredClassNames() {
  static std::set<std::string> names;
  return names;
}

HINSTANCE ClassInstance() { return ::GetModuleHandle(NULL); }

}  // namespace

BOOL AfxRegisterClass(WNDCLASS* lpWndClass) {
  WNDCLASS existing;
  // A class already registered under the name counts as success, and its style, procedure and
  // brush are not compared with the new ones. Callers must therefore give different classes
  // different names.
  if (::GetClassInfo(lpWndClass->hInstance, lpWndClass->lpszClassName, &existing)) return TRUE;
  return ::RegisterClass(lpWndClass) != 0;
}

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
  HINSTANCE hInst = ClassInstance();
  char name[128];
  // The name is built from all the values that can differ, so equal arguments lead to the same
  // class and any other combination to a new one.
  std::snprintf(name, sizeof name, "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor,
                (void*)hbrBackground, (void*)hIcon);
  // For a name already present, insert returns the element that is there, so repeated calls return
  // the same pointer.
  const std::string& kept = *RegisteredClassNames().insert(name).first;
  WNDCLASS wc = {};
  wc.style = nClassStyle;
  wc.lpfnWndProc = AfxWndProc;
  wc.hInstance = hInst;
  wc.hIcon = hIcon;
  wc.hCursor = hCursor;
  wc.hbrBackground = hbrBackground;
  wc.lpszClassName = kept.c_str();
  if (!AfxRegisterClass(&wc)) {
    PfLog("AfxRegisterWndClass: the class %s cannot be registered", kept.c_str());
    AfxThrowResourceException();
  }
  return kept.c_str();
}

// --- CWnd ---
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
// These objects carry the special handle values that stand for a place in the window order. They
// are not entered in the handle map, so their destructors do not try to destroy anything.
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_DRAWITEM()
ON_WM_MEASUREITEM()
ON_WM_CTLCOLOR()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL), m_nModalResult(0), m_bContinueModal(FALSE) {}

// Wraps a handle without entering it in the map. Such an object receives no messages, and its
// destructor leaves the window alone.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(NULL), m_nModalResult(0), m_bContinueModal(FALSE) {}

// A window still attached goes with its object (its OnDestroy and PostNcDestroy of derived classes no longer run).
CWnd::~CWnd() {
  // Only the object the map names as permanent owner destroys the window; a temporary or wrapping
  // CWnd fails this test.
  if (m_hWnd != NULL && pfmfc::WindowMap().LookupPermanent(m_hWnd) == this) {
    PfLog("CWnd: a window is destroyed by its object's destructor");
    DestroyWindow();
  }
  // An object that dies while its creation is pending must not stay registered, or the next new
  // window would be attached to freed memory.
  if (pfmfc::PendingCreateWnd() == this) pfmfc::PendingCreateWnd() = nullptr;
}

// May answer with a temporary object, so the pointer should not be kept beyond the next
// DeleteTempMap. FromHandlePermanent gives null instead when no object is attached.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) { return pfmfc::WindowMap().FromHandle(hWnd); }
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) { return pfmfc::WindowMap().LookupPermanent(hWnd); }
void PASCAL CWnd::DeleteTempMap() { pfmfc::WindowMap().DeleteTemp(); }

// Keeps the pairing one to one: an object that has a window, or a window that has a permanent
// object, is refused and nothing changes.
BOOL CWnd::Attach(HWND hWndNew) {
  if (hWndNew == NULL || m_hWnd != NULL) return FALSE;
  if (pfmfc::WindowMap().LookupPermanent(hWndNew) != nullptr) return FALSE;
  m_hWnd = hWndNew;
  pfmfc::WindowMap().SetPermanent(hWndNew, this);
  return TRUE;
}

// Breaks the link only. The window lives on with its current procedure, and if that is AfxWndProc
// its messages now go to ::DefWindowProc. UnsubclassWindow is the way to put the former procedure
// back as well.
HWND CWnd::Detach() {
  HWND hWnd = m_hWnd;
  if (hWnd != NULL) pfmfc::WindowMap().RemoveHandle(hWnd);
  m_hWnd = NULL;
  return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // Attach comes before the change of procedure, so the first message that AfxWndProc receives
  // already finds the object.
  if (!::IsWindow(hWnd) || !Attach(hWnd)) return FALSE;
  PreSubclassWindow();
  WNDPROC previous = (WNDPROC)::SetWindowLongPtr(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
  if (previous != AfxWndProc) *GetSuperWndProcAddr() = previous;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
  HWND hWndControl = ::GetDlgItem(PfSafeHwnd(pParent), (int)nID);
  return hWndControl != NULL && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
  WNDPROC* super = GetSuperWndProcAddr();
  // NULL means that no other procedure was replaced and there is nothing to put back. The
  // restoring must come before Detach, which clears m_hWnd.
  if (*super != NULL) {
    ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, (LONG_PTR)*super);
    *super = NULL;
  }
  return Detach();
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
  // Without a class name the window gets the default class. It is registered on first use, and
  // later calls find it through AfxRegisterClass. An override can change cs before the window is
  // created; FALSE gives up the creation.
  if (cs.lpszClass == NULL) {
    WNDCLASS wc = {};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = AfxWndProc;
    wc.hInstance = ClassInstance();
    wc.hCursor = ::LoadCursor(NULL, IDC_ARROW);
    wc.lpszClassName = kDefaultWndClass;
    if (!AfxRegisterClass(&wc)) return FALSE;
    cs.lpszClass = kDefaultWndClass;
  }
  return TRUE;
}

// Called with m_hWnd already set but before the window procedure is exchanged, both for new
// windows and for subclassed ones.
void CWnd::PreSubclassWindow() {}
void CWnd::PostNcDestroy() {}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, void*) {
  // The corners become a position and a size: left 10 and right 110 give a width of 100. For a
  // child window the menu argument of CreateWindowEx carries the control ID, hence the cast of
  // nID.
  return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, PfSafeHwnd(pParentWnd), (HMENU)(UINT_PTR)nID, NULL);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
  return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, PfSafeHwnd(pParentWnd), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
  CREATESTRUCT cs = {};
  cs.dwExStyle = dwExStyle;
  cs.lpszClass = lpszClassName;
  cs.lpszName = lpszWindowName;
  cs.style = (LONG)dwStyle;
  cs.x = x;
  cs.y = y;
  cs.cx = nWidth;
  cs.cy = nHeight;
  cs.hwndParent = hWndParent;
  cs.hMenu = nIDorHMenu;
  cs.hInstance = ClassInstance();
  cs.lpCreateParams = lpParam;
  if (!PreCreateWindow(cs)) {
    // PostNcDestroy runs here because no window will ever send the message that leads to it. A
    // class that deletes itself there is freed on this path too, so the caller must not touch such
    // an object after FALSE.
    PostNcDestroy();
    return FALSE;
  }
  // Creations can nest: a window may create others before its own object is attached. The outer
  // pending object is kept and put back afterwards.
  CWnd* previousPending = pfmfc::PendingCreateWnd();
  pfmfc::PendingCreateWnd() = this;
  HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  // Attaching clears the pending pointer, so finding this object still there means that no message
  // of the window took it during the call.
  bool stillPending = pfmfc::PendingCreateWnd() == this;
  pfmfc::PendingCreateWnd() = previousPending;
  if (hWnd == NULL) return FALSE;
  // A class with a procedure of its own (a control) never passed through AfxWndProc: take it over now.
  if (stillPending && m_hWnd == NULL) SubclassWindow(hWnd);
  // Compares rather than returning TRUE, so the result is FALSE when the take-over by
  // SubclassWindow did not succeed.
  return m_hWnd == hWnd;
}

BOOL CWnd::DestroyWindow() {
  if (m_hWnd == NULL) return FALSE;
  // m_hWnd is not cleared here: the window still sends its last messages during this call and they
  // need the object.
  return ::DestroyWindow(m_hWnd);
}

// --- Messages ---
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT lResult = 0;
  if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
  return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT lResult = 0;
  if (message == WM_COMMAND) {
    // FALSE sends the message on to DefWindowProc, through WindowProc. WM_COMMAND and WM_NOTIFY do
    // not use the look-up by message below, because their handlers are chosen by ID and
    // notification code.
    if (!OnCommand(wParam, lParam)) return FALSE;
    if (pResult != NULL) *pResult = 1;
    return TRUE;
  }
  if (message == WM_NOTIFY) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    if (pNMHDR == NULL || pNMHDR->hwndFrom == NULL || !OnNotify(wParam, lParam, &lResult)) return FALSE;
    if (pResult != NULL) *pResult = lResult;
    return TRUE;
  }
  UINT ctlColor = 0;
  // For the colour messages the look-up also reports which kind of control is asking, and the
  // handler gets that in nCode.
  const AFX_MSGMAP_ENTRY* entry = pfmfc::FindMessageEntry(GetMessageMap(), message, &ctlColor);
  if (entry == nullptr) return FALSE;
  AFX_MSGCALL call = {};
  call.message = message;
  call.wParam = wParam;
  call.lParam = lParam;
  call.nCode = (int)ctlColor;
  call.handled = TRUE;
  entry->pfn(this, call);
  if (pResult != NULL) *pResult = call.result;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A subclassed control keeps its built-in behaviour this way. CallWindowProc is needed because
  // the stored value may be a special handle instead of a plain function address.
  if (m_pfnSuper != NULL) return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  const pfmfc::CurrentMessage& current = pfmfc::LastSentMessage();
  // Uses the arguments as the message arrived, so values a handler has changed in its own
  // parameters have no effect here.
  return DefWindowProc(current.message, current.wParam, current.lParam);
}

namespace {

// The control's own chance at its notification before its parent's map sees it.
BOOL ReflectTo(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // Only a permanent object can have a message map of its own class; for other controls the
  // notification goes straight to the parent.
  CWnd* pChild = CWnd::FromHandlePermanent(hWndChild);
  return pChild != nullptr && pChild->OnChildNotify(message, wParam, lParam, pResult);
}

}  // namespace

BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
  const pfmfc::CurrentMessage& current = pfmfc::LastSentMessage();
  return ReflectTo(hWndChild, current.message, current.wParam, current.lParam, pResult);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT nID = LOWORD(wParam);
  HWND hWndCtrl = (HWND)lParam;
  int nCode = HIWORD(wParam);
  // The high word is 0 for a menu and 1 for an accelerator. Replacing it with CN_COMMAND lets one
  // map entry serve both. From a control, a wParam of 0x030003E9 means ID 1001 with code 0x0300,
  // EN_CHANGE.
  if (hWndCtrl == NULL) {
    nCode = CN_COMMAND;  // a menu item or an accelerator
  } else if (ReflectTo(hWndCtrl, WM_COMMAND, wParam, lParam, NULL)) {
    return TRUE;  // the control handled its own notification
  }
  return OnCmdMsg(nID, nCode, NULL, NULL);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  NMHDR* pNMHDR = (NMHDR*)lParam;
  if (ReflectTo(pNMHDR->hwndFrom, WM_NOTIFY, pNMHDR->idFrom, lParam, pResult)) return TRUE;
  AFX_NOTIFY notify = {pResult, pNMHDR};
  // The code goes in the low word and WM_NOTIFY in the high one, so NM_CLICK (-2) becomes
  // 0x004EFFFE. That keeps it apart from a WM_COMMAND code with the same low word. The header and
  // the result pointer travel in notify.
  return OnCmdMsg((UINT)pNMHDR->idFrom, (int)MAKELONG(pNMHDR->code, WM_NOTIFY), &notify, NULL);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  return ReflectChildNotify(message, wParam, lParam, pResult);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  switch (message) {
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_PARENTNOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
      // The added base keeps a reflected message apart from the same message sent to the control
      // as a parent. The qualified call passes over an OnWndMsg override, while GetMessageMap
      // still supplies the map of the control's own class.
      return CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, pResult);
    case WM_COMMAND: {
      int nCode = HIWORD(wParam);
      // Reflected entries are looked up with ID 0, since a control handles its own notification
      // whatever ID its parent gave it. FALSE lets the parent's routing go on.
      if (!CCmdTarget::OnCmdMsg(0, (int)MAKELONG(nCode, WM_REFLECT_BASE + WM_COMMAND), NULL, NULL)) return FALSE;
      if (pResult != NULL) *pResult = 1;
      return TRUE;
    }
    case WM_NOTIFY: {
      NMHDR* pNMHDR = (NMHDR*)lParam;
      AFX_NOTIFY notify = {pResult, pNMHDR};
      return CCmdTarget::OnCmdMsg(0, (int)MAKELONG(pNMHDR->code, WM_REFLECT_BASE + WM_NOTIFY), &notify, NULL);
    }
    default:
      break;
  }
  if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    // A control's CtlColor that answers no brush leaves the colours to its parent.
    LRESULT brush = 0;
    if (!CWnd::OnWndMsg(WM_REFLECT_BASE + message, wParam, lParam, &brush) || brush == 0) return FALSE;
    if (pResult != NULL) *pResult = brush;
    return TRUE;
  }
  return FALSE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT) {
  ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, GetExStyle());
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
  for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != NULL; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
    // With bOnlyPerm the object's WindowProc is called directly, without passing through the
    // window's procedure, and children without a permanent object are skipped. Otherwise every
    // child gets the message through SendMessage.
    if (bOnlyPerm) {
      CWnd* pWnd = CWnd::FromHandlePermanent(hWndChild);
      if (pWnd != nullptr) pfmfc::CallWndProc(pWnd, hWndChild, message, wParam, lParam);
    } else {
      ::SendMessage(hWndChild, message, wParam, lParam);
    }
    if (bDeep && ::GetTopWindow(hWndChild) != NULL) {
      // Gives the recursion an object for a child that may have none. It is not in the map, and
      // the handle is cleared afterwards because the window does not belong to it.
      CWnd child(hWndChild);
      child.SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
      child.m_hWnd = NULL;
    }
  }
}

// --- Modal loops of plain windows ---
int CWnd::RunModalLoop(DWORD) {
  m_bContinueModal = TRUE;
  MSG msg;
  // The window is tested as well as the flag, so the loop also ends when the window is destroyed
  // without a call of EndModalLoop.
  while (ContinueModal() && ::IsWindow(m_hWnd)) {
    if (!pfmfc::GetAndDispatch(msg)) {
      ::PostQuitMessage((int)msg.wParam);  // the quit is for the loop outside
      m_nModalResult = -1;
      break;
    }
  }
  m_bContinueModal = FALSE;
  return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return m_bContinueModal; }

// Neither leaves the loop at once nor destroys the window: RunModalLoop returns after the current
// message has been dealt with.
void CWnd::EndModalLoop(int nResult) {
  m_nModalResult = nResult;
  m_bContinueModal = FALSE;
  ::PostThreadMessage(::GetCurrentThreadId(), WM_NULL, 0, 0);  // wakes the loop
}

BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
  // TRUE moves values from the controls to the members, FALSE the other way. DoDataExchange stops
  // at the first failure by throwing, so members exchanged before it keep their new values.
  CDataExchange dx(this, bSaveAndValidate);
  try {
    DoDataExchange(&dx);
  } catch (CUserException* e) {
    e->Delete();  // the user has been told; the window stays as it is
    return FALSE;
  } catch (CException* e) {
    // Not the user's mistake (a missing control, say): told as MFC tells an internal failure.
    e->ReportError(MB_ICONEXCLAMATION);
    e->Delete();
    return FALSE;
  }
  return TRUE;
}
