// CValmoLockedLayer: the locked layer, if any, that keeps an operation from writing an entity it must change. An
// operation asks before it writes anything and, when one is locked, changes nothing and names that layer: a link
// is then never written on one end only.
#pragma once

#include <acarray.h>
#include <afx.h>
#include <dbid.h>

#include "KorvelExport.h"

class AcDbEntity;

class KORVEL_API CValmoLockedLayer {
 public:
  // What was not done, for the message.
  static const char* const kBreak;
  static const char* const kErase;
  static const char* const kMove;
  static const char* const kWiring;
  static const char* const kDiagram;

  // The entity's layer when it is locked; empty otherwise, or when the entity does not open.
  static CString of(AcDbObjectId id);
  // The same for an entity not yet in the drawing: without a layer of its own it takes the current one.
  static CString of(AcDbEntity* pEnt);
  // The first locked layer of the entity and of the entities its link records name.
  static CString ofLinked(AcDbObjectId id);
  // The locked layer on which wires of the type would be drawn (the type's layer, else the current one).
  static CString ofWireType(const CString& strType);
  // The layer of that name when the drawing has it and it is locked; empty otherwise.
  static CString named(const CString& strLayer);
  // Whether wires of the type would go on a locked layer; then the designer is told that no wire is drawn.
  static bool refusesWires(const CString& strType);
  // Tells the designer that what was asked for was not done because of the layer.
  static void report(const CString& strLayer, const char* pszWhat);
};
