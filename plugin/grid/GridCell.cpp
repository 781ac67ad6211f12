// The ordinary grid cell: its own attributes with the default cell's as fall-back, and its in-place text editor.
#include "GridCell.h"

#include <cstring>

#include "GridCtrl.h"
#include "InPlaceEdit.h"

// Looks up an unset format, margin or font in the default cell on each read, so a change there
// shows without touching this cell. The LOGFONT and the CFont made from it go together: code that
// replaces or drops the first deletes the second, and GetFontObject rebuilds it on demand. Edit,
// EndEdit and OnEndEdit share m_bEditing and m_pEditWnd, which OnEndEdit clears once the editor is
// done.
IMPLEMENT_DYNCREATE(CGridCell, CGridCellBase)

CGridCell::CGridCell() : m_plfFont(NULL), m_pFontObject(NULL) { CGridCell::Reset(); }

CGridCell::~CGridCell() {
  delete m_plfFont;
  DeleteFontObject();
}

void CGridCell::SetText(LPCSTR szText) { m_strText = szText == NULL ? "" : szText; }

void CGridCell::SetFont(const LOGFONT* plf) {
  if (plf == NULL) {
    delete m_plfFont;
    m_plfFont = NULL;
    DeleteFontObject();
    return;
  }
  if (m_plfFont == NULL) {
    m_plfFont = new LOGFONT;
  } else if (std::memcmp(m_plfFont, plf, sizeof(LOGFONT)) == 0) {
    return;  // the same font: its object stays
  }
  std::memcpy(m_plfFont, plf, sizeof(LOGFONT));
  // Without this, GetFontObject would go on returning the object of the old font; a pointer it
  // handed out earlier is invalid from here on.
  DeleteFontObject();
}

DWORD CGridCell::GetFormat() const {
  if (m_nFormat != (DWORD)-1) return m_nFormat;
  CGridCellBase* pDefaultCell = GetDefaultCell();
  return pDefaultCell == NULL ? 0 : pDefaultCell->GetFormat();
}

UINT CGridCell::GetMargin() const {
  if (m_nMargin != (UINT)-1) return m_nMargin;
  CGridCellBase* pDefaultCell = GetDefaultCell();
  return pDefaultCell == NULL ? 0 : pDefaultCell->GetMargin();
}

LOGFONT* CGridCell::GetFont() const {
  if (m_plfFont != NULL) return m_plfFont;
  CGridCellBase* pDefaultCell = GetDefaultCell();
  return pDefaultCell == NULL ? NULL : pDefaultCell->GetFont();
}

CFont* CGridCell::GetFontObject() const {
  if (m_plfFont == NULL) {
    CGridCellBase* pDefaultCell = GetDefaultCell();
    return pDefaultCell == NULL ? NULL : pDefaultCell->GetFontObject();
  }
  if (m_pFontObject == NULL) {
    m_pFontObject = new CFont;
    if (!m_pFontObject->CreateFontIndirect(m_plfFont)) {
      // Drops the empty CFont, so that the next call tries again instead of returning an object
      // without a font.
      DeleteFontObject();
      return NULL;
    }
  }
  return m_pFontObject;
}

void CGridCell::DeleteFontObject() const {
  delete m_pFontObject;
  m_pFontObject = NULL;
}

void CGridCell::Reset() {
  CGridCellBase::Reset();
  m_strText.Empty();
  m_nImage = -1;
  m_lParam = 0;
  // With no grid there is no default cell: until SetGrid is called, an unset format or margin
  // reads as 0 and the font as null.
  m_pGrid = NULL;
  m_bEditing = FALSE;
  m_pEditWnd = NULL;
  m_nFormat = (DWORD)-1;
  m_crBkClr = CLR_DEFAULT;
  m_crFgClr = CLR_DEFAULT;
  m_nMargin = (UINT)-1;
  delete m_plfFont;
  m_plfFont = NULL;
  DeleteFontObject();
}

BOOL CGridCell::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
  if (m_bEditing) {
    if (m_pEditWnd != NULL) m_pEditWnd->SendMessage(WM_CHAR, nChar);
    return TRUE;
  }
  DWORD dwStyle = ES_LEFT;
  // DT_LEFT is 0 and cannot be tested for, so left is what remains; DT_RIGHT wins if both bits are
  // set.
  if (GetFormat() & DT_RIGHT)
    dwStyle = ES_RIGHT;
  else if (GetFormat() & DT_CENTER)
    dwStyle = ES_CENTER;
  // Set before the editor is made: one that ends during its construction has OnEndEdit clear the
  // flag, and setting it afterwards would leave the cell editing without an editor.
  m_bEditing = TRUE;
  CInPlaceEdit* pEdit = new CInPlaceEdit(GetGrid(), rect, dwStyle, nID, nRow, nCol, GetText(), nChar);
  // An editor whose window could not be made never deletes itself.
  if (!::IsWindow(pEdit->GetSafeHwnd())) {
    delete pEdit;
    m_bEditing = FALSE;
    return FALSE;
  }
  // The editor may already have ended (a first key that ends it): then OnEndEdit has run.
  if (m_bEditing) m_pEditWnd = pEdit;
  return TRUE;
}

void CGridCell::EndEdit() {
  CInPlaceEdit* pEdit = DYNAMIC_DOWNCAST(CInPlaceEdit, m_pEditWnd);
  if (pEdit != NULL) pEdit->EndEdit();
}

void CGridCell::OnEndEdit() {
  m_pEditWnd = NULL;
  m_bEditing = FALSE;
}
