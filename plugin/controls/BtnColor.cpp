// The colour button.
#include "BtnColor.h"

IMPLEMENT_DYNAMIC(CBtnColor, CButton)

BEGIN_MESSAGE_MAP(CBtnColor, CButton)
ON_CONTROL_REFLECT(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

CBtnColor::CBtnColor() : m_nColor(VALMO_BTNCOLOR_DEFAULT) {}

CBtnColor::~CBtnColor() {}

void CBtnColor::SetColor(int colorIndex) { m_nColor = colorIndex; }

int CBtnColor::GetColor() const { return m_nColor; }

void CBtnColor::DrawItem(LPDRAWITEMSTRUCT) {}

void CBtnColor::OnClicked() {}
