// CInPlaceEdit: the edit box that a cell opens over itself to edit its text. It takes the key that started the
// edit, widens as the text grows, ends on focus loss, Tab, Return, Escape or (when allowed) an arrow key, tells the
// grid the result with GRN_ENDEDIT and deletes itself.
#pragma once

#include <afxwin.h>

#include "GridTypes.h"
#include "KorvelExport.h"

class KORVEL_API CInPlaceEdit : public CEdit {
  DECLARE_DYNAMIC(CInPlaceEdit)

 public:
  // Creates the window at once; the object deletes itself when its window is gone, so make it with new.
  CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, CString sInitText,
               UINT nFirstChar);
  ~CInPlaceEdit() override;

  // Sends the owner GRN_ENDEDIT with the text and the key that ended the edit, then closes the window.
  void EndEdit();
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  DECLARE_MESSAGE_MAP()

 private:
  void ActOnFirstChar(UINT nFirstChar);
  void SelectAllText();
  void WidenToText();
  void EndWithKey(UINT nKey);

  int m_nRow;
  int m_nColumn;
  CString m_sInitText;
  UINT m_nLastChar;
  BOOL m_bExitOnArrows;
  CRect m_Rect;
};
