// One palette (a tab) of the host's palette sets: a child window of its set, sized to the set's palette area.
#pragma once

#include <afxwin.h>

#include "pfapi.h"

class CAdUiPaletteSet;

// Palette styles (Create).
#define PS_EDIT_NAME 0x00000001  // the user may rename the tab

class PF_API CAdUiPalette : public CWnd {
  DECLARE_DYNAMIC(CAdUiPalette)

 public:
  CAdUiPalette();
  ~CAdUiPalette() override;
  // Makes the palette's window as a child of the set, named (its tab's text), sized at once to the set's palette
  // area (it gets WM_SIZE with that size). False when the window cannot be made or there is no set window.
  virtual BOOL Create(DWORD dwStyle, LPCSTR pszName, CAdUiPaletteSet* pParent, DWORD dwPaletteStyle = 0);
  CString GetName() const { return m_strName; }
  void SetName(const CString& strName);
  DWORD GetPaletteStyle() const { return m_dwPaletteStyle; }
  CAdUiPaletteSet* GetPaletteSet() const { return m_pPaletteSet; }

  // The palette becomes the active tab; FALSE refuses it (the tab active before stays).
  virtual BOOL OnSetActive();
  // The palette's own limits on its set's size (0 by 0: none).
  virtual CSize GetMinimumSize();
  virtual CSize GetMaximumSize();
  // Whether the palette may take the keyboard focus when the user clicks it (the host's own answer: yes).
  virtual BOOL CanFrameworkTakeFocus();

 private:
  friend class CAdUiPaletteSet;
  CString m_strName;
  DWORD m_dwPaletteStyle = 0;
  CAdUiPaletteSet* m_pPaletteSet = nullptr;
};
