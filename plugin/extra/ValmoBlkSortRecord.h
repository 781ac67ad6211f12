// CValmoBlkSortRecord: named categories of block names kept in a drawing, under one dictionary of its
// named-objects dictionary. All of it is static.
#pragma once

#include <afx.h>
#include <afxcoll.h>

#include <acarray.h>
#include <dbid.h>

#include "KorvelExport.h"

class AcDbDatabase;

// Key of the category dictionary in the named-objects dictionary.
#define VALMO_BLOCKSORT "VALMO_BLOCKSORT"

// Each category is an Xrecord under its name in the category dictionary, holding its block names in order as
// items of group 1. Block names are compared without regard to case. Every operation that may change a category
// saves the drawing to its own file when it goes through (a save that fails is told on the command line, the
// change stays in the drawing and the answer is still 1).
class KORVEL_API CValmoBlkSortRecord {
 public:
  static const CString s_strNameDict;
  // The group code of a block name in a category's Xrecord.
  static constexpr int BLOCK_NAME_CODE = 1;

  CValmoBlkSortRecord& operator=(const CValmoBlkSortRecord&) { return *this; }

  // Appends the name of every category to names; 0 when the drawing has no categories.
  static int GetXRecord(CStringArray& names, AcDbDatabase* pDb);
  // A new empty category; 0 when it exists.
  static int CreatXRecord(CString category, AcDbDatabase* pDb);
  // Appends the category's block names to names, in order; 0 when there is no such category.
  static int GetXRecordData(CStringArray& names, CString category, AcDbDatabase* pDb);
  // 0 when the drawing has no categories; 1 (and saved) also when it has no such category.
  static int DelXRecord(CString category, AcDbDatabase* pDb);
  // 0 when the old name is missing or the new one taken.
  static int RenameXRecord(CString oldCategory, CString newCategory, AcDbDatabase* pDb);
  // Replaces every occurrence of the old block name (1 and saved also when there is none); 0 when there is no such
  // category.
  static int RenameXRecordData(CString category, CString oldBlock, CString newBlock, AcDbDatabase* pDb);
  // Appends the block name, making the category when missing; 0 when it is already there or the drawing has no
  // categories at all.
  static int AddToXRecord(CString block, CString category, AcDbDatabase* pDb);
  // Removes every occurrence of the block name (1 and saved also when there is none); 0 when there is no such
  // category.
  static int DelXRecordData(CString category, CString block, AcDbDatabase* pDb);
  // Moves the block name to the 1-based position (the last one when beyond), dropping its other occurrences; 0
  // for position 0 or a name already there. A name the category lacks leaves it as it is (1 and saved).
  static int OrderXRecordData(CString category, CString block, unsigned int position, AcDbDatabase* pDb);
  // The first category holding the block name; empty when none does.
  static CString FindBlkSort(CString block, AcDbDatabase* pDb);
  // The block table records the category names, in its order; the names of blocks the drawing lacks are taken out
  // of the category (and the drawing saved).
  static AcArray<AcDbObjectId> GetXRecordData(CString category, AcDbDatabase* pDb);

 private:
  CValmoBlkSortRecord() {}
  ~CValmoBlkSortRecord() {}
};
