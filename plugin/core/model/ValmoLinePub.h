// CValmoLinePub: a wire, a polyline of a wire type that is at the same time a device with the two ports "port_0"
// at its start and "port_1" at its end; here the wire object and the conversion of a wire's label position.
#pragma once

#include <acarray.h>
#include <afx.h>
#include <dbid.h>
#include <gemat3d.h>
#include <gepnt3d.h>
#include "KorvelExport.h"
#include "ValmoDevPub.h"

class KORVEL_API CValmoLinePub : public CValmoDevPub {
 public:
  CValmoLinePub();
  ~CValmoLinePub() override;

  // The drawing attributes of the wire type named by the device name: 1, or 0 for an unknown type (the members
  // keep their values).
  int initLineParam();
  // Draws a wire of the type last chosen in the palette, point by point, and makes it a linked device; 1, or 0 when
  // no wire results (the argument is not used).
  int drawDevLine(CString strLineType);
  // Makes the existing lightweight polyline of the handle a wire of the type, linked when bLink is non-zero; a
  // polyline whose data cannot be written is erased, anything else is left alone.
  void drawDevLine(CString strLineType, CString strHandle, int bLink);
  // A new polyline through the points made a wire of the type; its id, null for fewer than two points or when the
  // wire could not be made.
  AcDbObjectId drawDevLine(CString strLineType, AcArray<AcGePoint3d> aryPts, int bLink);
  // A copy of the wire transformed by the matrix, added to model space as a new wire of the source's type, linked.
  void copyDevLine(AcDbObjectId idSource, AcGeMatrix3d mat);

  // A wire's label position is kept relative to the wire's first segment, from its first vertex p0 to its second
  // p1, so that one stored style places the label of any wire: x counts whole lengths of that segment from p0 to
  // the label (the integer part of |label - p0| / |p1 - p0|), y is the label's distance from the segment's line,
  // to the whole unit, positive to the left of p0 -> p1. makePorpScalePos turns a drawing point into that form,
  // getPorpScalePos a stored form back into a drawing point: p0 + x (p1 - p0) + y n, n the unit normal to the left.
  // z stays. 0 when the entity is no polyline with a first segment of some length.
  static int makePorpScalePos(AcDbObjectId idWire, AcGePoint3d& pt);
  static int getPorpScalePos(AcDbObjectId idWire, AcGePoint3d& pt);

  // --- Members, in order ---
  double m_dWidth;        // constant width of the polyline
  CString m_strLineType;  // linetype name
  char m_szLayer[256];    // layer name
  int m_iColor;           // colour index; -1 for none

 private:
  // Draws one polyline point by point; its handle string, empty when no wire results.
  CString drawPolyLine();
  // Gives the lightweight polyline of the handle the type's attributes and the data of a new wire: 1, or 0 (a
  // polyline whose data could not be written erased; anything else left alone).
  int makeWire(CString strHandle);
};
