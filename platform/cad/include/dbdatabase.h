// AcDbDatabase: one drawing in memory, its object table (handles to ids), symbol tables, dictionaries and header
// values.
#pragma once

#include <string>
#include "dbidmap.h"
#include "dbmain.h"

class AcDbStub;
class PfObjectTable;

// Sharing modes of the C runtime, as readDwgFile takes them.
#ifndef _SH_DENYWR
#define _SH_DENYWR 0x20
#define _SH_DENYNO 0x40
#endif

class PF_API AcDbDatabase : public AcRxObject {
 public:
  static AcRxClass* desc();
  AcRxClass* isA() const override;

  // With buildDefaultDrawing, the drawing of a new file: the symbol tables with "*Model_Space",
  // "*Paper_Space", layer "0", linetypes "ByBlock", "ByLayer", "Continuous", text style "Standard",
  // application "ACAD", the named objects dictionary with "ACAD_GROUP".
  explicit AcDbDatabase(bool buildDefaultDrawing = true, bool noDocument = false);
  ~AcDbDatabase() override;
  AcDbDatabase(const AcDbDatabase&) = delete;
  AcDbDatabase& operator=(const AcDbDatabase&) = delete;

  // Enters a new object (not yet in a database) into the object table with the next handle; it stays open
  // for write, as the host leaves it, until the caller closes it.
  Acad::ErrorStatus addAcDbObject(AcDbObject* pObj);
  Acad::ErrorStatus addAcDbObject(AcDbObjectId& objId, AcDbObject* pObj);
  // The id of the object with that handle; eUnknownHandle-like failures answer eInvalidInput or eKeyNotFound.
  Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& retId, bool createIfNotFound, const AcDbHandle& objHandle,
                                    Adesk::UInt32 xRefId = 0);
  AcDbHandle handseed() const;

  Acad::ErrorStatus getBlockTable(AcDbBlockTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLayerTable(AcDbLayerTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getRegAppTable(AcDbRegAppTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getViewTable(AcDbViewTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getUCSTable(AcDbUCSTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getDimStyleTable(AcDbDimStyleTable*& pTable, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& p, AcDb::OpenMode m = AcDb::kForRead) {
    return getBlockTable(p, m);
  }
  Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& p, AcDb::OpenMode m = AcDb::kForRead) {
    return getLayerTable(p, m);
  }
  Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& p, AcDb::OpenMode m = AcDb::kForRead) {
    return getLinetypeTable(p, m);
  }
  Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& p, AcDb::OpenMode m = AcDb::kForRead) {
    return getTextStyleTable(p, m);
  }
  Acad::ErrorStatus getSymbolTable(AcDbRegAppTable*& p, AcDb::OpenMode m = AcDb::kForRead) {
    return getRegAppTable(p, m);
  }
  Acad::ErrorStatus getSymbolTable(AcDbViewTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getViewTable(p, m); }
  Acad::ErrorStatus getSymbolTable(AcDbUCSTable*& p, AcDb::OpenMode m = AcDb::kForRead) { return getUCSTable(p, m); }
  Acad::ErrorStatus getSymbolTable(AcDbDimStyleTable*& p, AcDb::OpenMode m = AcDb::kForRead) {
    return getDimStyleTable(p, m);
  }
  Acad::ErrorStatus getNamedObjectsDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);
  Acad::ErrorStatus getGroupDictionary(AcDbDictionary*& pDict, AcDb::OpenMode mode = AcDb::kForRead);

  AcDbObjectId blockTableId() const { return mBlockTableId; }
  AcDbObjectId layerTableId() const { return mLayerTableId; }
  AcDbObjectId linetypeTableId() const { return mLinetypeTableId; }
  AcDbObjectId textStyleTableId() const { return mTextStyleTableId; }
  AcDbObjectId regAppTableId() const { return mRegAppTableId; }
  AcDbObjectId viewTableId() const { return mViewTableId; }
  AcDbObjectId UCSTableId() const { return mUcsTableId; }
  AcDbObjectId dimStyleTableId() const { return mDimStyleTableId; }
  AcDbObjectId namedObjectsDictionaryId() const { return mNamedObjectsDictId; }
  AcDbObjectId groupDictionaryId() const { return mGroupDictId; }
  AcDbObjectId currentSpaceId() const { return mModelSpaceId; }

  AcDbObjectId byLayerLinetype() const { return mByLayerLinetypeId; }
  AcDbObjectId byBlockLinetype() const { return mByBlockLinetypeId; }
  AcDbObjectId continuousLinetype() const { return mContinuousLinetypeId; }

  // Header values.
  AcDbObjectId clayer() const { return mClayer; }
  Acad::ErrorStatus setClayer(AcDbObjectId objId);
  AcDbObjectId celtype() const { return mCeltype; }
  Acad::ErrorStatus setCeltype(AcDbObjectId objId);
  AcCmColor cecolor() const { return mCecolor; }
  Acad::ErrorStatus setCecolor(const AcCmColor& color);
  AcDb::LineWeight celweight() const { return mCelweight; }
  Acad::ErrorStatus setCelweight(AcDb::LineWeight weight);
  double celtscale() const { return mCeltscale; }
  Acad::ErrorStatus setCeltscale(double scale);
  double ltscale() const { return mLtscale; }
  Acad::ErrorStatus setLtscale(double scale);
  AcDbObjectId textstyle() const { return mTextstyle; }
  Acad::ErrorStatus setTextstyle(AcDbObjectId objId);
  AcDbObjectId dimstyle() const { return mDimstyle; }
  Acad::ErrorStatus setDimstyle(AcDbObjectId objId);
  double textsize() const { return mTextsize; }
  Acad::ErrorStatus setTextsize(double size);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);
  double elevation() const { return mElevation; }
  Acad::ErrorStatus setElevation(double elevation);
  double plinewid() const { return mPlinewid; }
  Acad::ErrorStatus setPlinewid(double width);
  Adesk::Int16 unitmode() const { return mUnitmode; }
  Acad::ErrorStatus setUnitmode(Adesk::Int16 mode);
  Adesk::Int16 lunits() const { return mLunits; }
  Acad::ErrorStatus setLunits(Adesk::Int16 units);
  Adesk::Int16 luprec() const { return mLuprec; }
  Acad::ErrorStatus setLuprec(Adesk::Int16 prec);
  Adesk::Int16 aunits() const { return mAunits; }
  Acad::ErrorStatus setAunits(Adesk::Int16 units);
  Adesk::Int16 auprec() const { return mAuprec; }
  Acad::ErrorStatus setAuprec(Adesk::Int16 prec);
  Adesk::Int16 pdmode() const { return mPdmode; }
  Acad::ErrorStatus setPdmode(Adesk::Int16 mode);
  double pdsize() const { return mPdsize; }
  Acad::ErrorStatus setPdsize(double size);
  AcDb::UnitsValue insunits() const { return mInsunits; }
  Acad::ErrorStatus setInsunits(AcDb::UnitsValue units);
  // The drawing limits in model space; the lower left must stay below and left of the upper right.
  AcGePoint2d limmin() const { return mLimmin; }
  Acad::ErrorStatus setLimmin(const AcGePoint2d& min);
  AcGePoint2d limmax() const { return mLimmax; }
  Acad::ErrorStatus setLimmax(const AcGePoint2d& max);

  // The current UCS of the drawing (world by default).
  AcGePoint3d ucsorg() const { return mUcsOrg; }
  AcGeVector3d ucsxdir() const { return mUcsXDir; }
  AcGeVector3d ucsydir() const { return mUcsYDir; }
  Acad::ErrorStatus setUcs(const AcGePoint3d& origin, const AcGeVector3d& xDir, const AcGeVector3d& yDir);
  // The paper-space UCS (world by default); setPucs refuses axes that are zero or not perpendicular.
  AcGePoint3d pucsorg() const { return mPucsOrg; }
  AcGeVector3d pucsxdir() const { return mPucsXDir; }
  AcGeVector3d pucsydir() const { return mPucsYDir; }
  Acad::ErrorStatus setPucs(const AcGePoint3d& ucsOrigin, const AcGeVector3d& ucsXDir, const AcGeVector3d& ucsYDir);

  // Loads one linetype (or "*" for all) from a linetype file, found as given or on the support path.
  // eDuplicateRecordName when it is already there, eFileNotFound, eKeyNotFound when the file lacks it.
  Acad::ErrorStatus loadLineTypeFile(const char* ltName, const char* fileName);

  // The drawing's file name (Windows form), "" for a new drawing.
  Acad::ErrorStatus getFilename(const char*& pOutput) const;

  // Drawing files, always DXF text (AC1018, GBK), whatever the extension: template .dwg files hold DXF.
  // Reading goes into a fresh database that replaces this one's contents only when the whole file loaded;
  // eFileNotFound, eDxfReadAborted (malformed), eDxfPartiallyRead (truncated) leave the drawing as it was.
  // shmode is a sharing mode of the C runtime (_SH_DENYWR, _SH_DENYNO); the file is read whole and closed.
  Acad::ErrorStatus readDwgFile(const char* fileName, int shmode = 0, bool allowCPConversion = false,
                                const char* password = nullptr);
  Acad::ErrorStatus dxfIn(const char* dxfFilename, const char* logFilename = nullptr);
  Acad::ErrorStatus saveAs(const char* fileName);
  Acad::ErrorStatus dxfOut(const char* fileName, int precision = 16);

  // Takes out of ids those that something in the drawing still references: layers of entities (in any block, their
  // attributes too), "0" and the current layer; blocks that a block reference inserts and the layouts; linetypes of
  // entities and layers, the current one, "ByLayer", "ByBlock" and "Continuous"; text styles of texts, attributes
  // and multiline texts, the current one and "Standard"; applications named in entities' extended data. What is
  // left may be erased. Ids of other objects are left as they are.
  Acad::ErrorStatus purge(AcDbObjectIdArray& ids);

  // Side databases. Clones of objects of this database, appended to owner (a block record for entities, a
  // dictionary for objects); owned objects (attributes, vertices, dictionary entries, extension dictionaries)
  // come along as secondary pairs of the mapping.
  Acad::ErrorStatus deepCloneObjects(AcDbObjectIdArray& objectIds, AcDbObjectId& owner, AcDbIdMapping& idMap,
                                     bool deferXlation = false);
  // The same into another database: layers, linetypes and block definitions the clones use come along
  // (by name: an existing record of the name is kept with kDrcIgnore, overwritten with kDrcReplace).
  Acad::ErrorStatus wblockCloneObjects(AcDbObjectIdArray& objectIds, AcDbObjectId& owner, AcDbIdMapping& idMap,
                                       AcDb::DuplicateRecordCloning drc, bool deferXlation = false);
  // A new database: the whole drawing, or the block's entities as its model space.
  Acad::ErrorStatus wblock(AcDbDatabase*& pOutputDb);
  Acad::ErrorStatus wblock(AcDbDatabase*& pOutputDb, AcDbObjectId blockId);
  // The model space of pDb as a new block of this database named pBlockName, or its entities into this
  // model space transformed by xform.
  Acad::ErrorStatus insert(AcDbObjectId& blockId, const char* pBlockName, AcDbDatabase* pDb,
                           bool preserveSourceDatabase = true);
  Acad::ErrorStatus insert(const AcGeMatrix3d& xform, AcDbDatabase* pDb, bool preserveSourceDatabase = true);

 private:
  friend class PfDxfLoader;
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  AcDbObjectId pfModelSpaceId() const { return mModelSpaceId; }
  AcDbObjectId pfPaperSpaceId() const { return mPaperSpaceId; }
  AcGeMatrix3d pfUcsToWorld() const;
  void pfSetFilename(const char* fileName);
  // Replaces the drawing by the one of the DXF text, as dxfIn does with a file; why a text is refused goes to
  // the platform log under the source's name.
  Acad::ErrorStatus pfLoadDxfText(std::string text, const char* source = nullptr);
  // For the object table's users.
  PfObjectTable& pfObjectTable() const { return *mTable; }
  // Next "*A<n>" number for anonymous groups.
  int pfNextAnonymousGroupNumber() { return ++mAnonymousGroupCount; }

  void buildDefaultDrawing();
  AcDbObjectId addTable(AcDbObject* table);
  AcDbObjectId addRecord(const AcDbObjectId& tableId, AcDbObject* record);

  PfObjectTable* mTable;
  char* mFilename = nullptr;
  int mAnonymousGroupCount = 0;

  AcDbObjectId mBlockTableId, mLayerTableId, mLinetypeTableId, mTextStyleTableId, mRegAppTableId, mViewTableId,
      mUcsTableId, mNamedObjectsDictId, mGroupDictId, mModelSpaceId, mPaperSpaceId, mByLayerLinetypeId,
      mByBlockLinetypeId, mContinuousLinetypeId, mDimStyleTableId;

  AcDbObjectId mClayer, mCeltype, mTextstyle, mDimstyle;
  AcCmColor mCecolor;
  AcDb::LineWeight mCelweight = AcDb::kLnWtByLayer;
  double mCeltscale = 1.0, mLtscale = 1.0, mTextsize = 2.5, mThickness = 0.0, mElevation = 0.0, mPlinewid = 0.0,
         mPdsize = 0.0;
  Adesk::Int16 mUnitmode = 0, mLunits = 2, mLuprec = 4, mAunits = 0, mAuprec = 0, mPdmode = 0;
  AcDb::UnitsValue mInsunits = AcDb::kUnitsMillimeters;
  AcGePoint2d mLimmin = AcGePoint2d(0, 0), mLimmax = AcGePoint2d(420, 297);  // an A3 sheet, as the metric template
  AcGePoint3d mUcsOrg;
  AcGeVector3d mUcsXDir = AcGeVector3d(1, 0, 0);
  AcGeVector3d mUcsYDir = AcGeVector3d(0, 1, 0);
  AcGePoint3d mPucsOrg;
  AcGeVector3d mPucsXDir = AcGeVector3d(1, 0, 0);
  AcGeVector3d mPucsYDir = AcGeVector3d(0, 1, 0);
};
