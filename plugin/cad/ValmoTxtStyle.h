// CValmoTxtStyle: text styles found, listed, read and created.
#pragma once

#include <afx.h>
#include <afxcoll.h>
#include <dbid.h>
#include "KorvelExport.h"

// Declares a stateless set of static calls that find, list, read and create text styles, reporting
// results through ids, output references and integer codes.
class AcDbDatabase;

class KORVEL_API CValmoTxtStyle {
 public:
  CValmoTxtStyle() {}
  ~CValmoTxtStyle() {}

  static AcDbObjectId CreateTextStyle(const char* name, double textSize, double xScale, const char* fontFile,
                                      const char* bigFontFile, double obliquingAngle, int isVertical, AcDbDatabase* db);
  static AcDbObjectId CreateTextStyle(CString name, const char* fontFile, const char* bigFontFile);
  static int getTextStyle(CString name, AcDbObjectId& id);
  // Appends to names and returns the array's size, or -1 when the table cannot be opened.
  static int GetAllTextStyleName(CStringArray& names, AcDbDatabase* db);
  static int GetTextStyleValue(CString name, CString& fontFile, CString& bigFontFile, double& textSize, double& xScale,
                               AcDbDatabase* db);
  static int GetTextStyleName(AcDbObjectId id, CString& name);
};
