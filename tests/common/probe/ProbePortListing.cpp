/*
 * Prints the ports of each model-space entity that carries "Valmo" data, one command-line record
 * per port. The ids are gathered first, then each entity is read on its own, so one that cannot be
 * read gets an "unreadable" record and the listing goes on.
 */
#include "ProbePortListing.h"

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbobjptr.h>
#include <dbsymtb.h>

#include "ValmoDevPub.h"
#include "ValmoPortDef.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

// The devices and wires of model space: every entity with "Valmo" data.
AcDbObjectIdArray devicesOfModelSpace() {
  AcDbObjectIdArray devices;
  AcDbBlockTableRecordPointer space(ACDB_MODEL_SPACE, acdbHostApplicationServices()->workingDatabase(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  if (space.openStatus() != Acad::eOk || space->newIterator(it) != Acad::eOk) return devices;
  for (; !it->done(); it->step()) {
    AcDbObjectId id;
    if (it->getEntityId(id) == Acad::eOk && !CValmoXData::GetXData(id, "Valmo").IsEmpty()) devices.append(id);
  }
  // The caller owns the iterator that newIterator creates.
  delete it;
  return devices;
}

}  // namespace

void ProbePrintPorts() {
  // Room for the 132 characters acedGetString can return and the terminator; with 0 as its first
  // argument, a space ends the input too.
  char tag[133] = "";
  if (acedGetString(0, "\nTag: ", tag) != RTNORM) return;
  const AcDbObjectIdArray devices = devicesOfModelSpace();
  for (int i = 0; i < devices.length(); ++i) {
    CValmoDevPub dev;
    CStringArray names;
    CValmoPortDefArray ports;
    if (!dev.readData(devices[i]) || !dev.getAllPort(names, ports)) {
      acutPrintf("\n[ports %s] %s unreadable", tag, (LPCSTR)handleOf(devices[i]));
      continue;
    }
    for (int k = 0; k < names.GetSize(); ++k) {
      AcGePoint3d at;
      if (ports[k]->getPortPos(at))
        acutPrintf("\n[ports %s] %s %s %.6f %.6f", tag, (LPCSTR)handleOf(devices[i]), (LPCSTR)names[k], at.x, at.y);
    }
  }
}
