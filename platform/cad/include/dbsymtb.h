// The symbol tables (BLOCK, LAYER, LTYPE, STYLE, APPID, VIEW, UCS, DIMSTYLE), their records and iterators.
// Names are unique within a table, compared without regard to case.
#pragma once

#include <memory>
#include <string>
#include "acarray.h"
#include "dbmain.h"

class AcDbSymbolTableIterator;
class AcDbBlockTableRecordIterator;

// Where an iterator over a list of ids stands (the records of a table, the entities of a block); erased ids are
// skipped on request. Both iterators walk with it.
class PfIdCursor {
 public:
  explicit PfIdCursor(const std::vector<AcDbObjectId>& ids) : mIds(ids) {}
  void start(bool atBeginning, bool skipDeleted);
  bool done() const { return mIndex < 0 || mIndex >= int(mIds.size()); }
  // The id it stands on; only when not done.
  AcDbObjectId id() const { return mIds[size_t(mIndex)]; }
  void step(bool forward, bool skipDeleted);
  // False (the position unchanged) when the id is not in the list.
  bool seek(AcDbObjectId id);

 private:
  void skipErased(bool forward);

  std::vector<AcDbObjectId> mIds;
  int mIndex = 0;
  bool mSkipDeleted = true;
};

class PF_API AcDbSymbolTableRecord : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTableRecord);
  ~AcDbSymbolTableRecord() override;

  // A copy allocated with the host's allocator (acutDelString).
  Acad::ErrorStatus getName(char*& pName) const;
  // The record's own text, valid while the record is open.
  Acad::ErrorStatus getName(const char*& pName) const;
  // eInvalidSymbolTableName for an empty name, one over 255 bytes or with <>/\":;?*|,=`;
  // eDuplicateRecordName when another record of the table has it.
  Acad::ErrorStatus setName(const char* pName);
  bool isDependent() const { return false; }
  bool isResolved() const { return true; }

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  AcDbSymbolTableRecord() = default;

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  const std::string& pfName() const { return mName; }

  std::string mName;
};

class PF_API AcDbSymbolTable : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSymbolTable);
  ~AcDbSymbolTable() override;

  Acad::ErrorStatus getAt(const char* entryName, AcDbSymbolTableRecord*& pRec, AcDb::OpenMode openMode,
                          bool openErasedRec = false) const;
  // eKeyNotFound when there is no (not erased, unless getErasedRecord) record of that name.
  Acad::ErrorStatus getAt(const char* entryName, AcDbObjectId& recordId, bool getErasedRecord = false) const;
  bool has(const char* name) const;
  bool has(AcDbObjectId id) const;
  // Makes the table (open for write) the owner of a new record; the record is entered into the table's
  // database and stays open for write. eDuplicateRecordName, eInvalidSymbolTableName (no name) refuse it.
  Acad::ErrorStatus add(AcDbSymbolTableRecord* pRecord);
  Acad::ErrorStatus add(AcDbObjectId& recordId, AcDbSymbolTableRecord* pRecord);
  Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& pIterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  AcDbSymbolTable() = default;

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  // The record ids in table order (erased ones included).
  const std::vector<AcDbObjectId>& pfRecords() const { return mRecords; }
  // The record of that name other than except, or null id.
  AcDbObjectId pfFind(const char* name, const AcDbObjectId& except = AcDbObjectId::kNull,
                      bool includeErased = false) const;
  // The class a record must be of to be added here.
  virtual AcRxClass* pfRecordClass() const = 0;

  std::vector<AcDbObjectId> mRecords;
};

class PF_API AcDbSymbolTableIterator {
 public:
  virtual ~AcDbSymbolTableIterator();
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
  Acad::ErrorStatus getRecord(AcDbSymbolTableRecord*& pRecord, AcDb::OpenMode openMode = AcDb::kForRead,
                              bool openErasedRec = false) const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus seek(AcDbObjectId id);

 protected:
  friend class AcDbSymbolTable;
  explicit AcDbSymbolTableIterator(const AcDbSymbolTable* table);

  PfIdCursor mCursor;
};

// One symbol table class, its iterator and its record class share this shape.
#define PF_DECLARE_SYMBOL_TABLE(TABLE, RECORD, ITERATOR)                                                         \
  class RECORD;                                                                                                  \
  class ITERATOR;                                                                                                \
  class PF_API TABLE : public AcDbSymbolTable {                                                                  \
   public:                                                                                                       \
    ACRX_DECLARE_MEMBERS(TABLE);                                                                                 \
    typedef RECORD RecordType;                                                                                   \
    TABLE() = default;                                                                                           \
    using AcDbSymbolTable::getAt;                                                                                \
    using AcDbSymbolTable::add;                                                                                  \
    using AcDbSymbolTable::newIterator;                                                                          \
    Acad::ErrorStatus getAt(const char* entryName, RECORD*& pRec, AcDb::OpenMode openMode,                       \
                            bool openErasedRec = false) const;                                                   \
    Acad::ErrorStatus add(RECORD* pRecord);                                                                      \
    Acad::ErrorStatus add(AcDbObjectId& recordId, RECORD* pRecord);                                              \
    Acad::ErrorStatus newIterator(ITERATOR*& pIterator, bool atBeginning = true, bool skipDeleted = true) const; \
                                                                                                                 \
   private:                                                                                                      \
    AcRxClass* pfRecordClass() const override;                                                                   \
  };                                                                                                             \
  class PF_API ITERATOR : public AcDbSymbolTableIterator {                                                       \
   public:                                                                                                       \
    using AcDbSymbolTableIterator::getRecord;                                                                    \
    Acad::ErrorStatus getRecord(RECORD*& pRecord, AcDb::OpenMode openMode = AcDb::kForRead,                      \
                                bool openErasedRec = false) const;                                               \
                                                                                                                 \
   protected:                                                                                                    \
    friend class TABLE;                                                                                          \
    explicit ITERATOR(const TABLE* table) : AcDbSymbolTableIterator(table) {}                                    \
  }

PF_DECLARE_SYMBOL_TABLE(AcDbBlockTable, AcDbBlockTableRecord, AcDbBlockTableIterator);
PF_DECLARE_SYMBOL_TABLE(AcDbLayerTable, AcDbLayerTableRecord, AcDbLayerTableIterator);
PF_DECLARE_SYMBOL_TABLE(AcDbLinetypeTable, AcDbLinetypeTableRecord, AcDbLinetypeTableIterator);
PF_DECLARE_SYMBOL_TABLE(AcDbTextStyleTable, AcDbTextStyleTableRecord, AcDbTextStyleTableIterator);
PF_DECLARE_SYMBOL_TABLE(AcDbRegAppTable, AcDbRegAppTableRecord, AcDbRegAppTableIterator);
PF_DECLARE_SYMBOL_TABLE(AcDbViewTable, AcDbViewTableRecord, AcDbViewTableIterator);
PF_DECLARE_SYMBOL_TABLE(AcDbUCSTable, AcDbUCSTableRecord, AcDbUCSTableIterator);
PF_DECLARE_SYMBOL_TABLE(AcDbDimStyleTable, AcDbDimStyleTableRecord, AcDbDimStyleTableIterator);
#undef PF_DECLARE_SYMBOL_TABLE

class PF_API AcDbBlockTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockTableRecord);
  typedef AcDbBlockTable TableType;
  AcDbBlockTableRecord() = default;
  ~AcDbBlockTableRecord() override;

  // The record (open for write, in a database) becomes the owner of the entity, which is entered into the
  // database with the database's defaults where it has none, and stays open for write.
  Acad::ErrorStatus appendAcDbEntity(AcDbEntity* pEntity);
  Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& pOutputId, AcDbEntity* pEntity);
  Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& pIterator, bool atBeginning = true,
                                bool skipDeleted = true) const;

  AcGePoint3d origin() const { return mOrigin; }
  Acad::ErrorStatus setOrigin(const AcGePoint3d& pt);
  Acad::ErrorStatus comments(char*& pComments) const;
  Acad::ErrorStatus setComments(const char* pComments);
  Acad::ErrorStatus pathName(char*& pPath) const;
  Acad::ErrorStatus setPathName(const char* pathStr);
  bool hasAttributeDefinitions() const;
  // A name starting with '*' other than the layouts' ("*Model_Space", "*Paper_Space...").
  bool isAnonymous() const;
  bool isLayout() const;
  bool isFromExternalReference() const { return !mPathName.empty(); }
  // The block's preview icon as the host keeps it (a bitmap information header, a 256-colour palette and the
  // pixels; DXF group 310); a block without one has none.
  typedef AcArray<Adesk::UInt8> PreviewIcon;
  bool hasPreviewIcon() const { return !mPreviewIcon.empty(); }
  Acad::ErrorStatus getPreviewIcon(PreviewIcon& previewIcon) const;
  Acad::ErrorStatus setPreviewIcon(const PreviewIcon& previewIcon);
  // The block references whose block is this record (erased ones left out).
  Acad::ErrorStatus getBlockReferenceIds(AcDbObjectIdArray& ids, bool directOnly = true,
                                         bool forceValidity = false) const;
  Acad::ErrorStatus getErasedBlockReferenceIds(AcDbObjectIdArray& ids);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  // Draws each entity of the block through its own worldDraw.
  Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  const std::vector<AcDbObjectId>& pfEntities() const { return mEntities; }
  void pfRemoveEntity(const AcDbObjectId& id);
  // What the drawing view paints for the block's entities, kept here between paintings (a copy of the record
  // starts without it). It is emptied whenever the record or an entity of the block (or a part of one: a vertex,
  // an attribute of a nested reference) is opened for write, added or closed after writing.
  std::shared_ptr<void>& pfPaintCache() const { return mPaintCache.data; }
  // The object was opened for write, added or closed after writing: empties the paint cache of the block it
  // belongs to.
  static void pfContentChanged(const AcDbObject* object);

  struct PaintCacheSlot {
    PaintCacheSlot() = default;
    PaintCacheSlot(const PaintCacheSlot&) {}
    PaintCacheSlot& operator=(const PaintCacheSlot&) {
      data.reset();
      return *this;
    }
    std::shared_ptr<void> data;
  };

  std::vector<AcDbObjectId> mEntities;
  mutable PaintCacheSlot mPaintCache;
  AcGePoint3d mOrigin;
  std::string mComments;
  std::string mPathName;
  std::vector<Adesk::UInt8> mPreviewIcon;
};

class PF_API AcDbBlockTableRecordIterator {
 public:
  ~AcDbBlockTableRecordIterator();
  void start(bool atBeginning = true, bool skipDeleted = true);
  bool done() const;
  Acad::ErrorStatus getEntityId(AcDbObjectId& entityId) const;
  Acad::ErrorStatus getEntity(AcDbEntity*& pEntity, AcDb::OpenMode openMode = AcDb::kForRead,
                              bool openErasedEntity = false) const;
  void step(bool forward = true, bool skipDeleted = true);
  Acad::ErrorStatus seek(AcDbObjectId id);
  Acad::ErrorStatus seek(const AcDbEntity* pEntity);

 private:
  friend class AcDbBlockTableRecord;
  explicit AcDbBlockTableRecordIterator(const AcDbBlockTableRecord* record);

  PfIdCursor mCursor;
};

class PF_API AcDbLayerTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLayerTableRecord);
  typedef AcDbLayerTable TableType;
  AcDbLayerTableRecord();
  ~AcDbLayerTableRecord() override;

  bool isFrozen() const { return mFrozen; }
  Acad::ErrorStatus setIsFrozen(bool frozen);
  bool isOff() const { return mOff; }
  void setIsOff(bool off);
  bool isLocked() const { return mLocked; }
  void setIsLocked(bool locked);
  bool isPlottable() const { return mPlottable; }
  Acad::ErrorStatus setIsPlottable(bool plot);
  bool VPDFLT() const { return false; }
  bool isHidden() const { return false; }
  AcCmColor color() const { return mColor; }
  void setColor(const AcCmColor& color);
  AcDbObjectId linetypeObjectId() const { return mLinetypeId; }
  void setLinetypeObjectId(AcDbObjectId id);
  AcDb::LineWeight lineWeight() const { return mLineWeight; }
  Acad::ErrorStatus setLineWeight(AcDb::LineWeight weight);
  // "0" and "DEFPOINTS"-like layers cannot be renamed; the current layer cannot be frozen (checked by the caller).

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  bool mFrozen = false;
  bool mOff = false;
  bool mLocked = false;
  bool mPlottable = true;
  AcCmColor mColor;
  AcDbObjectId mLinetypeId;
  AcDb::LineWeight mLineWeight = AcDb::kLnWtByLwDefault;
};

class PF_API AcDbLinetypeTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLinetypeTableRecord);
  typedef AcDbLinetypeTable TableType;
  AcDbLinetypeTableRecord() = default;
  ~AcDbLinetypeTableRecord() override;

  Acad::ErrorStatus comments(char*& pString) const;
  Acad::ErrorStatus comments(const char*& pString) const;
  Acad::ErrorStatus setComments(const char* pString);
  double patternLength() const { return mPatternLength; }
  void setPatternLength(double patternLength) {
    assertWriteEnabled();
    mPatternLength = patternLength;
  }
  int numDashes() const { return int(mDashes.size()); }
  void setNumDashes(int count);
  // Positive a dash, negative a gap, 0 a dot.
  double dashLengthAt(int index) const;
  Acad::ErrorStatus setDashLengthAt(int index, double value);
  bool isScaledToFit() const { return false; }

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  std::string mComments;
  double mPatternLength = 0.0;
  std::vector<double> mDashes;
};

class PF_API AcDbTextStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbTextStyleTableRecord);
  typedef AcDbTextStyleTable TableType;
  AcDbTextStyleTableRecord() = default;
  ~AcDbTextStyleTableRecord() override;

  Acad::ErrorStatus fileName(char*& fontFileName) const;
  Acad::ErrorStatus fileName(const char*& fontFileName) const;
  Acad::ErrorStatus setFileName(const char* fontFileName);
  Acad::ErrorStatus bigFontFileName(char*& fontFileName) const;
  Acad::ErrorStatus bigFontFileName(const char*& fontFileName) const;
  Acad::ErrorStatus setBigFontFileName(const char* fontFileName);
  double textSize() const { return mTextSize; }
  Acad::ErrorStatus setTextSize(double size);
  double xScale() const { return mXScale; }
  Acad::ErrorStatus setXScale(double xScale);
  double obliquingAngle() const { return mObliquingAngle; }
  Acad::ErrorStatus setObliquingAngle(double obliquingAngle);
  double priorSize() const { return mPriorSize; }
  Acad::ErrorStatus setPriorSize(double priorSize);
  bool isShapeFile() const { return mShapeFile; }
  void setIsShapeFile(bool shape);
  bool isVertical() const { return mVertical; }
  void setIsVertical(bool vertical);
  Adesk::UInt8 flagBits() const { return mFlagBits; }
  void setFlagBits(Adesk::UInt8 flagBits);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  std::string mFileName;
  std::string mBigFontFileName;
  double mTextSize = 0.0;
  double mXScale = 1.0;
  double mObliquingAngle = 0.0;
  double mPriorSize = 2.5;
  bool mShapeFile = false;
  bool mVertical = false;
  Adesk::UInt8 mFlagBits = 0;
};

// A dimension style: the variables a dimension is drawn with (the others keep the host's defaults). The values
// are those of the metric drawing's "Standard" style until set.
class PF_API AcDbDimStyleTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDimStyleTableRecord);
  typedef AcDbDimStyleTable TableType;
  AcDbDimStyleTableRecord() = default;
  ~AcDbDimStyleTableRecord() override;

  double dimscale() const { return mScale; }
  double dimasz() const { return mArrowSize; }
  double dimexo() const { return mExtensionOffset; }
  double dimexe() const { return mExtensionBeyond; }
  double dimtxt() const { return mTextHeight; }
  double dimtsz() const { return mTickSize; }
  double dimgap() const { return mGap; }
  int dimdec() const { return mDecimals; }
  // eInvalidInput for a negative size or scale, or more than 8 decimals.
  Acad::ErrorStatus setDimscale(double value);
  Acad::ErrorStatus setDimasz(double value);
  Acad::ErrorStatus setDimexo(double value);
  Acad::ErrorStatus setDimexe(double value);
  Acad::ErrorStatus setDimtxt(double value);
  Acad::ErrorStatus setDimtsz(double value);
  Acad::ErrorStatus setDimgap(double value);
  Acad::ErrorStatus setDimdec(int value);

  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

 private:
  double mScale = 1.0, mArrowSize = 2.5, mExtensionOffset = 0.625, mExtensionBeyond = 1.25, mTextHeight = 2.5,
         mTickSize = 0.0, mGap = 0.625;
  int mDecimals = 4;
};

class PF_API AcDbRegAppTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRegAppTableRecord);
  typedef AcDbRegAppTable TableType;
  AcDbRegAppTableRecord() = default;
  ~AcDbRegAppTableRecord() override;
};

class PF_API AcDbViewTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbViewTableRecord);
  typedef AcDbViewTable TableType;
  AcDbViewTableRecord() = default;
  ~AcDbViewTableRecord() override;

  AcGePoint2d centerPoint() const { return mCenter; }
  void setCenterPoint(const AcGePoint2d& pt) {
    assertWriteEnabled();
    mCenter = pt;
  }
  double height() const { return mHeight; }
  void setHeight(double height) {
    assertWriteEnabled();
    mHeight = height;
  }
  double width() const { return mWidth; }
  void setWidth(double width) {
    assertWriteEnabled();
    mWidth = width;
  }
  AcGePoint3d target() const { return mTarget; }
  void setTarget(const AcGePoint3d& target) {
    assertWriteEnabled();
    mTarget = target;
  }
  AcGeVector3d viewDirection() const { return mViewDirection; }
  void setViewDirection(const AcGeVector3d& dir) {
    assertWriteEnabled();
    mViewDirection = dir;
  }
  double viewTwist() const { return mViewTwist; }
  void setViewTwist(double angle) {
    assertWriteEnabled();
    mViewTwist = angle;
  }
  double lensLength() const { return mLensLength; }
  void setLensLength(double length) {
    assertWriteEnabled();
    mLensLength = length;
  }
  double frontClipDistance() const { return mFrontClip; }
  void setFrontClipDistance(double distance) {
    assertWriteEnabled();
    mFrontClip = distance;
  }
  double backClipDistance() const { return mBackClip; }
  void setBackClipDistance(double distance) {
    assertWriteEnabled();
    mBackClip = distance;
  }
  bool perspectiveEnabled() const { return mPerspective; }
  void setPerspectiveEnabled(bool enabled) {
    assertWriteEnabled();
    mPerspective = enabled;
  }
  bool frontClipEnabled() const { return mFrontClipOn; }
  void setFrontClipEnabled(bool enabled) {
    assertWriteEnabled();
    mFrontClipOn = enabled;
  }
  bool backClipEnabled() const { return mBackClipOn; }
  void setBackClipEnabled(bool enabled) {
    assertWriteEnabled();
    mBackClipOn = enabled;
  }
  bool frontClipAtEye() const { return mFrontClipAtEye; }
  void setFrontClipAtEye(bool atEye) {
    assertWriteEnabled();
    mFrontClipAtEye = atEye;
  }
  bool isPaperspaceView() const { return mPaperspace; }
  void setIsPaperspaceView(bool paperspace) {
    assertWriteEnabled();
    mPaperspace = paperspace;
  }

 private:
  double mLensLength = 50.0, mFrontClip = 0.0, mBackClip = 0.0;
  bool mPerspective = false, mFrontClipOn = false, mBackClipOn = false, mFrontClipAtEye = true, mPaperspace = false;
  AcGePoint2d mCenter;
  double mHeight = 1.0;
  double mWidth = 1.0;
  AcGePoint3d mTarget;
  AcGeVector3d mViewDirection = AcGeVector3d(0, 0, 1);
  double mViewTwist = 0.0;
};

class PF_API AcDbUCSTableRecord : public AcDbSymbolTableRecord {
 public:
  ACRX_DECLARE_MEMBERS(AcDbUCSTableRecord);
  typedef AcDbUCSTable TableType;
  AcDbUCSTableRecord() = default;
  ~AcDbUCSTableRecord() override;

  AcGePoint3d origin() const { return mOrigin; }
  void setOrigin(const AcGePoint3d& newOrigin) {
    assertWriteEnabled();
    mOrigin = newOrigin;
  }
  AcGeVector3d xAxis() const { return mXAxis; }
  void setXAxis(const AcGeVector3d& xAxis) {
    assertWriteEnabled();
    mXAxis = xAxis;
  }
  AcGeVector3d yAxis() const { return mYAxis; }
  void setYAxis(const AcGeVector3d& yAxis) {
    assertWriteEnabled();
    mYAxis = yAxis;
  }

 private:
  AcGePoint3d mOrigin;
  AcGeVector3d mXAxis = AcGeVector3d(1, 0, 0);
  AcGeVector3d mYAxis = AcGeVector3d(0, 1, 0);
};

// The names of the model space and paper space blocks.
#define ACDB_MODEL_SPACE "*Model_Space"
#define ACDB_PAPER_SPACE "*Paper_Space"
