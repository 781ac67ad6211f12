// The colour button: a black frame around the colour, the host's colour dialog on a click.
#include "BtnColor.h"

#include <aced.h>

namespace {

// The layer colour the host's dialog shows for ByLayer; the button never offers ByLayer.
const int kCurrentLayerColor = 1;

}  // namespace

IMPLEMENT_DYNAMIC(CBtnColor, CButton)

BEGIN_MESSAGE_MAP(CBtnColor, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CBtnColor::CBtnColor() : m_nColor(VALMO_BTNCOLOR_DEFAULT) {}

CBtnColor::~CBtnColor() {}

void CBtnColor::SetColor(int colorIndex) { m_nColor = colorIndex; }

int CBtnColor::GetColor() const { return m_nColor; }

void CBtnColor::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
  CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
  CRect rect(lpDrawItemStruct->rcItem);
  CBrush frame(RGB(0, 0, 0));
  pDC->FrameRect(&rect, &frame);
  rect.DeflateRect(1, 1);
  CBrush fill((COLORREF)acedGetRGB(m_nColor));
  pDC->FillRect(&rect, &fill);
}

void CBtnColor::OnClicked() {
  if (!acedSetColorDialog(m_nColor, false, kCurrentLayerColor)) return;
  Invalidate(TRUE);
}
