// Entry controls of the control library: an edit box for decimal numbers that never stays empty
// (CValmoDblEdit), a combo box whose edit part is filtered to a decimal number (CDoubleComboBox) and a combo box
// whose drop-down list widens to its longest item (CValmoCmb). Their notifications still reach the parent.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"

class KORVEL_API CValmoDblEdit : public CEdit {
 public:
  CValmoDblEdit();
  ~CValmoDblEdit() override;

 protected:
  // Typed characters: digits, backspace, "+", "-" and "." only.
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg BOOL OnKillfocus();
  // Pasted and set texts keep the same characters that typing may enter.
  afx_msg LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class KORVEL_API CDoubleComboBox : public CComboBox {
 public:
  CDoubleComboBox();
  ~CDoubleComboBox() override;
  // Removes what may not stand in a decimal number: bytes other than digits, "+", "-" and ".", and a "-" that is
  // not the first character.
  void FiltrateUnFig(CString& text);

 protected:
  afx_msg BOOL OnKillfocus();
  afx_msg BOOL OnEditchange();
  // A text set by the program is filtered as typed text is.
  afx_msg LRESULT OnSetText(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()
};

class KORVEL_API CValmoCmb : public CComboBox {
 public:
  CValmoCmb();
  ~CValmoCmb() override;

 protected:
  afx_msg BOOL OnDropdown();
  DECLARE_MESSAGE_MAP()
};
