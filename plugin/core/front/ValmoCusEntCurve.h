// The layouts beside a picked line, arc, circle or polyline: one device (modes 5 and 7) or evenly along it (modes
// 6 and 8), on the side of the curve the cursor is on; the drag's prompt takes the count (5, 6), the distance from
// the wall (7, 8) and "R", which turns the devices along the curve.
#pragma once

#include "ValmoCusEntityJig.h"

class AcDbCurve;

// acedEntSel's ERRNO for an empty reply: the pick is asked again.
const int VALMO_CUSENT_ERRNO_EMPTY = 52;
const char VALMO_CUSENT_PICK_PROMPT[] = "\n请拾取布置设备的直线、弧线、圆<退出>";
// A wall distance that is no number is refused as the host refuses any input it cannot take.
const char VALMO_CUSENT_BAD_INPUT[] = "\nInvalid input.";

class KORVEL_API CValmoCusEntYxdb : public CValmoCusEntityJig {
 public:
  CValmoCusEntYxdb();
  ~CValmoCusEntYxdb() override;
  int layBlk() override;
  int layBlkYxdb();

  double m_dRotation;
  CString m_strName;  // not used
  AcArray<AcGePoint3d> m_aryPts;
  // Each device's own turn along the curve.
  AcArray<double> m_aryRot;

 protected:
  // Picks the curve, lays the preview beside it and drags it, applying the replies typed at the drag; as layBlk.
  int layOnCurve(bool bEven);
  // Places the devices of each accepted drag until the layout ends; 1.
  int placeLoop();

 private:
  // The layout beside the picked curve; false when it cannot be made.
  bool layout(bool bEven);
  // A reply typed at the drag: "R" or a number.
  void applyReply(DragStatus status, bool bEven);
  void applyNumber(const char* text, bool bEven);
  // The accepted layout: positions and each device's turn.
  void capture();
  AcDbObjectId m_idCurve;
  AcGePoint3d m_ptPick;
};

class KORVEL_API CValmoCusEntYxjb : public CValmoCusEntYxdb {
 public:
  CValmoCusEntYxjb();
  ~CValmoCusEntYxjb() override;
  int layBlk() override;
  int layBlkYxjb();
};
