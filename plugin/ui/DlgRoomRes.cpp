// The template of the room dialog, as the resource script holds it: no system menu, so no close box.
#include <pfresource.h>

#include "DlgResStyles.h"
#include "DlgRoom.h"

namespace {

using namespace DlgResStyles;

// DDX_Radio and the arrow keys take a radio group as running from one WS_GROUP control to the
// next, in the order of this list and not of the IDs. The stored number is a button's place in its
// group: "弱电间", third of its kinds, gives m_nRoomType 2, which nameRoomType looks up as
// kRoomTypeNames[2]. Reordering the rows, or dropping WS_GROUP from a first button, would change
// what the stored numbers mean. The area pair follows the same rule, 0 computed and 1 drawn.
const PfResourceTable kRoomResources = {
    {{IDD_ROOM,
      "创建工作区",
      DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION,
      0,
      0,
      0,
      213,
      107,
      kFontName,
      kFontSize,
      {
          {"STATIC", "楼层：", -1, SS_RIGHT, 0, 7, 10, 38, 8},
          {"EDIT", "", IDC_ROOM_FLOOR, kNumberEdit, 0, 48, 8, 50, 12},
          {"STATIC", "编号：", -1, SS_RIGHT, 0, 7, 28, 38, 8},
          {"EDIT", "", IDC_ROOM_NUMBER, kNumberEdit, 0, 48, 26, 50, 12},
          {"BUTTON", "自动编号", IDC_ROOM_AUTONUMBER, kCheck, 0, 48, 43, 50, 10},
          {"STATIC", "图块尺寸：", -1, SS_RIGHT, 0, 7, 62, 38, 8},
          {"EDIT", "", IDC_ROOM_DEVSCALE, kNumberEdit, 0, 48, 60, 50, 12},
          {"BUTTON", "应用", IDC_ROOM_APPLY, kPush, 0, 48, 84, 50, 16},
          {"EDIT", "", IDC_ROOM_AREA, kNumberEdit, 0, 114, 15, 50, 12},
          {"STATIC", "m2", -1, SS_LEFT, 0, 168, 17, 20, 8},
          {"BUTTON", "自动计算", IDC_ROOM_AUTOAREA, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 114, 32, 44, 10},
          {"BUTTON", "绘制区域", IDC_ROOM_DRAWAREA, BS_AUTORADIOBUTTON, 0, 160, 32, 44, 10},
          // Each frame below the controls it frames: a frame drawn over them would hide them.
          {"BUTTON", "面积    ", -1, BS_GROUPBOX | WS_GROUP, 0, 108, 4, 98, 44},
          {"BUTTON", "普通房间", IDC_ROOM_KIND0, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 0, 114, 64, 44, 10},
          {"BUTTON", "设备间", IDC_ROOM_KIND1, BS_AUTORADIOBUTTON, 0, 160, 64, 44, 10},
          {"BUTTON", "弱电间", IDC_ROOM_KIND2, BS_AUTORADIOBUTTON, 0, 114, 82, 44, 10},
          {"BUTTON", "管理间", IDC_ROOM_KIND3, BS_AUTORADIOBUTTON, 0, 160, 82, 44, 10},
          {"BUTTON", "类型", -1, BS_GROUPBOX | WS_GROUP, 0, 108, 52, 98, 48},
      }}},
    {},
    {},
    {}};

}  // namespace

// Stands outside the unnamed namespace yet in this source file, because the table has internal
// linkage and cannot be named from another one.
PF_RESOURCES(kRoomResources);
