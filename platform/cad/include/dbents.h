// The entity classes of the drawing database: lines, circles, arcs, points, texts, attributes, block references,
// solids, shapes, the old-style 2D and 3D polylines with their vertices, and the dimension base.
#pragma once

#include <string>
#include "dbcurve.h"
#include "gescl3d.h"

// Entities lying in a plane keep their points in the plane's object coordinate system (OCS), whose axes follow
// the host's arbitrary-axis rule for the normal.

class PF_API AcDbLine : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbLine);
  AcDbLine();
  AcDbLine(const AcGePoint3d& start, const AcGePoint3d& end);
  ~AcDbLine() override;

  AcGePoint3d startPoint() const { return mStart; }
  Acad::ErrorStatus setStartPoint(const AcGePoint3d& pt);
  AcGePoint3d endPoint() const { return mEnd; }
  Acad::ErrorStatus setEndPoint(const AcGePoint3d& pt);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  // Parameter = distance from the start point.
  bool isClosed() const override { return false; }
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  using AcDbCurve::getClosestPointTo;
  using AcDbCurve::getFirstDeriv;
  using AcDbCurve::getSecondDeriv;
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
  using AcDbCurve::getSplitCurves;
  Acad::ErrorStatus getAcGeCurve(AcGeCurve3d*& pGeCurve) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d mStart, mEnd;
  double mThickness = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
};

class PF_API AcDbCircle : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbCircle);
  AcDbCircle();
  AcDbCircle(const AcGePoint3d& center, const AcGeVector3d& normal, double radius);
  ~AcDbCircle() override;

  AcGePoint3d center() const { return mCenter; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return mRadius; }
  Acad::ErrorStatus setRadius(double radius);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);
  double circumference() const;

  // Parameter = angle from the OCS x axis, 0 to 2 pi.
  bool isClosed() const override { return true; }
  bool isPeriodic() const override { return true; }
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  using AcDbCurve::getClosestPointTo;
  using AcDbCurve::getFirstDeriv;
  using AcDbCurve::getSecondDeriv;
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getAcGeCurve(AcGeCurve3d*& pGeCurve) const override;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  bool isPlanar() const override { return true; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& type) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d mCenter;
  double mRadius = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  double mThickness = 0.0;
};

class PF_API AcDbArc : public AcDbCurve {
 public:
  ACRX_DECLARE_MEMBERS(AcDbArc);
  AcDbArc();
  // Angles in the OCS of the normal ((0, 0, 1) when not given), counterclockwise about it.
  AcDbArc(const AcGePoint3d& center, double radius, double startAngle, double endAngle);
  AcDbArc(const AcGePoint3d& center, const AcGeVector3d& normal, double radius, double startAngle, double endAngle);
  ~AcDbArc() override;

  AcGePoint3d center() const { return mCenter; }
  Acad::ErrorStatus setCenter(const AcGePoint3d& center);
  double radius() const { return mRadius; }
  Acad::ErrorStatus setRadius(double radius);
  double startAngle() const { return mStartAngle; }
  Acad::ErrorStatus setStartAngle(double angle);
  double endAngle() const { return mEndAngle; }
  Acad::ErrorStatus setEndAngle(double angle);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);

  // Parameter = angle: from the start angle to the end angle (plus 2 pi when the end angle is smaller).
  bool isClosed() const override { return false; }
  Acad::ErrorStatus getStartParam(double& param) const override;
  Acad::ErrorStatus getEndParam(double& param) const override;
  Acad::ErrorStatus getPointAtParam(double param, AcGePoint3d& point) const override;
  Acad::ErrorStatus getParamAtPoint(const AcGePoint3d& point, double& param) const override;
  Acad::ErrorStatus getDistAtParam(double param, double& dist) const override;
  Acad::ErrorStatus getParamAtDist(double dist, double& param) const override;
  Acad::ErrorStatus getFirstDeriv(double param, AcGeVector3d& firstDeriv) const override;
  Acad::ErrorStatus getSecondDeriv(double param, AcGeVector3d& secDeriv) const override;
  Acad::ErrorStatus getClosestPointTo(const AcGePoint3d& givenPnt, AcGePoint3d& pointOnCurve,
                                      bool extend = false) const override;
  using AcDbCurve::getClosestPointTo;
  using AcDbCurve::getFirstDeriv;
  using AcDbCurve::getSecondDeriv;
  // The area between the arc and its chord.
  Acad::ErrorStatus getArea(double& area) const override;
  Acad::ErrorStatus getSplitCurves(const AcGeDoubleArray& params, AcDbVoidPtrArray& curveSegments) const override;
  using AcDbCurve::getSplitCurves;
  Acad::ErrorStatus getAcGeCurve(AcGeCurve3d*& pGeCurve) const override;

  // A mirror keeps the arc's plane normal and reverses its sense: the image runs from the image of the end point
  // to the image of the start point, counterclockwise about the new normal.
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getTransformedCopy(const AcGeMatrix3d& xform, AcDbEntity*& pEnt) const override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  bool isPlanar() const override { return true; }
  Acad::ErrorStatus getPlane(AcGePlane& plane, AcDb::Planarity& type) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  double sweep() const;

  AcGePoint3d mCenter;
  double mRadius = 0.0;
  double mStartAngle = 0.0;
  double mEndAngle = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  double mThickness = 0.0;
};

class PF_API AcDbPoint : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbPoint);
  AcDbPoint();
  explicit AcDbPoint(const AcGePoint3d& position);
  ~AcDbPoint() override;

  AcGePoint3d position() const { return mPosition; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& pt);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double ecsRotation() const { return mEcsRotation; }
  Acad::ErrorStatus setEcsRotation(double rotation);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d mPosition;
  double mThickness = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  double mEcsRotation = 0.0;
};

// Single-line text. Positions are in world coordinates; the height and rotation are in the text's plane.
class PF_API AcDbText : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbText);
  AcDbText();
  AcDbText(const AcGePoint3d& position, const char* text, AcDbObjectId style = AcDbObjectId::kNull, double height = 0.0,
           double rotation = 0.0);
  ~AcDbText() override;

  AcGePoint3d position() const { return mPosition; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& pt);
  AcGePoint3d alignmentPoint() const { return mAlignment; }
  Acad::ErrorStatus setAlignmentPoint(const AcGePoint3d& pt);
  bool isDefaultAlignment() const { return mHorz == AcDb::kTextLeft && mVert == AcDb::kTextBase; }
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);
  double oblique() const { return mOblique; }
  Acad::ErrorStatus setOblique(double angle);
  double rotation() const { return mRotation; }
  Acad::ErrorStatus setRotation(double angle);
  double height() const { return mHeight; }
  Acad::ErrorStatus setHeight(double height);
  double widthFactor() const { return mWidthFactor; }
  Acad::ErrorStatus setWidthFactor(double factor);
  bool isMirroredInX() const { return (mGeneration & 2) != 0; }
  Acad::ErrorStatus mirrorInX(bool mirror);
  bool isMirroredInY() const { return (mGeneration & 4) != 0; }
  Acad::ErrorStatus mirrorInY(bool mirror);
  AcDb::TextHorzMode horizontalMode() const { return mHorz; }
  Acad::ErrorStatus setHorizontalMode(AcDb::TextHorzMode mode);
  AcDb::TextVertMode verticalMode() const { return mVert; }
  Acad::ErrorStatus setVerticalMode(AcDb::TextVertMode mode);
  // The text, allocated with the host's allocator; textStringConst gives the own text.
  char* textString() const;
  const char* textStringConst() const { return mText.c_str(); }
  Acad::ErrorStatus setTextString(const char* text);
  AcDbObjectId textStyle() const { return mStyle; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);
  Acad::ErrorStatus adjustAlignment(const AcDbDatabase* pDb = nullptr);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Estimated from the height, width factor and the number of characters (no font metrics here).
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  // Where the text's baseline starts as the host lays it out: a justified text is placed around its alignment point
  // (fitted and aligned texts start at their position), with the estimated width of the extents.
  AcGePoint3d pfLaidOutPosition() const;
  // The text's items in a file, which attributes and their definitions share.
  friend class AcDbAttributeDefinition;
  friend class AcDbAttribute;
  Acad::ErrorStatus pfTextOut(AcDbDxfFiler* filer, const char* subclass) const;
  void pfTextIn(const resbuf& item);

  AcGePoint3d mPosition, mAlignment;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  double mThickness = 0.0, mOblique = 0.0, mRotation = 0.0, mHeight = 0.0, mWidthFactor = 1.0;
  int mGeneration = 0;
  AcDb::TextHorzMode mHorz = AcDb::kTextLeft;
  AcDb::TextVertMode mVert = AcDb::kTextBase;
  std::string mText;
  AcDbObjectId mStyle;
};

class PF_API AcDbAttributeDefinition : public AcDbText {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAttributeDefinition);
  AcDbAttributeDefinition();
  AcDbAttributeDefinition(const AcGePoint3d& position, const char* text, const char* tag, const char* prompt,
                          AcDbObjectId style = AcDbObjectId::kNull);
  ~AcDbAttributeDefinition() override;

  char* prompt() const;
  const char* promptConst() const { return mPrompt.c_str(); }
  Acad::ErrorStatus setPrompt(const char* prompt);
  char* tag() const;
  const char* tagConst() const { return mTag.c_str(); }
  // eInvalidInput for an empty tag or one with spaces.
  Acad::ErrorStatus setTag(const char* tag);
  bool isInvisible() const { return (mFlags & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool value);
  bool isConstant() const { return (mFlags & 2) != 0; }
  Acad::ErrorStatus setConstant(bool value);
  bool isVerifiable() const { return (mFlags & 4) != 0; }
  Acad::ErrorStatus setVerifiable(bool value);
  bool isPreset() const { return (mFlags & 8) != 0; }
  Acad::ErrorStatus setPreset(bool value);
  Adesk::UInt16 fieldLength() const { return mFieldLength; }
  Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);

  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string mPrompt, mTag;
  int mFlags = 0;
  Adesk::UInt16 mFieldLength = 0;
};

class PF_API AcDbAttribute : public AcDbText {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAttribute);
  AcDbAttribute();
  AcDbAttribute(const AcGePoint3d& position, const char* text, const char* tag,
                AcDbObjectId style = AcDbObjectId::kNull);
  ~AcDbAttribute() override;

  char* tag() const;
  const char* tagConst() const { return mTag.c_str(); }
  Acad::ErrorStatus setTag(const char* tag);
  bool isInvisible() const { return (mFlags & 1) != 0; }
  Acad::ErrorStatus setInvisible(bool value);
  bool isConstant() const { return (mFlags & 2) != 0; }
  bool isVerifiable() const { return (mFlags & 4) != 0; }
  bool isPreset() const { return (mFlags & 8) != 0; }
  Adesk::UInt16 fieldLength() const { return mFieldLength; }
  Acad::ErrorStatus setFieldLength(Adesk::UInt16 length);
  // Takes the definition's text properties, tag and flags, placed by the block transform.
  Acad::ErrorStatus setAttributeFromBlock(const AcDbAttributeDefinition* pAttdef, const AcGeMatrix3d& blkXform);
  Acad::ErrorStatus setAttributeFromBlock(const AcGeMatrix3d& blkXform);

  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  std::string mTag;
  int mFlags = 0;
  Adesk::UInt16 mFieldLength = 0;
};

class AcDbObjectIterator;

// INSERT. The block transform maps block coordinates (relative to the block's origin) to world coordinates:
// scale, rotation about the normal, the OCS of the normal, then the position.
class PF_API AcDbBlockReference : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbBlockReference);
  AcDbBlockReference();
  AcDbBlockReference(const AcGePoint3d& position, AcDbObjectId blockTableRec);
  ~AcDbBlockReference() override;

  AcDbObjectId blockTableRecord() const { return mBlock; }
  Acad::ErrorStatus setBlockTableRecord(AcDbObjectId id);
  AcGePoint3d position() const { return mPosition; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& pt);
  AcGeScale3d scaleFactors() const { return mScale; }
  Acad::ErrorStatus setScaleFactors(const AcGeScale3d& scale);
  double rotation() const { return mRotation; }
  Acad::ErrorStatus setRotation(double newVal);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& newVal);
  AcGeMatrix3d blockTransform() const;
  Acad::ErrorStatus setBlockTransform(const AcGeMatrix3d& xform);

  // The reference (open for write, in a database) owns the attribute, which enters the database open for write.
  Acad::ErrorStatus appendAttribute(AcDbAttribute* pAttr);
  Acad::ErrorStatus appendAttribute(AcDbObjectId& attId, AcDbAttribute* pAttr);
  Acad::ErrorStatus openAttribute(AcDbAttribute*& pAttr, AcDbObjectId attId, AcDb::OpenMode mode,
                                  bool openErasedOne = false);
  AcDbObjectIterator* attributeIterator() const;

  // Transformed copies of the block's entities (its attribute definitions included); the reference's own
  // attributes are not part of the result. eCannotExplodeEntity when an entity cannot take the transform.
  Acad::ErrorStatus explode(AcDbVoidPtrArray& entitySet) const override;
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  // Extents of the block's entities under the block transform times parentXform.
  Acad::ErrorStatus geomExtentsBestFit(AcDbExtents& extents,
                                       const AcGeMatrix3d& parentXform = AcGeMatrix3d::kIdentity) const;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  // The stand-in's own side, reached through PfDbAccess (pfdbaccess.h).
  friend class PfDbAccess;
  const std::vector<AcDbObjectId>& pfAttributes() const { return mAttributes; }
  void pfDatabaseClosing() override { mAttributes.clear(); }

  // The extents (under no parent transform) as last measured, with the geometry stamps they were measured from:
  // the reference's, its block record's and each content's. A copy of the reference measures afresh.
  struct PfMeasured {
    Adesk::UInt64 stamp = 0;  // 0: nothing kept
    Adesk::UInt64 blockStamp = 0;
    std::vector<Adesk::UInt64> contents;  // the block's entities then the attributes
    AcDbExtents extents;
    Acad::ErrorStatus status = Acad::eOk;
    PfMeasured() = default;
    PfMeasured(const PfMeasured&) {}
    PfMeasured& operator=(const PfMeasured&) {
      stamp = 0;
      return *this;
    }
  };

  AcDbObjectId mBlock;
  AcGePoint3d mPosition;
  AcGeScale3d mScale;
  double mRotation = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  std::vector<AcDbObjectId> mAttributes;
  mutable PfMeasured mMeasured;
};

// Iterates over a fixed list of object ids (the attributes of a block reference).
// Sub-entities held by an entity outside any database have no id: entity() hands them out in memory.
class PF_API AcDbObjectIterator : public AcRxObject {
 public:
  AcDbObjectIterator(const std::vector<AcDbObjectId>& ids, const std::vector<AcDbEntity*>& inMemory = {});
  ~AcDbObjectIterator() override;
  bool done() const { return mIndex >= mIds.size() + mInMemory.size(); }
  void step(bool backwards = false, bool skipDeleted = true);
  void start(bool atEnd = false);
  AcDbObjectId objectId() const;
  // The sub-entity in memory, or null for one in the database (open it by objectId()).
  AcDbEntity* entity();
  void setPosition(AcDbObjectId id);

 private:
  void skipErased(bool backwards);
  std::vector<AcDbObjectId> mIds;
  std::vector<AcDbEntity*> mInMemory;
  size_t mIndex = 0;
  bool mSkipDeleted = true;
};

// SOLID (and TRACE): four corners in the OCS; a triangle repeats its third corner.
class PF_API AcDbSolid : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbSolid);
  AcDbSolid();
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2, const AcGePoint3d& pt3);
  AcDbSolid(const AcGePoint3d& pt0, const AcGePoint3d& pt1, const AcGePoint3d& pt2);
  ~AcDbSolid() override;

  Acad::ErrorStatus getPointAt(Adesk::UInt16 idx, AcGePoint3d& pntRes) const;
  Acad::ErrorStatus setPointAt(Adesk::UInt16 idx, const AcGePoint3d& pntVal);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d mPoints[4];
  double mThickness = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
};

class PF_API AcDbTrace : public AcDbSolid {
 public:
  ACRX_DECLARE_MEMBERS(AcDbTrace);
  AcDbTrace() = default;
  AcRxObject* clone() const override;
};

class PF_API AcDbShape : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbShape);
  AcDbShape();
  AcDbShape(const AcGePoint3d& position, double size, double rotation = 0, double widthFactor = 0);
  ~AcDbShape() override;

  AcGePoint3d position() const { return mPosition; }
  Acad::ErrorStatus setPosition(const AcGePoint3d& pt);
  double size() const { return mSize; }
  Acad::ErrorStatus setSize(double size);
  double rotation() const { return mRotation; }
  Acad::ErrorStatus setRotation(double rotation);
  double widthFactor() const { return mWidthFactor; }
  Acad::ErrorStatus setWidthFactor(double factor);
  double oblique() const { return mOblique; }
  Acad::ErrorStatus setOblique(double angle);
  double thickness() const { return mThickness; }
  Acad::ErrorStatus setThickness(double thickness);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  char* name() const;
  Acad::ErrorStatus setName(const char* name);
  Adesk::Int16 shapeNumber() const { return mNumber; }
  Acad::ErrorStatus setShapeNumber(Adesk::Int16 number);
  AcDbObjectId styleId() const { return mStyle; }
  Acad::ErrorStatus setStyleId(AcDbObjectId id);

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d mPosition;
  double mSize = 1.0, mRotation = 0.0, mWidthFactor = 1.0, mOblique = 0.0, mThickness = 0.0;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  std::string mName;
  Adesk::Int16 mNumber = 0;
  AcDbObjectId mStyle;
};

// The base of the dimension classes: its block of graphics, text position, measurement text (an override: "<>"
// stands for the measurement, " " for none, empty for the measurement alone) and dimension style. A dimension
// with a block shows the block, as the host drew it; one without shows what its points and style give.
class PF_API AcDbDimension : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbDimension);
  ~AcDbDimension() override;

  AcGePoint3d textPosition() const { return mTextPosition; }
  Acad::ErrorStatus setTextPosition(const AcGePoint3d& pt);
  AcDbObjectId dimBlockId() const { return mBlock; }
  Acad::ErrorStatus setDimBlockId(const AcDbObjectId& id);
  char* dimensionText() const;
  Acad::ErrorStatus setDimensionText(const char* text);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  AcDbObjectId dimensionStyle() const { return mStyle; }
  Acad::ErrorStatus setDimensionStyle(AcDbObjectId id);
  // Whether the text stands where textPosition() says (the user placed it) rather than where the style puts it.
  bool isUsingDefaultTextPosition() const { return (mFlags & kUserTextPosition) == 0; }

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  // Its block's extents; without a block, those of its points and the feet of the dimension line.
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 protected:
  AcDbDimension() = default;

  AcGePoint3d mXLine1, mXLine2, mDimLine;
  double mOblique = 0.0;

 private:
  // The kinds of dimension the stand-in has.
  friend class AcDbAlignedDimension;
  friend class AcDbRotatedDimension;
  // The kind a file gives in the low bits of group 70: 0 rotated, 1 aligned.
  virtual int pfDimensionKind() const = 0;
  // The direction the linear kinds measure along, of unit length.
  virtual AcGeVector3d pfMeasuredDirection() const = 0;
  // The linear kinds' shared points and their items in a file (the AcDbAlignedDimension subclass).
  Acad::ErrorStatus pfLinearOut(AcDbDxfFiler* filer, double rotation) const;
  Acad::ErrorStatus pfLinearIn(AcDbDxfFiler* filer, double* rotation);
  void pfLinearTransform(const AcGeMatrix3d& xform);

  static const int kUserTextPosition = 128;
  AcGePoint3d mTextPosition;
  AcDbObjectId mBlock;
  std::string mText;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  AcDbObjectId mStyle;
  int mFlags = 0;  // group 70 above the kind
};

// A linear dimension measured along the line between its two points.
class PF_API AcDbAlignedDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbAlignedDimension);
  AcDbAlignedDimension() = default;
  AcDbAlignedDimension(const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point, const AcGePoint3d& dimLinePoint,
                       const char* dimText = nullptr, AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d xLine1Point() const { return mXLine1; }
  AcGePoint3d xLine2Point() const { return mXLine2; }
  AcGePoint3d dimLinePoint() const { return mDimLine; }
  double oblique() const { return mOblique; }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  int pfDimensionKind() const override { return 1; }
  AcGeVector3d pfMeasuredDirection() const override;
};

// A rotated linear dimension between two points: measured along the rotation's direction.
class PF_API AcDbRotatedDimension : public AcDbDimension {
 public:
  ACRX_DECLARE_MEMBERS(AcDbRotatedDimension);
  AcDbRotatedDimension() = default;
  AcDbRotatedDimension(double rotation, const AcGePoint3d& xLine1Point, const AcGePoint3d& xLine2Point,
                       const AcGePoint3d& dimLinePoint, const char* dimText = nullptr,
                       AcDbObjectId dimStyle = AcDbObjectId::kNull);
  AcGePoint3d xLine1Point() const { return mXLine1; }
  AcGePoint3d xLine2Point() const { return mXLine2; }
  AcGePoint3d dimLinePoint() const { return mDimLine; }
  double rotation() const { return mRotation; }
  double oblique() const { return mOblique; }
  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  int pfDimensionKind() const override { return 0; }
  AcGeVector3d pfMeasuredDirection() const override;

  double mRotation = 0.0;
};

#include "dbpolyold.h"
