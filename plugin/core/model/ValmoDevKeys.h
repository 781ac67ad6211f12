// The names that a device's properties and its extended data share: the applications written on a device, a wire
// or a port (each registered under its own name, its chain replaced whole by each writer) and the property names
// that the writers fill and the readers restore. Port and link names are CValmoPropDef's and CValmoPortDef's.
#pragma once

#include "KorvelExport.h"

struct KORVEL_API CValmoDevKeys {
  // "Valmo": the device code, then the device name (also the application by which ports find devices).
  static const char* const kValmo;
  // The catalogue ID of the device kind, as decimal text.
  static const char* const kDevId;
  // Counts of input and output ports; kPortTwoWayNum, the count of ports of both kinds, stays in memory.
  static const char* const kPortInNum;
  static const char* const kPortOutNum;
  static const char* const kPortTwoWayNum;
  // The plan or system-diagram marker (one of the two applications) and the text it holds.
  static const char* const kPlanDev;
  static const char* const kSysDev;
  static const char* const kPlanSysMark;
  // The half sizes of the box in which a port looks for the entities it links to.
  static const char* const kPortSize;
  // A port's own name, kept among its properties.
  static const char* const kPortName;
  // The label words of the catalogue's common attributes, each written as "DevProp-" and the word; the serial
  // number carries its text alone, without a label style.
  static const char* const kFloorWord;
  static const char* const kSerialWord;
  static const char* const kClassWord;
  static const char* const kModelWord;
  static const char* const kTypeWord;
  static const char* const kStateWord;
};
