// CValmoDrag: moving, rotating and scaling a set of entities about a base point by dragging the cursor, with a
// live preview; COneDragMove, the move's jig, which draws moved copies while the entities hide.
#pragma once

#include <acarray.h>
#include <adsdef.h>
#include <dbid.h>
#include <dbjig.h>
#include <dbmain.h>
#include <gepnt3d.h>

#include "KorvelExport.h"

class KORVEL_API CValmoDrag {
 public:
  virtual ~CValmoDrag() {}
  CValmoDrag(const CValmoDrag&) {}
  CValmoDrag& operator=(const CValmoDrag&) { return *this; }

  // The base point of the rotate and scale callbacks, the last one given to Rotate or Scale.
  static AcGePoint3d m_ptBase;

  // Each answers 1 with the picked point in finalPoint when the entities were transformed; 0 when the drag was
  // cancelled (the entities then stay exactly as they were, finalPoint untouched) or, for Scale, when the point
  // picked is the base point. Null and erased ids are passed over; the others are still transformed. The
  // overloads without finalPoint answer the picked point, the origin when nothing was applied.
  static int Move(AcGePoint3d& finalPoint, AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base);
  static int Move(AcGePoint3d& finalPoint, AcDbObjectId id, const char* prompt, AcGePoint3d base);
  static AcGePoint3d Move(AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base);
  static AcGePoint3d Move(AcDbObjectId id, const char* prompt, AcGePoint3d base);
  // Turns by the angle of (point - base) from the X axis, counter-clockwise.
  static int Rotate(AcGePoint3d& finalPoint, AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base);
  static int Rotate(AcGePoint3d& finalPoint, AcDbObjectId id, const char* prompt, AcGePoint3d base);
  static AcGePoint3d Rotate(AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base);
  static AcGePoint3d Rotate(AcDbObjectId id, const char* prompt, AcGePoint3d base);
  // Scales by the distance of the point from the base.
  static int Scale(AcGePoint3d& finalPoint, AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base);
  static int Scale(AcGePoint3d& finalPoint, AcDbObjectId id, const char* prompt, AcGePoint3d base);
  static AcGePoint3d Scale(AcArray<AcDbObjectId> ids, const char* prompt, AcGePoint3d base);
  static AcGePoint3d Scale(AcDbObjectId id, const char* prompt, AcGePoint3d base);

 protected:
  CValmoDrag() {}

  // acedDragGen's callbacks: the transform for the cursor point (UCS), rows first; RTNORM.
  static int DragMove(double* point, double (*matrix)[4]);
  static int DragRotate(double* point, double (*matrix)[4]);
  static int DragScale(double* point, double (*matrix)[4]);
};

// The move's jig: it is itself the entity the host draws while dragging, copies of the entities moved to the cursor.
class KORVEL_API COneDragMove : public AcEdJig, public AcDbEntity {
 public:
  COneDragMove();
  ~COneDragMove() override;
  COneDragMove(const COneDragMove&) = delete;
  COneDragMove& operator=(const COneDragMove&) = delete;

  DragStatus sampler() override;
  Adesk::Boolean update() override;
  AcDbEntity* entity() const override;
  Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;

  AcArray<AcDbObjectId> m_aryIds;
  AcGePoint3d m_ptCur;
  AcGePoint3d m_ptBase;
};
