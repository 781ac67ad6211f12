// CValmoDevModify: changes to devices already on the drawing: their blocks replaced, scaled or turned, and wires
// replaced by wires of the type chosen last. Each member is one command, on the devices the designer selects.
#pragma once

#include "KorvelExport.h"

// Texts printed before each selection (the host's prompt follows them).
const char VALMO_MODIFY_DISPLACE_TEXT[] = "选取图中要被替换的设备(多选)<替换同名设备>";
const char VALMO_MODIFY_SCALE_TEXT[] = "请选取要缩放的设备<缩放所有同名设备>";
const char VALMO_MODIFY_ROTATE_TEXT[] = "请选取要旋转的设备";
const char VALMO_MODIFY_LINE_TEXT[] = "选取图中要被替换的设备线(多选)<替换同名设备>";
// Prompts and messages.
const char VALMO_MODIFY_SCALE_PROMPT[] = "请输入缩放比例 <1>";
const char VALMO_MODIFY_ROTATE_PROMPT[] = "旋转角度<0.0>";
const char VALMO_MODIFY_SELECT_ERROR[] = "选择集函数执行错误!";

class KORVEL_API CValmoDevModify {
 public:
  CValmoDevModify();
  ~CValmoDevModify();

  // Selects devices and loads the palette's block; the devices stay as they are. Always 0.
  int devBlkDisplace();
  // Gives the selected devices one scale (typed; 1 for an empty reply), their wires following: 1, or 0 when the
  // selection fails or the prompt is cancelled.
  int devBlkScale();
  // Turns the selected devices to one rotation (typed in degrees; 0 for an empty reply), their wires following:
  // 1, or 0 when the selection fails or the prompt is cancelled.
  int devBlkRorate();
  // Replaces the selected wires by wires of the wiring dialog's type on the same vertices, linked at both ends:
  // 1, or 0 when no wire type is chosen or the selection fails.
  int devLineDisplace();
};
