// CValmoBlk: the plug-in's exported static block library: block definitions by name, device symbols loaded from
// the template drawings, block references, and the attributes of definitions and references.
#pragma once

#include <acarray.h>
#include <afx.h>
#include <afxcoll.h>
#include <dbents.h>
#include <dbsymtb.h>
#include "BlkAttDef.h"
#include "KorvelExport.h"

class KORVEL_API CValmoBlk {
 public:
  // The application under which a device symbol's record keeps its input connection points.
  static const char* const kInputPointsApp;

  // --- Lookup and naming (ValmoBlk.cpp) ---
  static int GetBlockId(CString strName, AcDbObjectId& id, AcDbDatabase* pDb);
  // Appends every record name (layouts and anonymous blocks included); the size, -1 without a block table.
  static int GetAllBlockName(CStringArray& aryNames, AcDbDatabase* pDb);
  // The records whose names hold no "*".
  static AcArray<AcDbObjectId> GetAllNamedBlk(AcDbDatabase* pDb);
  static CString GetBlkRecName(AcDbObjectId idRecord);
  static CString GetBlkRecDescribe(AcDbObjectId idRecord);
  static CString GetBlkRefName(AcDbObjectId idRef);
  // The block name and insertion point of a reference; "NULL" when it cannot be opened as one.
  static CString GetBlockName(AcDbObjectId idRef, double adPoint[3]);
  static int IsBlkRef(AcDbObjectId id);

  // --- Building and filling definitions (ValmoBlk.cpp) ---
  // A new record of that name in the working database holding the entities; null id when the name exists.
  static AcDbObjectId makeABlock(CString strName, AcArray<AcDbEntity*> aryEnts);
  // Appends the entity to the record; with bClose 1 it is closed, or deleted when it cannot be appended.
  static AcDbObjectId AddToBlok(AcDbEntity* pEnt, AcDbObjectId idRecord, int bClose);
  static AcDbObjectId AddToBlok(AcDbEntity* pEnt, int bClose, const char* szRecord, AcDbDatabase* pDb);

  // --- Loading and copying definitions (ValmoBlk.cpp) ---
  // The block of that name, loaded from the template drawings when the drawing lacks it; null when strName
  // equals strCurrent (which then stays as it was) or when no template holds it.
  static AcDbObjectId loadBlk(CString& strCurrent, CString strName, int bDelAttrib);
  static void loadBlkFromTemplate(CString strName);
  static AcDbObjectId InsertBlockFromDwg(AcDbDatabase* pDestDb, CString strDwgPath, CString strSourceName,
                                         CString strNewName, int bReplace);
  static AcDbObjectId InsertBlockFromDb(AcDbDatabase* pDestDb, AcDbDatabase* pSourceDb, CString strSourceName,
                                        CString strNewName, int bReplace);
  static AcDbObjectId InsertBlockFromDb(AcDbDatabase* pDestDb, AcDbObjectId idSource, CString strNewName, int bReplace);

  // --- Definition contents (ValmoBlk.cpp) ---
  static AcArray<AcDbObjectId> GetAllEnt(AcDbObjectId idRecord);
  static AcArray<AcDbObjectId> getObjIdInBlk(AcDbObjectId idRecord, int bSkipText);
  // Moves the record's origin to the centre of its graphics (texts left out).
  static int adjustBlkInsBasePt(AcDbObjectId idRecord);
  // Moves the record's entities to the layer; the layers they were on before, that layer aside.
  static AcArray<AcDbObjectId> modifyLayerOfEntInSideBlkTblRec(AcDbObjectId idRecord, AcDbObjectId idLayer,
                                                               AcDbDatabase* pDb);
  // The same, then erases those former layers that nothing in the drawing uses any more.
  static Acad::ErrorStatus changeBlkEntLayerAndDelOriLayer(AcDbObjectId idRecord, AcDbObjectId idLayer,
                                                           AcDbDatabase* pDb);

  // --- References (ValmoBlk.cpp) ---
  // A reference with the record's attributes placed by the reference's transform (rotation, scale, mirrors).
  static AcDbObjectId InsertBlockReference(AcDbObjectId idRecord, AcGePoint3d ptInsert, double dRotation,
                                           AcGeScale3d scale, int bMirror, int bMirror2);

  // Copies of the entities in the owner record (deep clones within a drawing, wblock clones into another), in the
  // order of the id mapping; each group of the sources gets a copy holding the clones of its members, under the
  // source group's name unless the destination has that name already (anonymous then).
  static AcArray<AcDbObjectId> CopyEnt(AcArray<AcDbObjectId> aryIds, AcDbObjectId idOwner);
  // Into the record of that name, made empty when the database has none.
  static AcArray<AcDbObjectId> CopyEnt(AcArray<AcDbObjectId> aryIds, const char* szRecord, AcDbDatabase* pDb);
  static AcDbObjectId CopyEnt(AcDbObjectId id, AcDbObjectId idOwner);
  static AcDbObjectId CopyEnt(AcDbObjectId id, const char* szRecord, AcDbDatabase* pDb);

  // --- Attributes (ValmoBlkAtt.cpp) ---
  static void FromAcgeToPoint(AcGePoint3d pt, double adPoint[3]);
  static void FromPointToAcge(const double adPoint[3], AcGePoint3d& pt);
  static void FromAcgeToPoint2d(AcGePoint2d pt, double adPoint[3]);
  static void FromPointToAcge2d(const double adPoint[3], AcGePoint2d& pt);
  // A point beside the reference's extents: left or right by dx, above or below by dy.
  static int makeAttPos(AcDbObjectId idRef, double dx, double dy, AcGePoint3d& pt, int bLeft, int bUp);
  static int initAttValue(blkAttDef*& pAtt, AcGePoint3d ptPos, AcGePoint3d ptAlign, CString strTag, CString strText,
                          double dHeight, int bUsePos, int iHorMode, int iVerMode);
  static int initAttValue(AcArray<blkAttDef*>& aryAtts, AcGePoint3d ptBase, CStringArray& aryTags,
                          CStringArray& aryTexts, double dHeight, double dFactor, int iSpare, int bRow);
  // Appends a definition built from the attribute record to the block record and closes the definition; its id,
  // null when it cannot be appended. The block record stays open for its caller.
  static AcDbObjectId defineBlockAttributesDef(AcDbBlockTableRecord* pRecord, blkAttDef att);
  // The same on the record opened for write here and closed again; null when it cannot be opened.
  static AcDbObjectId defineBlockAttributesDef(AcDbObjectId idRecord, blkAttDef att);
  // The record's non-constant definition of the tag, or a new one 100 high in the named text style (made with
  // the font "宋体" when the drawing lacks it).
  static AcDbObjectId defineBlockAttributesDef(AcDbObjectId idRecord, CString strTag, CString strStyle);
  static AcDbObjectId judgeHasAttDefbyTagValue(AcDbObjectId idRecord, CString strTag);
  // The definition is handed back open for read.
  static int getAttDef(AcDbObjectId idRef, CString strTag, AcDbAttributeDefinition*& pAttDef);
  static AcDbObjectId addBlockWithAttributes(blkAttDef att, AcDbBlockReference* pRef, AcDbAttributeDefinition* pAttDef);
  static AcDbObjectId addBlockWithAttributes(blkAttDef att, AcDbBlockReference* pRef, AcDbObjectId idAttDef);
  static void addBlockWithAttributes(AcDbBlockReference* pRef, AcDbAttributeDefinition* pAttDef,
                                     AcArray<blkAttDef*>& aryAtts);
  // The list form above for each non-constant definition of the tag in the reference's block; the status of
  // opening the reference (for write) and its block (for read), so a block that cannot be opened is a failure.
  static Acad::ErrorStatus batAddAttributesForBlock(AcDbObjectId idRef, AcArray<blkAttDef*>& aryAtts, CString strTag);
  static int judgeHasAttByTagValue(AcDbBlockReference* pRef, CString strTag);
  static AcArray<AcDbObjectId> GetAllAttrib(AcDbObjectId idRef);
  static int GetAllTag(AcDbObjectId idRef, CStringArray& aryTags);
  static int GetAttText(AcDbObjectId idRef, CMapStringToString& mapText);
  // Attributes whose tag the map holds take its text; the others keep theirs.
  static int SetAttText(AcDbObjectId idRef, CMapStringToString& mapText);
  static int DelAllBlkRefAttrib(AcDbObjectId idRef);
  // Every block reference of the current drawing loses its attributes; 0 when the drawing has none.
  static int DelAllBlkRefAttribFromCurModelSpace();
  static int DelAllBlkRecAttrib(AcDbObjectId idRecord);
  static int DelAllBlkRecAttribFromDwg(AcDbDatabase* pDb);
  static int modifyBlkAttDefTextWidFactor(AcDbObjectId idRef);
};
