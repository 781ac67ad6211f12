// The common-control wrappers of MFC: CToolTipCtrl, CHeaderCtrl, CListCtrl, CSpinButtonCtrl and CTabCtrl over
// the comctl32 classes, and CImageList.
#include <afxcmn.h>

#include "wndstate.h"

// Gives C++ methods to the common controls by filling a small structure on the stack and sending
// the matching comctl32 message to the wrapped window. Create methods only pass the control's
// window class on to CWnd. Tooltip calls share one helper that identifies the tool, so adding,
// changing and deleting agree on it. CImageList differs from the rest: it has no window, but owns
// an image list handle that it destroys.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

CToolTipCtrl::CToolTipCtrl() = default;
CToolTipCtrl::~CToolTipCtrl() = default;

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  return CWnd::CreateEx(WS_EX_TOPMOST, TOOLTIPS_CLASSA, NULL, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, PfSafeHwnd(pParentWnd), NULL, NULL);
}

// Builds the identity by which the control finds a tool. With nIDTool 0 the whole window is the
// tool: its handle serves as the id and its parent as the owner. Otherwise the tool is an area of
// pWnd known by that number. Later calls must pass the same pWnd and nIDTool as AddTool did.
void CToolTipCtrl::FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
  ti = TOOLINFOA{};
  ti.cbSize = sizeof ti;
  HWND hWnd = PfSafeHwnd(pWnd);
  if (nIDTool == 0) {
    ti.hwnd = ::GetParent(hWnd);
    ti.uFlags = TTF_IDISHWND;
    ti.uId = (UINT_PTR)hWnd;
  } else {
    ti.hwnd = hWnd;
    ti.uId = nIDTool;
  }
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // Without a rectangle the zeroed one from FillInToolInfo stays.
  if (lpRectTool != NULL) ti.rect = *lpRectTool;
  ti.lpszText = (LPSTR)lpszText;
  return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  if (lpRectTool != NULL) ti.rect = *lpRectTool;
  // String resources are stored in blocks of 16 numbered from 1, so the module is searched for the
  // block and not for the string: text 100 lies in block (100 >> 4) + 1 = 7.
  ti.hinst = AfxFindResourceHandle(MAKEINTRESOURCE((nIDText >> 4) + 1), RT_STRING);
  ti.lpszText = (LPSTR)MAKEINTRESOURCE(nIDText);
  return (BOOL)SendMessage(TTM_ADDTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  SendMessage(TTM_DELTOOLA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  const int room = 4096;
  ti.lpszText = str.GetBuffer(room);
  // Ends the text at once, so that a message that writes nothing gives an empty string.
  // ReleaseBuffer then takes the length from the terminator.
  ti.lpszText[0] = '\0';
  SendMessage(TTM_GETTEXTA, room, (LPARAM)&ti);
  str.ReleaseBuffer();
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  // Unlike in AddTool, the rectangle is required here and is read without a null test.
  ti.rect = *lpRect;
  SendMessage(TTM_NEWTOOLRECTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
  TOOLINFOA ti;
  FillInToolInfo(ti, pWnd, nIDTool);
  ti.lpszText = (LPSTR)lpszText;
  SendMessage(TTM_UPDATETIPTEXTA, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
  // Zeroed, so a missing string resource gives an empty tip; a longer text is cut to 1023
  // characters and the terminator.
  char text[1024] = {};
  ::LoadStringA(AfxFindResourceHandle(MAKEINTRESOURCE((nIDText >> 4) + 1), RT_STRING), nIDText, text, sizeof text);
  UpdateTipText(text, pWnd, nIDTool);
}

CHeaderCtrl::CHeaderCtrl() = default;
CHeaderCtrl::~CHeaderCtrl() = default;

CListCtrl::CListCtrl() = default;
CListCtrl::~CListCtrl() = default;

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_LISTVIEWA, NULL, dwStyle, rect, pParentWnd, nID);
}

int CListCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  LVITEMA item = {};
  item.mask = LVIF_TEXT;
  item.iItem = nItem;
  item.pszText = (LPSTR)lpszItem;
  return InsertItem(&item);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCSTR lpszText) {
  LVITEMA item = {};
  // The item's index travels in wParam and this message needs no mask, so only the subitem and the
  // text are filled in.
  item.iSubItem = nSubItem;
  item.pszText = (LPSTR)lpszText;
  return (BOOL)SendMessage(LVM_SETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
}

int CListCtrl::GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const {
  LVITEMA item = {};
  item.iSubItem = nSubItem;
  item.pszText = lpszText;
  item.cchTextMax = nLen;
  return (int)SendMessage(LVM_GETITEMTEXTA, (WPARAM)nItem, (LPARAM)&item);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  // Grows the buffer until the text fits, as MFC does.
  CString text;
  // A full buffer cannot be told from a cut text. At size 256 a length of 254 ends the loop, while
  // 255 may be truncated and is tried again with 512.
  for (int size = 256;; size *= 2) {
    int length = GetItemText(nItem, nSubItem, text.GetBuffer(size), size);
    text.ReleaseBuffer();
    if (length < size - 1) break;
  }
  return text;
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  item.lParam = (LPARAM)dwData;
  return (BOOL)SendMessage(LVM_SETITEMA, 0, (LPARAM)&item);
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  // Starts at zero, so an item that cannot be read gives 0, which looks the same as stored data of
  // 0.
  LVITEMA item = {};
  item.mask = LVIF_PARAM;
  item.iItem = nItem;
  SendMessage(LVM_GETITEMA, 0, (LPARAM)&item);
  return (DWORD_PTR)item.lParam;
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEMA item = {};
  // Only the bits set in nMask change; the others keep their state. An index of -1 applies the
  // change to every item of the list view.
  item.state = nState;
  item.stateMask = nMask;
  return (BOOL)SendMessage(LVM_SETITEMSTATE, (WPARAM)nItem, (LPARAM)&item);
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  // The rectangle is input as well as output: left carries the code for the wanted part until the
  // control overwrites it with the result.
  lpRect->left = (LONG)nCode;
  return (BOOL)SendMessage(LVM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
  // As in GetItemRect, the request is passed inside the rectangle, with the subitem in top and the
  // area in left. What the caller had in it is lost.
  ref.top = iSubItem;
  ref.left = nArea;
  return (BOOL)SendMessage(LVM_GETSUBITEMRECT, (WPARAM)iItem, (LPARAM)(LPRECT)&ref);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO hit = {};
  hit.pt = pt;
  int item = HitTest(&hit);
  if (pFlags != NULL) *pFlags = hit.flags;
  return item;
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
  // The function passed in makes a CHeaderCtrl for the list view's header window, so that the cast
  // below finds that type and not a plain CWnd.
  CWnd* pWnd = pfmfc::WindowMap().FromHandleOf<CHeaderCtrl>((HWND)SendMessage(LVM_GETHEADER), [](HWND hWnd) {
    auto* pHeader = new CHeaderCtrl;
    pHeader->m_hWnd = hWnd;
    return pHeader;
  });
  return (CHeaderCtrl*)pWnd;
}

int CListCtrl::InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMNA column = {};
  column.mask = LVCF_TEXT | LVCF_FMT;
  column.pszText = (LPSTR)lpszColumnHeading;
  column.fmt = nFormat;
  // For the width and the subitem, -1 means not given: the mask bit stays clear and the control
  // ignores the field.
  if (nWidth != -1) {
    column.mask |= LVCF_WIDTH;
    column.cx = nWidth;
  }
  if (nSubItem != -1) {
    column.mask |= LVCF_SUBITEM;
    column.iSubItem = nSubItem;
  }
  return (int)SendMessage(LVM_INSERTCOLUMNA, (WPARAM)nCol, (LPARAM)&column);
}

// --- CSpinButtonCtrl ---
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

CSpinButtonCtrl::CSpinButtonCtrl() = default;
CSpinButtonCtrl::~CSpinButtonCtrl() = default;

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(UPDOWN_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}

void CSpinButtonCtrl::GetRange(int& lower, int& upper) const {
  DWORD range = GetRange();
  // The control packs the lower limit in the high word and the upper in the low word. The casts to
  // short restore the sign: 0xFFF6000A gives -10 to 10.
  lower = (short)HIWORD(range);
  upper = (short)LOWORD(range);
}

// --- CDateTimeCtrl ---
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

CDateTimeCtrl::CDateTimeCtrl() = default;
CDateTimeCtrl::~CDateTimeCtrl() = default;

BOOL CDateTimeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(DATETIMEPICK_CLASSA, NULL, dwStyle, rect, pParentWnd, nID);
}

DWORD CDateTimeCtrl::GetTime(CTime& timeDest) const {
  SYSTEMTIME time{};
  const DWORD result = GetTime(&time);
  // When the control holds no date, timeDest keeps its old value, so callers must look at the
  // result before using it.
  if (result == GDT_VALID) timeDest = CTime(time);
  return result;
}

BOOL CDateTimeCtrl::SetTime(const CTime* pTimeNew) {
  SYSTEMTIME time{};
  // A null pointer or a time that does not convert returns FALSE before any message is sent.
  if (pTimeNew == NULL || !pTimeNew->GetAsSystemTime(time)) return FALSE;
  return SetTime(&time);
}

// --- CTabCtrl ---
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

CTabCtrl::CTabCtrl() = default;
CTabCtrl::~CTabCtrl() = default;

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CWnd::Create(WC_TABCONTROLA, NULL, dwStyle, rect, pParentWnd, nID);
}

LONG CTabCtrl::InsertItem(int nItem, LPCSTR lpszItem) {
  TCITEMA item = {};
  item.mask = TCIF_TEXT;
  item.pszText = (LPSTR)lpszItem;
  return InsertItem(nItem, &item);
}

// --- CImageList ---
IMPLEMENT_DYNCREATE(CImageList, CObject)

CImageList::CImageList() : m_hImageList(NULL) {}
CImageList::~CImageList() { DeleteImageList(); }

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  // Refuses null and never replaces a handle already held, which would otherwise be lost. The
  // object owns the handle from here on.
  if (hImageList == NULL || m_hImageList != NULL) return FALSE;
  m_hImageList = hImageList;
  return TRUE;
}

// Hands ownership to the caller; the destructor then has nothing left to destroy.
HIMAGELIST CImageList::Detach() {
  HIMAGELIST hImageList = m_hImageList;
  m_hImageList = NULL;
  return hImageList;
}

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::DeleteImageList() {
  if (m_hImageList == NULL) return FALSE;
  // Detaching first clears the member before the handle dies, so a second call, or the destructor,
  // returns early instead of destroying it twice.
  return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Add(m_hImageList, (HBITMAP)PfSafeHandle(pbmImage),
                       pbmMask != NULL ? (HBITMAP)PfSafeHandle(pbmMask) : NULL);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  return ImageList_AddMasked(m_hImageList, (HBITMAP)PfSafeHandle(pbmImage), crMask);
}

BOOL CImageList::Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) {
  return ImageList_Draw(m_hImageList, nImage, PfSafeHdc(pDC), pt.x, pt.y, nStyle);
}
