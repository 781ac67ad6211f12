// AcDbMText: multi-line text with its location, direction, width, height, attachment and contents.
#pragma once

#include <string>
#include "dbmain.h"

class PF_API AcDbMText : public AcDbEntity {
 public:
  ACRX_DECLARE_MEMBERS(AcDbMText);
  enum AttachmentPoint {
    kTopLeft = 1,
    kTopCenter = 2,
    kTopRight = 3,
    kMiddleLeft = 4,
    kMiddleCenter = 5,
    kMiddleRight = 6,
    kBottomLeft = 7,
    kBottomCenter = 8,
    kBottomRight = 9
  };
  enum FlowDirection { kLtoR = 1, kRtoL = 2, kTtoB = 3, kBtoT = 4, kByStyle = 5 };

  AcDbMText();
  ~AcDbMText() override;

  AcGePoint3d location() const { return mLocation; }
  Acad::ErrorStatus setLocation(const AcGePoint3d& point);
  AcGeVector3d normal() const { return mNormal; }
  Acad::ErrorStatus setNormal(const AcGeVector3d& normal);
  // The text's x axis in world coordinates (perpendicular to the normal).
  AcGeVector3d direction() const { return mDirection; }
  Acad::ErrorStatus setDirection(const AcGeVector3d& direction);
  // The angle of the direction from the OCS x axis.
  double rotation() const;
  Acad::ErrorStatus setRotation(double angle);
  double width() const { return mWidth; }
  Acad::ErrorStatus setWidth(double width);
  double textHeight() const { return mTextHeight; }
  Acad::ErrorStatus setTextHeight(double height);
  AttachmentPoint attachment() const { return mAttachment; }
  Acad::ErrorStatus setAttachment(AttachmentPoint attachment);
  FlowDirection flowDirection() const { return mFlow; }
  Acad::ErrorStatus setFlowDirection(FlowDirection flow);
  double lineSpacingFactor() const { return mLineSpacing; }
  Acad::ErrorStatus setLineSpacingFactor(double factor);
  AcDbObjectId textStyle() const { return mStyle; }
  Acad::ErrorStatus setTextStyle(AcDbObjectId style);
  // The contents with their format codes, allocated with the host's allocator.
  char* contents() const;
  Acad::ErrorStatus setContents(const char* text);
  // Estimated without font metrics: lines by "\P" and line breaks, width from the longest line.
  double actualHeight() const;
  double actualWidth() const;

  Acad::ErrorStatus transformBy(const AcGeMatrix3d& xform) override;
  Acad::ErrorStatus getGeomExtents(AcDbExtents& extents) const override;
  AcRxObject* clone() const override;
  Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;

 private:
  AcGePoint3d mLocation;
  AcGeVector3d mNormal = AcGeVector3d(0, 0, 1);
  AcGeVector3d mDirection = AcGeVector3d(1, 0, 0);
  double mWidth = 0.0, mTextHeight = 2.5, mLineSpacing = 1.0;
  AttachmentPoint mAttachment = kTopLeft;
  FlowDirection mFlow = kLtoR;
  AcDbObjectId mStyle;
  std::string mContents;
};
