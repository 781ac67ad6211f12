// MFC's wrappers of the common controls: tooltips, the report list view with its header, spin buttons, tabs
// and image lists.
#pragma once

#include <commctrl.h>

#include "afxwin.h"

// The control wrappers here add no fields of their own: their inline methods pack the arguments
// into one common-control message and cast the answer back. What they report is therefore the
// control's present state, and the window must have been created before they are of use.
class PF_API CToolTipCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolTipCtrl)

 public:
  CToolTipCtrl();
  ~CToolTipCtrl() override;
  // A top-most pop-up owned by the parent window.
  virtual BOOL Create(CWnd* pParentWnd, DWORD dwStyle = 0);

  // A deactivated tooltip keeps its tools and only stops showing them, so no tool has to be added
  // again afterwards.
  void Activate(BOOL bActivate) { SendMessage(TTM_ACTIVATE, bActivate); }
  // Without a rectangle and with id 0 the tool is the whole window; else the rectangle of the window's client area.
  BOOL AddTool(CWnd* pWnd, LPCSTR lpszText = LPSTR_TEXTCALLBACKA, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
  BOOL AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool = NULL, UINT_PTR nIDTool = 0);
  // The control finds a tool by window and id together, so both must match what AddTool was given.
  void DelTool(CWnd* pWnd, UINT_PTR nIDTool = 0);
  void GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool = 0) const;
  int GetToolCount() const { return (int)SendMessage(TTM_GETTOOLCOUNT); }
  void SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect);
  void UpdateTipText(LPCSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  void UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool = 0);
  // A tooltip gets mouse messages for its own window only. Those bound for a tool's window have to
  // be passed on here for the tip to appear, unless the tool was registered with TTF_SUBCLASS.
  void RelayEvent(LPMSG lpMsg) { SendMessage(TTM_RELAYEVENT, 0, (LPARAM)lpMsg); }
  // Answers the previous width. -1 means no limit; any other width lets longer texts break into
  // several lines.
  int SetMaxTipWidth(int iWidth) { return (int)SendMessage(TTM_SETMAXTIPWIDTH, 0, iWidth); }
  int GetMaxTipWidth() const { return (int)SendMessage(TTM_GETMAXTIPWIDTH); }
  // The zero wParam is TTDT_AUTOMATIC, which derives all three delays from nDelay in milliseconds:
  // 500 gives 500 before the tip shows, 5000 until it goes and 100 between neighbouring tools.
  void SetDelayTime(UINT nDelay) { SendMessage(TTM_SETDELAYTIME, 0, (LPARAM)nDelay); }
  void Pop() { SendMessage(TTM_POP); }

 private:
  void FillInToolInfo(TOOLINFOA& ti, CWnd* pWnd, UINT_PTR nIDTool) const;
};

class PF_API CHeaderCtrl : public CWnd {
  DECLARE_DYNAMIC(CHeaderCtrl)

 public:
  CHeaderCtrl();
  ~CHeaderCtrl() override;
  int GetItemCount() const { return (int)SendMessage(HDM_GETITEMCOUNT); }
  // The caller sets the mask of the structure first, as it selects which fields are filled in; for
  // the text, a buffer and its size must be supplied too.
  BOOL GetItem(int nPos, HDITEMA* pHeaderItem) const {
    return (BOOL)SendMessage(HDM_GETITEMA, (WPARAM)nPos, (LPARAM)pHeaderItem);
  }
  BOOL SetItem(int nPos, HDITEMA* pHeaderItem) {
    return (BOOL)SendMessage(HDM_SETITEMA, (WPARAM)nPos, (LPARAM)pHeaderItem);
  }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
    return (BOOL)SendMessage(HDM_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
  }
};

class PF_API CListCtrl : public CWnd {
  DECLARE_DYNAMIC(CListCtrl)

 public:
  CListCtrl();
  ~CListCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  int GetItemCount() const { return (int)SendMessage(LVM_GETITEMCOUNT); }
  int InsertItem(int nItem, LPCSTR lpszItem);
  // Answers the index the item really got, which in a sorted list can differ from the one asked
  // for, or -1 on failure.
  int InsertItem(const LVITEMA* pItem) { return (int)SendMessage(LVM_INSERTITEMA, 0, (LPARAM)pItem); }
  // Later items move down by one, so several are deleted from the highest index: for 2 and 5,
  // first 5, then 2.
  BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(LVM_DELETEITEM, (WPARAM)nItem); }
  BOOL DeleteAllItems() { return (BOOL)SendMessage(LVM_DELETEALLITEMS); }
  BOOL SetItemText(int nItem, int nSubItem, LPCSTR lpszText);
  CString GetItemText(int nItem, int nSubItem) const;
  int GetItemText(int nItem, int nSubItem, LPSTR lpszText, int nLen) const;
  BOOL SetItemData(int nItem, DWORD_PTR dwData);
  DWORD_PTR GetItemData(int nItem) const;
  BOOL SetItemState(int nItem, UINT nState, UINT nMask);
  UINT GetItemState(int nItem, UINT nMask) const { return (UINT)SendMessage(LVM_GETITEMSTATE, (WPARAM)nItem, nMask); }
  // The search starts after nItem, which is itself left out; -1 starts at the first item, and -1
  // comes back when nothing matches. With items 1 and 4 selected, LVNI_SELECTED asked from -1, 1
  // and 4 answers 1, 4 and -1.
  int GetNextItem(int nItem, int nFlags) const { return (int)SendMessage(LVM_GETNEXTITEM, (WPARAM)nItem, nFlags); }
  // nCode: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS.
  BOOL GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const;
  BOOL GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const;
  // The caller fills in the point, in client coordinates; the control adds the flags and the item,
  // and answers -1 when no item is hit.
  int HitTest(LVHITTESTINFO* pHitTestInfo) const { return (int)SendMessage(LVM_HITTEST, 0, (LPARAM)pHitTestInfo); }
  int HitTest(CPoint pt, UINT* pFlags = NULL) const;
  BOOL EnsureVisible(int nItem, BOOL bPartialOK) {
    return (BOOL)SendMessage(LVM_ENSUREVISIBLE, (WPARAM)nItem, bPartialOK);
  }
  int GetTopIndex() const { return (int)SendMessage(LVM_GETTOPINDEX); }
  // Counts only rows that fit entirely in a report view: with a top index of 20 and an answer of
  // 10, rows 20 to 29 are wholly visible.
  int GetCountPerPage() const { return (int)SendMessage(LVM_GETCOUNTPERPAGE); }
  CHeaderCtrl* GetHeaderCtrl() const;
  int InsertColumn(int nCol, LPCSTR lpszColumnHeading, int nFormat = LVCFMT_LEFT, int nWidth = -1, int nSubItem = -1);
  BOOL DeleteColumn(int nCol) { return (BOOL)SendMessage(LVM_DELETECOLUMN, (WPARAM)nCol); }
  int GetColumnWidth(int nCol) const { return (int)SendMessage(LVM_GETCOLUMNWIDTH, (WPARAM)nCol); }
  // The width travels in the low word, as the ListView_SetColumnWidth macro sends it, so it is
  // limited to 16 bits; LVSCW_AUTOSIZE (-1) goes out as 0xFFFF.
  BOOL SetColumnWidth(int nCol, int cx) {
    return (BOOL)SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)nCol, MAKELPARAM(cx, 0));
  }
};

class PF_API CSpinButtonCtrl : public CWnd {
  DECLARE_DYNAMIC(CSpinButtonCtrl)

 public:
  CSpinButtonCtrl();
  ~CSpinButtonCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // UDM_SETRANGE takes the upper limit in the low word and the lower one in the high word, hence
  // the swapped order: 0 to 100 is sent as 0x00000064. Exchanging them would reverse the direction
  // of the arrows.
  void SetRange(short nLower, short nUpper) { SendMessage(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
  void SetRange32(int nLower, int nUpper) { SendMessage(UDM_SETRANGE32, (WPARAM)nLower, nUpper); }
  DWORD GetRange() const { return (DWORD)SendMessage(UDM_GETRANGE); }
  void GetRange(int& lower, int& upper) const;
  void GetRange32(int& lower, int& upper) const { SendMessage(UDM_GETRANGE32, (WPARAM)&lower, (LPARAM)&upper); }
  // Answers the previous position. Only 16 bits are sent and returned, and the cast through short
  // restores the sign: -5 comes back as 0xFFFB, which would otherwise read as 65531. SetPos32
  // takes larger values.
  int SetPos(int nPos) { return (int)(short)SendMessage(UDM_SETPOS, 0, MAKELPARAM(nPos, 0)); }
  // The position; the high word is not zero when the buddy's text holds no number in range.
  int GetPos() const { return (int)SendMessage(UDM_GETPOS); }
  int SetPos32(int nPos) { return (int)SendMessage(UDM_SETPOS32, 0, nPos); }
  // The full 32 bits hold the position, so an error is reported through lpbError instead of the
  // high word.
  int GetPos32(LPBOOL lpbError = NULL) const { return (int)SendMessage(UDM_GETPOS32, 0, (LPARAM)lpbError); }
  // Answers the previous buddy, not the one just set.
  CWnd* SetBuddy(CWnd* pWndBuddy) {
    return CWnd::FromHandle((HWND)SendMessage(UDM_SETBUDDY, (WPARAM)PfSafeHwnd(pWndBuddy)));
  }
  CWnd* GetBuddy() const { return CWnd::FromHandle((HWND)SendMessage(UDM_GETBUDDY)); }
  // The base is 10 or 16; the previous one is answered, or 0 when nBase is neither.
  int SetBase(int nBase) { return (int)SendMessage(UDM_SETBASE, (WPARAM)nBase); }
  UINT GetBase() const { return (UINT)SendMessage(UDM_GETBASE); }
};

// The date and time picker (SysDateTimePick32): a date or a time edited field by field.
class PF_API CDateTimeCtrl : public CWnd {
  DECLARE_DYNAMIC(CDateTimeCtrl)

 public:
  CDateTimeCtrl();
  ~CDateTimeCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // GDT_VALID with the time, GDT_ERROR without somewhere to put it.
  DWORD GetTime(LPSYSTEMTIME pTimeDest) const { return (DWORD)SendMessage(DTM_GETSYSTEMTIME, 0, (LPARAM)pTimeDest); }
  DWORD GetTime(CTime& timeDest) const;
  // FALSE for a time the control cannot show (null: a picker with DTS_SHOWNONE only, which is not offered here).
  BOOL SetTime(const SYSTEMTIME* pTimeNew) {
    // The null test comes first, so without a time no message is sent and the picker keeps what it
    // shows.
    return pTimeNew != NULL && (BOOL)SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, (LPARAM)pTimeNew);
  }
  BOOL SetTime(const CTime* pTimeNew);
  BOOL SetTime(const CTime& timeNew) { return SetTime(&timeNew); }
  // A format picture ("yyyy-MM-dd HH:mm"); null returns to the style's format.
  BOOL SetFormat(LPCSTR pstrFormat) { return (BOOL)SendMessage(DTM_SETFORMATA, 0, (LPARAM)pstrFormat); }
};

class PF_API CTabCtrl : public CWnd {
  DECLARE_DYNAMIC(CTabCtrl)

 public:
  CTabCtrl();
  ~CTabCtrl() override;
  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  int GetItemCount() const { return (int)SendMessage(TCM_GETITEMCOUNT); }
  LONG InsertItem(int nItem, LPCSTR lpszItem);
  LONG InsertItem(int nItem, TCITEMA* pTabCtrlItem) {
    return (LONG)SendMessage(TCM_INSERTITEMA, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
  }
  BOOL GetItem(int nItem, TCITEMA* pTabCtrlItem) const {
    return (BOOL)SendMessage(TCM_GETITEMA, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
  }
  BOOL SetItem(int nItem, TCITEMA* pTabCtrlItem) {
    return (BOOL)SendMessage(TCM_SETITEMA, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
  }
  BOOL DeleteItem(int nItem) { return (BOOL)SendMessage(TCM_DELETEITEM, (WPARAM)nItem); }
  BOOL DeleteAllItems() { return (BOOL)SendMessage(TCM_DELETEALLITEMS); }
  BOOL GetItemRect(int nItem, LPRECT lpRect) const {
    return (BOOL)SendMessage(TCM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
  }
  int GetCurSel() const { return (int)SendMessage(TCM_GETCURSEL); }
  // Selecting a tab this way sends the parent no TCN_SELCHANGING or TCN_SELCHANGE, so the caller
  // has to switch the page itself. Answers the previously selected index, or -1.
  int SetCurSel(int nItem) { return (int)SendMessage(TCM_SETCURSEL, (WPARAM)nItem); }
  int GetCurFocus() const { return (int)SendMessage(TCM_GETCURFOCUS); }
  // Without TCS_BUTTONS, moving the focus also selects the tab and notifies the parent, unlike
  // SetCurSel; with that style the focus can rest on a tab that is not selected.
  void SetCurFocus(int nItem) { SendMessage(TCM_SETCURFOCUS, (WPARAM)nItem); }
  int HitTest(TCHITTESTINFO* pHitTestInfo) const { return (int)SendMessage(TCM_HITTEST, 0, (LPARAM)pHitTestInfo); }
  // Converts lpRect in place: TRUE turns a display area into the window rectangle needed around
  // it, FALSE turns a window rectangle into the area left for the page.
  void AdjustRect(BOOL bLarger, LPRECT lpRect) { SendMessage(TCM_ADJUSTRECT, bLarger, (LPARAM)lpRect); }
};

// Holds an image list by its handle and is no window, so its inline methods call the ImageList
// functions directly instead of sending messages.
class PF_API CImageList : public CObject {
  DECLARE_DYNCREATE(CImageList)

 public:
  CImageList();
  ~CImageList() override;  // destroys a list it holds
  // A copy would hold the same handle, and the second destructor would destroy a list already
  // gone.
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  HIMAGELIST m_hImageList;
  operator HIMAGELIST() const { return m_hImageList; }
  // Tests the object itself before reading the member, so a null CImageList pointer gives NULL;
  // the conversion operator above has no such test.
  HIMAGELIST GetSafeHandle() const { return AfxIsNullObject(this) ? NULL : m_hImageList; }
  BOOL Attach(HIMAGELIST hImageList);
  HIMAGELIST Detach();

  BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
  BOOL DeleteImageList();
  int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
  int Add(CBitmap* pbmImage, CBitmap* pbmMask);
  int Add(CBitmap* pbmImage, COLORREF crMask);
  // Index -1 makes ImageList_ReplaceIcon append instead of replace. The list takes a copy of the
  // image, so the icon remains the caller's to destroy.
  int Add(HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, -1, hIcon); }
  int Replace(int nImage, HICON hIcon) { return ImageList_ReplaceIcon(m_hImageList, nImage, hIcon); }
  // Later images move down by one, so stored indexes go stale: after removing 1, the former image
  // 2 is found at 1. An index of -1 removes all images.
  BOOL Remove(int nImage) { return ImageList_Remove(m_hImageList, nImage); }
  BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle);
};
