// struFontMod: the text style of one device property label, as the code table FONT gives it and as the label's
// stored list keeps it.
#pragma once

#include <afx.h>
#include <gepnt3d.h>
#include "KorvelExport.h"

struct KORVEL_API struFontMod {
  struFontMod();

  AcGePoint3d pt;     // insertion point of the label text (z is not kept)
  double dWidFactor;  // FACTOR
  double dHeight;     // HEIGHT
  double dRotation;   // ROT
  double dWidth;      // WIDTH: kept and restored, not used for drawing
  int iColor;         // COLOR: colour index
  int iHorMode;       // HOR
  int iVerMode;       // VER
  CString strValue;   // the property value the label shows
  CString strPrefix;  // not stored; put before the value by the group labels
  CString strSuffix;  // not stored; put after the value by the group labels
  int bIsBlkAtt;      // ISBLKATT: drawn as a block attribute
  int bIsShow;        // ISSHOW
  int bIsSingleText;  // ISSINGLETEXT: single-line rather than multi-line text
  CString strLayer;   // LAYER
  CString strStyle;   // STYLE: created on demand
  double dReal4;      // copied to the value's text settings, not drawn
  int iAttachment;    // multi-line text attachment
};
