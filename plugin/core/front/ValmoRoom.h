// CValmoRoom: one room (work area) of a floor plan: the room block the designer placed, the closed polyline that
// bounds it, one group holding the two, and the four attribute texts on the block (type, number, floor, area).
// g_CreateRoom places room blocks one after another, each built from the open room dialog.
#pragma once

#include <afx.h>
#include <dbid.h>

#include "KorvelExport.h"

// The room block and what it carries.
const char VALMO_ROOM_BLOCK[] = "房间";             // block name, and the tag of its attribute definition
const char VALMO_ROOM_DEVNAME[] = "CommonRoom";     // "DevName" of a room block
const char VALMO_ROOM_BOUNDARY_APP[] = "房间边界";  // the boundary's handle string
const char VALMO_ROOM_TEXT_STYLE[] = "中文";
// Attribute tags of the room's texts.
const char VALMO_ROOM_TAG_NUMBER[] = "编号";
const char VALMO_ROOM_TAG_FLOOR[] = "楼层";
const char VALMO_ROOM_TAG_AREA[] = "面积";

// Prompts and messages.
const char VALMO_ROOM_PICK_PROMPT[] = "\n请选择工作区边界线：";
const char VALMO_ROOM_NO_ENTITY[] = "获得实体信息失败!";
const char VALMO_ROOM_NOT_POLYLINE[] = "必须选择多段线(Polyline/LWPolyline)!";
const char VALMO_ROOM_UNITS[] = "图纸单位请设为毫米";
const char VALMO_ROOM_GROUP_FAILED[] = "房间构成组失败！\n";

class KORVEL_API CValmoRoom {
 public:
  CValmoRoom();
  ~CValmoRoom();
  CValmoRoom(const CValmoRoom&) = delete;
  CValmoRoom& operator=(const CValmoRoom&) = delete;

  // Takes the room's number, floor, type, area and boundary mode from the open room dialog; with automatic
  // numbering the dialog moves on to the next number. 0 when no room dialog is open.
  int setRoomParam(AcDbObjectId idRoomBlk);
  // The boundary picked (mode 0) or drawn (any other mode), its id in idBoundary; its area as text, in square
  // metres when the drawing's units are millimetres or unitless, "" when no polyline was had.
  CString getRoomArea(AcDbObjectId& idBoundary, int iBoundaryMode);
  // Measures the room and groups its block with its boundary (any group the block was in goes); 1, or 0 with the
  // block erased.
  int getAreaAndRoomGroup();
  // Builds the whole room on the placed block reference of that block definition.
  void initRoom(AcDbObjectId idRoomBlk, AcDbObjectId idBlkRec);

  // --- Members, in order ---
  int m_bAutoNumber;
  int m_iBoundaryMode;
  CString m_strArea;
  CString m_strRoomType;
  CString m_strNumber;
  CString m_strFloor;
  AcDbObjectId m_idRoomBlk;
  AcDbObjectId m_idBoundary;

 private:
  int addRoomTexts();
};

// The room command body that the command plug-in calls: room blocks placed until the designer cancels.
KORVEL_API void g_CreateRoom();
