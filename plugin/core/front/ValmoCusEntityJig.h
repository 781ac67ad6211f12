// Array layouts: CValmoCusEntityJig drags the layout preview of the current layout mode over the drawing; each of
// its six kinds (ValmoCusEntGrid.h, ValmoCusEntLine.h, ValmoCusEntCurve.h) picks its base geometry and, once a drag
// is accepted, inserts one device per previewed position and wires them as the mode's dialog says.
#pragma once

#include <functional>

#include <acarray.h>
#include <afx.h>
#include <afxcoll.h>
#include <dbid.h>
#include <dbjig.h>
#include <gepnt3d.h>

#include "KorvelExport.h"

class CTwValmoCusEntity;

// The prompt of every drag of modes 1 to 4.
const char VALMO_CUSENT_PROMPT[] = "\n指定下一点：";
// The drag's prompt and keyword of modes 5 and 6: a device count, or "R" to turn the devices along the line.
const char VALMO_CUSENT_COUNT_PROMPT[] = "请给出欲布置的设备数量 {垂直该线段[R]}<2>";
// The same for modes 7 and 8, along a wall: the distance from the wall.
const char VALMO_CUSENT_WALL_PROMPT[] = "请给出欲布置的设备离墙的距离{使用设备垂直该墙[R]}<0>";
const char VALMO_CUSENT_KEYWORDS[] = "R  _ R";
const char VALMO_CUSENT_BAD_COUNT[] = "\n沿线欲布置的设备数量需要一个大于零的整数！";
// The base points asked before a drag.
const char VALMO_CUSENT_START_PROMPT[] = "\n指定起点:";
const char VALMO_CUSENT_ARC_START_PROMPT[] = "\n指定弧起点:";
const char VALMO_CUSENT_ARC_END_PROMPT[] = "\n指定弧终点:";
const char VALMO_CUSENT_ARC_POINT_PROMPT[] = "\n指定弧上一点:";

class KORVEL_API CValmoCusEntityJig : public AcEdJig {
 public:
  CValmoCusEntityJig();
  // Deletes the preview still held.
  ~CValmoCusEntityJig() override;
  CValmoCusEntityJig(const CValmoCusEntityJig&) = delete;
  CValmoCusEntityJig& operator=(const CValmoCusEntityJig&) = delete;

  // One pass: kNormal when the base geometry was picked (the drag accepted or not), kCancel when the layout ends.
  DragStatus doIt();
  DragStatus sampler() override;
  Adesk::Boolean update() override;
  AcDbEntity* entity() const override;
  // Picks the base geometry, makes the preview and drags it; 0 ends the layout.
  virtual int layBlk();

  // The last base point picked: update recomputes only away from it, the curve layouts measure the side from it.
  static AcGePoint3d pt3dLastBlkInsPos;

  // --- Members, in order ---
  CTwValmoCusEntity* m_pCusEnt;  // owned while set
  AcDbObjectId m_idBlk;
  AcGePoint3d m_ptCursor;
  CString m_strBlkName;

 protected:
  // The curve modes (5 to 8) read their count, wall distance and "R" at the drag's prompt.
  static bool isCurveMode();
  static bool isWallMode();
  // A point picked or typed (not empty) in world coordinates, typed distances taken from the base when given;
  // false for any other reply.
  static bool getPoint(const char* prompt, const AcGePoint3d* pBase, AcGePoint3d& pt);
  // Deletes the preview, if any.
  void dropPreview();
  // A new preview of the jig's block starting at the point, the cursor at the last base point.
  void newPreview(AcGePoint3d ptStart);
  // Inserts one device per position, turned by the rotation of the same index (or the last one given), at the
  // scale product, breaking the wires under it when the settings ask; the ids in the same order, null for a
  // device that failed.
  AcArray<AcDbObjectId> placeDevices(const AcArray<AcGePoint3d>& aryPts, const AcArray<double>& aryRot) const;
  // The same, all turned alike.
  AcArray<AcDbObjectId> placeDevices(const AcArray<AcGePoint3d>& aryPts, double dRotation) const;
  // A curve layout's devices go to the side of the curve the cursor is on, seen from the pick.
  void chooseCursorSide();
  // The passes of a layout until the designer cancels: the values of each accepted drag captured (false when the
  // layout's dialog is gone: nothing says how to wire, and the layout ends), then its devices placed and wired.
  int runPasses(const std::function<bool()>& capture, const std::function<void()>& place);

 private:
  // The palette's block chosen during a drag, looked up once per name and drag.
  void followPaletteBlock();
  // The preview recomputed for the cursor by the current mode.
  void relayout();
  void relayoutRect();
  CStringArray m_aryTriedNames;
};

// The array layout command body that the command plug-in's "drawBlk" calls while the layout mode is not 0: the
// jig of the mode places arrays until the designer cancels.
KORVEL_API void g_BlkCusEnt();
