// blkAttDef: one attribute definition, or one attribute of a block reference, for the block attribute builders.
#pragma once

#include <afx.h>
#include <dbid.h>
#include <gepnt3d.h>
#include "KorvelExport.h"

struct KORVEL_API blkAttDef {
  blkAttDef();

  CString strTag;
  CString strPrompt;
  CString strText;  // default text of a definition, value of an attribute
  AcGePoint3d ptPos;
  AcGePoint3d ptAlign;  // used when either justification mode is not the default
  double dHeight;
  double dRotation;
  int iColor;                // colour index of an attribute added to a block reference
  AcDbObjectId idTextStyle;  // applied when not null
  int bConstant;
  bool bInvisible;
  int bVerifiable;
  int bPreset;
  int iFieldLen;
  int bUsePos;   // non-zero: placed at ptPos; zero: at the block's origin
  int iHorMode;  // AcDb::TextHorzMode
  int iVerMode;  // AcDb::TextVertMode
};
