// CValmoPointJig: picks one point with a jig while a marker dot, CValmoEPoint, follows the cursor.
#pragma once

#include <afx.h>
#include <dbjig.h>
#include <dbmain.h>
#include <gevec3d.h>

#include "KorvelExport.h"

// A transient dot at a point, never added to a drawing.
class KORVEL_API CValmoEPoint : public AcDbEntity {
 public:
  CValmoEPoint();
  ~CValmoEPoint() override;

  Adesk::Boolean worldDraw(AcGiWorldDraw* mode) override;

  AcGeVector3d m_vNormal;
  AcGePoint3d m_ptPoint;
};

class KORVEL_API CValmoPointJig : public AcEdJig {
 public:
  CValmoPointJig();
  CValmoPointJig(const AcGeVector3d& normal, int cursorType, const CString& prompt);
  ~CValmoPointJig() override;
  CValmoPointJig(const CValmoPointJig&) = delete;
  CValmoPointJig& operator=(const CValmoPointJig&) = delete;

  // Shows the marker, asks with the prompt and drags until the user picks, enters or cancels.
  AcEdJig::DragStatus doIt();
  DragStatus sampler() override;
  Adesk::Boolean update() override;
  AcDbEntity* entity() const override;

  // The point picked (the last sampled), read by the caller after the drag.
  const AcGePoint3d& acquiredPoint() const { return m_ptAcquired; }

 private:
  CValmoEPoint* m_pMarker;
  AcGeVector3d m_vNormal;
  AcGePoint3d m_ptAcquired;
  CString m_strPrompt;
  int m_iCursorType;
};
