// The names that a device's properties and its extended data share.
#include "ValmoDevKeys.h"

// Defines in one place the key strings that writers and readers of extended data share. Each is a
// pointer to a literal, set before any dynamic initialisation, so constructors of static objects
// can use them. Changing a filed name leaves data stored under the old one unfound.
const char* const CValmoDevKeys::kValmo = "Valmo";
const char* const CValmoDevKeys::kDevId = "DevId";
const char* const CValmoDevKeys::kPortInNum = "PortInNum";
const char* const CValmoDevKeys::kPortOutNum = "PortOutNum";
const char* const CValmoDevKeys::kPortTwoWayNum = "2";
const char* const CValmoDevKeys::kPlanDev = "平面设备";
const char* const CValmoDevKeys::kSysDev = "系统设备";
const char* const CValmoDevKeys::kPlanSysMark = "系统平面图标识";
const char* const CValmoDevKeys::kPortSize = "端口侦测范围";
const char* const CValmoDevKeys::kPortName = "PortName";
const char* const CValmoDevKeys::kFloorWord = "楼层";
const char* const CValmoDevKeys::kSerialWord = "序号";
const char* const CValmoDevKeys::kClassWord = "类别";
const char* const CValmoDevKeys::kModelWord = "型号";
const char* const CValmoDevKeys::kTypeWord = "类型";
const char* const CValmoDevKeys::kStateWord = "状态";
