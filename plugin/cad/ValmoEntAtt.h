// CValmoEntAtt: the display attributes of one entity or layer (layer, colour, linetype, widths, lineweight).
#pragma once

#include <acdb.h>
#include <afx.h>
#include "KorvelExport.h"

class KORVEL_API CValmoEntAtt {
 public:
  CValmoEntAtt();

  CString m_strClassName;
  CString m_strLayer;
  CString m_strLineType;
  double m_dThickness;
  double m_dElevation;
  Adesk::UInt16 m_uColor;
  double m_dStartWid;
  double m_dEndWid;
  AcDb::LineWeight m_lineWeight;
};
