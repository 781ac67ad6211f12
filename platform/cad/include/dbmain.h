// The drawing database's core classes: AcDbObject (open and close, erase, extended data, reactors, filing),
// AcDbEntity (common properties, transforms, extents), AcDbObjectReactor, AcDbExtents and AcDbDatabase.
#pragma once

#include <memory>
#include <vector>
#include "acdb.h"
#include "adsdef.h"
#include "dbcolor.h"
#include "dbfiler.h"
#include "dbid.h"
#include "drawable.h"
#include "gemat3d.h"
#include "gept3dar.h"
#include "pfreactorlist.h"
#include "rxclass.h"

class AcDbBlockTable;
class AcDbBlockTableRecord;
class AcDbDatabase;
class AcDbDictionary;
class AcDbLayerTable;
class AcDbLinetypeTable;
class AcDbObject;
class AcDbRegAppTable;
class AcDbSymbolTable;
class AcDbTextStyleTable;
class AcDbUCSTable;
class AcDbDimStyleTable;
class AcDbViewTable;

// A transient observer of objects; the object keeps a pointer to it, it is not filed.
class PF_API AcDbObjectReactor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbObjectReactor);
  ~AcDbObjectReactor() override;

  virtual void cancelled(const AcDbObject* dbObj);
  virtual void copied(const AcDbObject* dbObj, const AcDbObject* newObj);
  virtual void erased(const AcDbObject* dbObj, bool erasing = true);
  virtual void goodbye(const AcDbObject* dbObj);
  virtual void openedForModify(const AcDbObject* dbObj);
  virtual void modified(const AcDbObject* dbObj);
  virtual void modifiedXData(const AcDbObject* dbObj);
  virtual void unappended(const AcDbObject* dbObj);
  virtual void reappended(const AcDbObject* dbObj);
  virtual void objectClosed(const AcDbObjectId objId);

 protected:
  AcDbObjectReactor() = default;
};

class PF_API AcDbObject : public AcGiDrawable {
 public:
  ACRX_DECLARE_MEMBERS(AcDbObject);
  ~AcDbObject() override;

  AcDbObjectId objectId() const;
  AcDbObjectId ownerId() const { return mOwnerId; }
  virtual Acad::ErrorStatus setOwnerId(AcDbObjectId ownerId);
  void getAcDbHandle(AcDbHandle& handle) const;
  AcDbDatabase* database() const;

  // Ends this opening: a write opening notifies the reactors (modified, then objectClosed).
  Acad::ErrorStatus close();
  // Ends a write opening without notifying modified.
  Acad::ErrorStatus cancel();
  // Raises a read opening to write; an entity on a locked layer refuses it (eOnLockedLayer), as an open for write.
  Acad::ErrorStatus upgradeOpen();
  Acad::ErrorStatus downgradeOpen();
  Acad::ErrorStatus upgradeFromNotify(bool& wasWritable);
  Acad::ErrorStatus downgradeToNotify(bool wasWritable);
  Acad::ErrorStatus erase(bool erasing = true);
  bool isErased() const;
  bool isReadEnabled() const { return mReaders > 0 || mWriter || mNotifier || !isDBRO(); }
  bool isWriteEnabled() const { return mWriter || !isDBRO(); }
  bool isNotifyEnabled() const { return mNotifier; }
  bool isNewObject() const { return mIsNew; }
  bool isModified() const { return mModified; }
  bool isModifiedXData() const { return mModifiedXData; }
  // Database resident: it has an object id.
  bool isDBRO() const { return mStub != nullptr; }
  bool isAProxy() const { return false; }
  // Marks the object as changed by this opening; false when it is not open for write.
  bool assertReadEnabled() const { return isReadEnabled(); }
  bool assertWriteEnabled(bool autoUndo = true, bool recordModified = true);
  bool assertNotifyEnabled() const { return mNotifier; }

  // Extended data: (1001 . app) and its items for every application, or for the named one (null: all).
  // The chain belongs to the caller (acutRelRb); null when there is none.
  virtual resbuf* xData(const char* regappName = nullptr) const;
  // Each (1001 . app) group of the chain replaces that application's data; a group of the name alone removes it.
  // Names must be registered (REGAPP table) in the object's database, else eRegappIdNotFound.
  virtual Acad::ErrorStatus setXData(const resbuf* xdata);
  Acad::ErrorStatus xDataTransformBy(const AcGeMatrix3d& xform);

  void addReactor(AcDbObjectReactor* newObj) const;
  void removeReactor(AcDbObjectReactor* newObj) const;
  virtual void addPersistentReactor(AcDbObjectId objId);
  virtual Acad::ErrorStatus removePersistentReactor(AcDbObjectId objId);
  bool hasPersistentReactor(AcDbObjectId objId) const;
  // The persistent reactors' ids (as AcDbStub pointers) followed by the transient reactors; owned by the object.
  AcDbVoidPtrArray* reactors() const;

  AcDbObjectId extensionDictionary() const { return mExtDict; }
  Acad::ErrorStatus createExtensionDictionary();
  Acad::ErrorStatus releaseExtensionDictionary();

  // Notifications that this object receives as a persistent reactor of another.
  virtual void cancelled(const AcDbObject* dbObj);
  virtual void copied(const AcDbObject* dbObj, const AcDbObject* newObj);
  virtual void erased(const AcDbObject* dbObj, bool erasing = true);
  virtual void goodbye(const AcDbObject* dbObj);
  virtual void openedForModify(const AcDbObject* dbObj);
  virtual void modified(const AcDbObject* dbObj);
  virtual void modifiedXData(const AcDbObject* dbObj);
  virtual void objectClosed(const AcDbObjectId objId);

  // An object that is not an entity shows nothing.
  Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;

  // Filing: each class files its own fields after its base class's.
  virtual Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer);
  virtual Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const;
  virtual Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer);
  virtual Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const;
  // The object's fields, then its extended data (-3 and the 1001 groups); the caller writes (0 . DXF name).
  // Object ids travel in name items (330, 340, 350, 360, ...) as rlname[0] = id.asOldId(); a file filer
  // translates them to and from handles.
  Acad::ErrorStatus dxfOut(AcDbDxfFiler* filer) const;
  // Reads the fields, then extended data (registered applications only) from a filer positioned after (0 . name).
  Acad::ErrorStatus dxfIn(AcDbDxfFiler* filer);

  // A copy outside any database made by filing this object into a new one of its class (no reactors).
  AcRxObject* clone() const override;

  // This object (in a database, open for write) gives its place to newObject (outside any database): id,
  // handle, owner, persistent reactors and, when asked, extended data and extension dictionary. newObject is
  // then open for write under that id; this object is outside the database, its caller's to delete.
  Acad::ErrorStatus handOverTo(AcDbObject* newObject, bool keepXData = true, bool keepExtDict = true);

 protected:
  AcDbObject();
  // A copy outside any database: owner, extended data and extension dictionary id; no reactors, not open.
  AcDbObject(const AcDbObject& other);
  AcDbObject& operator=(const AcDbObject&) = delete;

 private:
  // The database's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  AcDbDatabase* pfDatabaseForDefaults() const { return mDefaultsDb; }
  // Entry into and removal from the object table.
  void pfAttach(AcDbStub* stub);
  AcDbStub* pfStub() const { return mStub; }
  void pfSetDefaultsDatabase(AcDbDatabase* db) { mDefaultsDb = db; }
  void pfSetOwnerRaw(AcDbObjectId ownerId) {
    mOwnerId = ownerId;
    pfGeometryChanged();
  }
  // What the spatial index compares to know whether an entity may have moved since it measured it: a number
  // given out once per process, taken anew by every change except a write of extended data.
  Adesk::UInt64 pfGeometryStamp() const { return mGeometryStamp; }
  void pfGeometryChanged() { mGeometryStamp = pfNewStamp(); }
  static Adesk::UInt64 pfNewStamp();
  // assertWriteEnabled without taking a new geometry stamp (extended data alone changes).
  bool pfWriteEnabled(bool recordModified);
  // Links or unlinks a persistent reactor whatever the opening (the database's own bookkeeping).
  void pfLinkPersistentReactor(AcDbObjectId reactorId, bool on);
  // The object table's open bookkeeping.
  Acad::ErrorStatus pfOpen(AcDb::OpenMode mode);
  int pfReaders() const { return mReaders; }
  bool pfWriter() const { return mWriter; }
  // The extended data as the object holds it, for readers that copy only part of it.
  const resbuf* pfXDataChain() const { return mXData; }
  void pfNotifyErased(bool erasing);
  // False for what the host refuses to erase (layouts, block definitions still referenced, layer "0", the
  // current layer).
  bool pfErasable() const;
  // Tells the reactors that copy was made of this object, and hands it back (for the classes' clone()).
  AcDbObject* pfNotifyCopied(AcDbObject* copy) const;
  // Replaces the whole extended data with a copy of the chain, unchecked (for filing).
  void pfSetXDataRaw(const resbuf* chain);
  // Hooks of the stand-in's own classes. Called on the object that received an id through handOverTo (a polyline
  // brings its vertices in).
  virtual void pfTookOverId() {}
  // Called when the object's owner database goes away or the object is removed: subclasses free what they own.
  virtual void pfDatabaseClosing() {}

  void notifyModified();
  void notifyClosed(AcDbObjectId id);
  Acad::ErrorStatus endWriteOpening(bool notify);

  AcDbStub* mStub = nullptr;
  AcDbDatabase* mDefaultsDb = nullptr;
  AcDbObjectId mOwnerId;
  AcDbObjectId mExtDict;
  resbuf* mXData = nullptr;
  // Where each application's group of mXData starts, listed at the first look-up by name, kept by a write of some
  // applications and dropped when the whole chain changes: a device's data is read application by application
  // many times between writes. A group's size in bytes is noted once a write has counted it.
  struct PfXDataGroupAt {
    const resbuf* head;
    size_t bytes;
  };
  mutable std::unique_ptr<std::vector<PfXDataGroupAt>> mXDataHeads;
  // The whole chain's size in bytes, as the host counts it toward its limit, kept by the writes that counted it.
  static constexpr size_t kXDataUncounted = ~size_t(0);
  size_t mXDataBytes = kXDataUncounted;
  const std::vector<PfXDataGroupAt>& xDataHeads() const;
  void xDataChanged() {
    mXDataHeads.reset();
    mXDataBytes = kXDataUncounted;
  }
  int mReaders = 0;
  bool mWriter = false;
  bool mNotifier = false;
  bool mIsNew = true;
  bool mModified = false;
  bool mModifiedXData = false;
  mutable PfReactorList<AcDbObjectReactor> mTransientReactors;
  std::vector<AcDbObjectId> mPersistentReactors;
  mutable AcDbVoidPtrArray mReactorList;
  Adesk::UInt64 mGeometryStamp = pfNewStamp();
};

// An axis-aligned box; a fresh one is empty (min above max) until a point is added.
class PF_API AcDbExtents {
 public:
  AcDbExtents();
  AcDbExtents(const AcGePoint3d& min, const AcGePoint3d& max);

  AcGePoint3d minPoint() const { return mMin; }
  AcGePoint3d maxPoint() const { return mMax; }
  Acad::ErrorStatus set(const AcGePoint3d& min, const AcGePoint3d& max);
  void addPoint(const AcGePoint3d& pt);
  void addExt(const AcDbExtents& src);
  Acad::ErrorStatus addBlockExt(AcDbBlockTableRecord* pBTR);
  void expandBy(const AcGeVector3d& vec);
  void transformBy(const AcGeMatrix3d& mat);

 private:
  friend class PfDbAccess;
  bool pfIsEmpty() const { return mMin.x > mMax.x; }

  AcGePoint3d mMin;
  AcGePoint3d mMax;
};

class PF_API AcDbEntity : public AcDbObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbEntity);
  ~AcDbEntity() override;

  AcDbObjectId blockId() const { return ownerId(); }

  AcCmColor color() const { return mColor; }
  virtual Acad::ErrorStatus setColor(const AcCmColor& color, bool doSubents = true);
  Adesk::UInt16 colorIndex() const { return mColor.colorIndex(); }
  virtual Acad::ErrorStatus setColorIndex(Adesk::UInt16 color, bool doSubents = true);
  AcCmEntityColor entityColor() const { return mColor; }

  // The layer's name, allocated with the host's allocator (acutDelString); null when none is set.
  char* layer() const;
  AcDbObjectId layerId() const { return mLayerId; }
  // eKeyNotFound when the layer is not in the entity's database.
  virtual Acad::ErrorStatus setLayer(const char* newVal, bool doSubents = true);
  virtual Acad::ErrorStatus setLayer(AcDbObjectId newVal, bool doSubents = true);

  char* linetype() const;
  AcDbObjectId linetypeId() const { return mLinetypeId; }
  virtual Acad::ErrorStatus setLinetype(const char* newVal, bool doSubents = true);
  virtual Acad::ErrorStatus setLinetype(AcDbObjectId newVal, bool doSubents = true);
  double linetypeScale() const { return mLinetypeScale; }
  virtual Acad::ErrorStatus setLinetypeScale(double newVal, bool doSubents = true);

  AcDb::Visibility visibility() const { return mVisibility; }
  virtual Acad::ErrorStatus setVisibility(AcDb::Visibility newVal, bool doSubents = true);
  AcDb::LineWeight lineWeight() const { return mLineWeight; }
  virtual Acad::ErrorStatus setLineWeight(AcDb::LineWeight newVal, bool doSubents = true);

  // Layer, colour, linetype and its scale, visibility and lineweight of another entity.
  Acad::ErrorStatus setPropertiesFrom(const AcDbEntity* pEntity, bool doSubents = true);
  // The current layer, colour, linetype and its scale, lineweight of the database (the working one when null).
  void setDatabaseDefaults();
  void setDatabaseDefaults(AcDbDatabase* pDb);

  // Geometry: each entity class overrides what it can do; the base class answers eNotApplicable.
  virtual Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform);
  // A copy transformed by xform; an entity that cannot take the transform itself becomes another kind
  // (an arc or circle under non-uniform scaling becomes an ellipse).
  virtual Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const;
  // New entities outside any database, appended to entitySet (as AcDbEntity*); the caller owns them.
  virtual Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const;
  virtual Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const;
  virtual bool isPlanar() const { return false; }
  // The points where this entity and another meet (curves: lines, arcs, circles, ellipses, polylines, splines),
  // appended to points; kExtendThis/kExtendArg extend lines to infinite lines and arcs to their circles.
  // eNotApplicable for an entity that is not a curve.
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType, AcGePoint3dArray& points,
                                          Adesk::GsMarker thisGsMarker = 0, Adesk::GsMarker otherGsMarker = 0) const;
  // The same seen along the plane's normal: both are projected onto the plane, and each meeting point is taken
  // back onto this entity along the normal.
  virtual Acad::ErrorStatus intersectWith(const AcDbEntity* pEnt, AcDb::Intersect intType, const AcGePlane& projPlane,
                                          AcGePoint3dArray& points, Adesk::GsMarker thisGsMarker = 0,
                                          Adesk::GsMarker otherGsMarker = 0) const;
  virtual Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& type) const;

  // Draws what the drawing view paints for the entity (a block reference: its block under its transform, then its
  // attributes), whether it lies in a drawing or not.
  Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;

  Acad::ErrorStatus highlight() const;
  Acad::ErrorStatus unhighlight() const;
  Acad::ErrorStatus draw();
  void recordGraphicsModified(bool setModified = true);

  Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
  Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  AcDbEntity();

 private:
  // The database's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  bool pfHasDatabaseDefaults() const { return !mLayerId.isNull(); }
  // The database's current properties for those the caller has not set (an entity entering a drawing keeps
  // the colour, linetype and lineweight it was given before).
  void pfFillDatabaseDefaults(AcDbDatabase* pDb);

  AcCmColor mColor;
  AcDbObjectId mLayerId;
  AcDbObjectId mLinetypeId;
  double mLinetypeScale = 1.0;
  AcDb::Visibility mVisibility = AcDb::kVisible;
  AcDb::LineWeight mLineWeight = AcDb::kLnWtByLayer;
  enum : unsigned { kColorSet = 1, kLinetypeSet = 2, kLinetypeScaleSet = 4, kLineWeightSet = 8 };
  unsigned mSetByCaller = 0;
};

// Opens the object of id: kForRead (up to 256 readers), kForWrite (no other opening) or kForNotify.
// Errors: eNullObjectId, eInvalidInput (id of no live database), eWasErased (unless openErased),
// eWasOpenForRead, eWasOpenForWrite, eAtMaxReaders, eOnLockedLayer (an entity on a locked layer for write).
PF_API Acad::ErrorStatus acdbOpenObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                        bool openErased = false);
PF_API Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& pObj, AcDbObjectId id, AcDb::OpenMode mode,
                                            bool openErased = false);
// eNotAnEntity when the object is not an entity (it is closed again).
PF_API Acad::ErrorStatus acdbOpenAcDbEntity(AcDbEntity*& pEnt, AcDbObjectId id, AcDb::OpenMode mode,
                                            bool openErased = false);

// Opens as the class T; eNotThatKindOfClass when the object is of another class (it is closed again).
template <class T>
inline Acad::ErrorStatus acdbOpenObject(T*& pObj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false) {
  AcDbObject* pBase = nullptr;
  pObj = nullptr;
  const Acad::ErrorStatus es = acdbOpenObject(pBase, id, mode, openErased);
  if (es != Acad::eOk) return es;
  pObj = T::cast(pBase);
  if (pObj == nullptr) {
    pBase->close();
    return Acad::eNotThatKindOfClass;
  }
  return Acad::eOk;
}

PF_API Acad::ErrorStatus acdbGetAdsName(ads_name objName, AcDbObjectId objId);
PF_API Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& objId, const ads_name objName);

#include "dbdatabase.h"
