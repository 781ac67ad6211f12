// CSabrinSelection: the host's selection set as a guard.
#include "SabrinSelection.h"

#include <acedads.h>
#include <adscodes.h>
#include <dbmain.h>

// Holds one selection set of the host: select takes it, ids turns its entries into object ids, and
// free gives it back, at the latest from the destructor. The flag m_bHeld tells whether m_ss names
// a live set, so free may be called early or repeatedly.
CSabrinSelection::CSabrinSelection() : m_bHeld(false) { m_ss[0] = m_ss[1] = 0; }

CSabrinSelection::~CSabrinSelection() { free(); }

int CSabrinSelection::select(const char* mode, const resbuf* filter) {
  free();
  if (acedSSGet(mode, NULL, NULL, filter, m_ss) != RTNORM) return 0;
  // Marked as held before the length is asked, so a set that proves empty is still freed later.
  m_bHeld = true;
  Adesk::Int32 length = 0;
  return acedSSLength(m_ss, &length) == RTNORM && length > 0 ? 1 : 0;
}

AcArray<AcDbObjectId> CSabrinSelection::ids() const {
  AcArray<AcDbObjectId> result;
  Adesk::Int32 length = 0;
  if (!m_bHeld || acedSSLength(m_ss, &length) != RTNORM) return result;
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name ent;
    AcDbObjectId id;
    if (acedSSName(m_ss, i, ent) == RTNORM && acdbGetObjectId(id, ent) == Acad::eOk) result.append(id);
  }
  return result;
}

void CSabrinSelection::free() {
  if (!m_bHeld) return;
  acedSSFree(m_ss);
  m_bHeld = false;
}
