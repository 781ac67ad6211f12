// CBtnColor: the small owner-drawn button with which the settings and wire dialogs show an AutoCAD colour and let
// the designer choose another in the host's colour dialog.
#pragma once

#include <afxwin.h>

#include "KorvelExport.h"

// White on a black screen, black on a white one: the colour shown until the owner sets another.
const int VALMO_BTNCOLOR_DEFAULT = 7;

class KORVEL_API CBtnColor : public CButton {
  DECLARE_DYNAMIC(CBtnColor)

 public:
  CBtnColor();
  ~CBtnColor() override;

  // Stores the colour index without repainting.
  void SetColor(int colorIndex);
  int GetColor() const;

  // A one-pixel black frame around the colour's fill; nothing else.
  void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

 protected:
  // Opens the host's colour dialog on the colour; a chosen colour repaints the button.
  afx_msg void OnClicked();
  DECLARE_MESSAGE_MAP()

  // The AutoCAD colour index (ACI) shown and chosen.
  int m_nColor;
};
