// CValmoBlkSortRecord: named categories of block names kept in a drawing, under one dictionary of its
// named-objects dictionary. All of it is static.
#pragma once

#include <afx.h>

#include "KorvelExport.h"

// Key of the category dictionary in the named-objects dictionary.
#define VALMO_BLOCKSORT "VALMO_BLOCKSORT"

class KORVEL_API CValmoBlkSortRecord {
 public:
  static const CString s_strNameDict;

 private:
  CValmoBlkSortRecord() = default;
  ~CValmoBlkSortRecord() = default;
};
