// The resizable dialog and the records of its registered controls.
#include "SizingDialog.h"

#include <vector>

// Zero percentages mean that a control keeps its place and size on every axis for which nothing
// was registered.
CCtrlInfo::CCtrlInfo()
    : m_rcRef(), m_nMoveXPercent(0), m_nMoveYPercent(0), m_nStretchXPercent(0), m_nStretchYPercent(0) {}
CCtrlInfo::~CCtrlInfo() = default;

BEGIN_MESSAGE_MAP(CSizingDialog, CDialog)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CSizingDialog::CSizingDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_rcInitial(), m_mapCtrlInfo(10), m_bLockHeight(FALSE), m_bLockWidth(FALSE) {}

// The map owns the records, so they are deleted here; the keys are window handles, which belong to
// the windows themselves.
CSizingDialog::~CSizingDialog() {
  POSITION pos = m_mapCtrlInfo.GetStartPosition();
  while (pos != NULL) {
    void* key = nullptr;
    void* value = nullptr;
    m_mapCtrlInfo.GetNextAssoc(pos, key, value);
    delete static_cast<CCtrlInfo*>(value);
  }
  m_mapCtrlInfo.RemoveAll();
}

// --- Registration ---
int CSizingDialog::Register(UINT nID, const long* moveX, const long* moveY, const long* stretchX,
                            const long* stretchY) {
  // The control is looked up in the live dialog, so registration works only once the dialog and
  // its controls have windows.
  HWND hCtrl = ::GetDlgItem(m_hWnd, (int)nID);
  if (hCtrl == NULL || !::IsWindow(hCtrl)) return 0;
  void* value = nullptr;
  // An existing record is reused, so calls add up: MoveControlX with 100 and then StretchControlY
  // with 50 leaves both in force.
  CCtrlInfo* info = m_mapCtrlInfo.Lookup(hCtrl, value) ? static_cast<CCtrlInfo*>(value) : new CCtrlInfo;
  // A null pointer leaves that percentage as it was, while a pointer to 0 sets it to 0.
  if (moveX != nullptr) info->m_nMoveXPercent = *moveX;
  if (moveY != nullptr) info->m_nMoveYPercent = *moveY;
  if (stretchX != nullptr) info->m_nStretchXPercent = *stretchX;
  if (stretchY != nullptr) info->m_nStretchYPercent = *stretchY;
  CRect rect;
  ::GetWindowRect(hCtrl, &rect);
  ScreenToClient(&rect);
  // The reference is taken anew at each registration, but ReSizeCtrl adds to it the growth since
  // creation. Register controls while the dialog still has its creation size, or the growth so far
  // is counted twice.
  info->m_rcRef = rect;
  m_mapCtrlInfo.SetAt(hCtrl, info);
  return 1;
}

int CSizingDialog::MoveControlX(UINT nID, long nPercent) { return Register(nID, &nPercent, nullptr, nullptr, nullptr); }
int CSizingDialog::MoveControlY(UINT nID, long nPercent) { return Register(nID, nullptr, &nPercent, nullptr, nullptr); }
int CSizingDialog::MoveControlXY(UINT nID, long nXPercent, long nYPercent) {
  return Register(nID, &nXPercent, &nYPercent, nullptr, nullptr);
}
int CSizingDialog::StretchControlX(UINT nID, long nPercent) {
  return Register(nID, nullptr, nullptr, &nPercent, nullptr);
}
int CSizingDialog::StretchControlY(UINT nID, long nPercent) {
  return Register(nID, nullptr, nullptr, nullptr, &nPercent);
}
int CSizingDialog::StretchControlXY(UINT nID, long nXPercent, long nYPercent) {
  return Register(nID, nullptr, nullptr, &nXPercent, &nYPercent);
}

// --- Messages ---
int CSizingDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CDialog::OnCreate(lpCreateStruct) == -1) return -1;
  // The thick frame gives the dialog edges that the user can drag, whatever the template says.
  ModifyStyle(0, WS_THICKFRAME);
  // This rectangle is both the smallest size allowed and the zero point from which ReSizeCtrl
  // measures growth.
  GetWindowRect(&m_rcInitial);
  return 0;
}

// A lock makes the largest size equal to the smallest: with a creation height of 300 and the
// height locked, both limits are 300 and only the width can change. Until OnCreate has stored the
// rectangle it is all zero.
void CSizingDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  LONG width = m_rcInitial.right - m_rcInitial.left, height = m_rcInitial.bottom - m_rcInitial.top;
  lpMMI->ptMinTrackSize.x = width;
  lpMMI->ptMinTrackSize.y = height;
  if (m_bLockHeight) lpMMI->ptMaxTrackSize.y = height;
  if (m_bLockWidth) lpMMI->ptMaxTrackSize.x = width;
  CDialog::OnGetMinMaxInfo(lpMMI);
}

LRESULT CSizingDialog::OnNcHitTest(CPoint point) {
  LRESULT hit = CDialog::OnNcHitTest(point);
  // Windows moves a window when its caption is dragged, so calling the client area caption makes
  // it a handle. Mouse messages over the bare dialog therefore arrive as non-client ones.
  return hit == HTCLIENT ? HTCAPTION : hit;
}

void CSizingDialog::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  // Size messages that arrive while the dialog is still hidden, as during creation, lay nothing
  // out.
  if (IsWindowVisible()) ReSizeCtrl();
}

// --- Layout ---
// A control destroyed while the dialog lives is skipped and forgotten; the others are still laid out.
void CSizingDialog::ReSizeCtrl() {
  CRect window;
  GetWindowRect(&window);
  // Growth is measured from the creation size and not from the last layout, so rounding errors do
  // not pile up over many small steps.
  const long dx = window.Width() - (m_rcInitial.right - m_rcInitial.left);
  const long dy = window.Height() - (m_rcInitial.bottom - m_rcInitial.top);
  std::vector<void*> gone;
  POSITION pos = m_mapCtrlInfo.GetStartPosition();
  while (pos != NULL) {
    void* key = nullptr;
    void* value = nullptr;
    m_mapCtrlInfo.GetNextAssoc(pos, key, value);
    HWND hCtrl = static_cast<HWND>(key);
    // A handle can be reused by another window after its control is destroyed, so being a live
    // window is not enough: it must also be inside this dialog.
    if (!::IsWindow(hCtrl) || !::IsChild(m_hWnd, hCtrl)) {
      // Only noted here and removed after the loop, so that the map does not change while it is
      // being walked.
      gone.push_back(key);
      continue;
    }
    const CCtrlInfo& info = *static_cast<CCtrlInfo*>(value);
    // Read before the move, because InvalidateCtrlRect needs the place that the control is
    // leaving.
    CRect oldRect;
    ::GetWindowRect(hCtrl, &oldRect);
    ScreenToClient(&oldRect);
    // With a dialog grown from 400 to 500 wide, dx is 100. A control registered at 10 to 110 with
    // move 50 and stretch 25 goes to 60 on the left and 185 on the right. Fractions are cut off
    // towards zero.
    const long moveX = (long)(info.m_nMoveXPercent * dx * 0.01), stretchX = (long)(info.m_nStretchXPercent * dx * 0.01);
    const long moveY = (long)(info.m_nMoveYPercent * dy * 0.01), stretchY = (long)(info.m_nStretchYPercent * dy * 0.01);
    CRect newRect(info.m_rcRef.left + moveX, info.m_rcRef.top + moveY, info.m_rcRef.right + moveX + stretchX,
                  info.m_rcRef.bottom + moveY + stretchY);
    ::MoveWindow(hCtrl, newRect.left, newRect.top, newRect.Width(), newRect.Height(), TRUE);
    ::SendMessage(hCtrl, WM_SETREDRAW, ::IsWindowVisible(hCtrl), 0);
    InvalidateCtrlRect(oldRect, newRect);
    ::InvalidateRect(hCtrl, NULL, TRUE);
  }
  for (void* key : gone) {
    void* value = nullptr;
    // The record is freed before its key is removed, since the map holds the only lasting pointer
    // to it.
    if (m_mapCtrlInfo.Lookup(key, value)) delete static_cast<CCtrlInfo*>(value);
    m_mapCtrlInfo.RemoveKey(key);
  }
}

// The part of the dialog that the control left uncovered is repainted.
void CSizingDialog::InvalidateCtrlRect(const CRect& rcOld, const CRect& rcNew) {
  CRgn uncovered, oldArea, newArea;
  oldArea.CreateRectRgnIndirect(&rcOld);
  newArea.CreateRectRgnIndirect(&rcNew);
  // CombineRgn needs a destination region that already exists, so an empty one is made first.
  uncovered.CreateRectRgn(0, 0, 0, 0);
  // Old area minus new area; when the new rectangle covers the old one nothing is left and no
  // repaint is asked for.
  if (uncovered.CombineRgn(&oldArea, &newArea, RGN_DIFF) != NULLREGION) InvalidateRgn(&uncovered, TRUE);
}
