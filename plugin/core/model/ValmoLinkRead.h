// What the port search reads of a wire in one go rather than through the general readers, each of which reads the
// entity afresh.
#pragma once

#include <acarray.h>
#include <afx.h>
#include <dbid.h>
#include <gepnt3d.h>
#include <vector>

// A port's linked count as it is read: the count stored, unless fewer of the handles listed are of live entities
// (links whose entities are gone leave their room free).
inline int LinkedCountOf(int iStored, int iListed, int iLive) {
  return iListed > 0 && iLive < iStored ? iLive : iStored;
}

// The ports of an entity as getAllPortInfoFromXData reads them, with what each port's linked count is made of, so
// that a link listed on a port later can be brought into a copy kept of them.
struct CValmoPortTable {
  struct Counts {
    int iStored;  // item 3 of the port entry, 0 without one
    int iListed;  // its handles
    int iLive;    // of them, those of live entities
  };
  AcArray<AcGePoint3d> aryPts;
  AcArray<int> aryKinds, aryCanLink, aryLinked;
  std::vector<Counts> counts;
};

// getAllPortInfoFromXData's reading into an empty table: 0 where it gives 0.
int ReadPortTable(const AcDbObjectId& id, CValmoPortTable& table);

// The kinds that the entity's link records give for the entities listed at its port strPort, in the order they are
// listed: the handles of that port, then their records, as the two getLinkedDevPerPort read them, from one read of
// the two applications. 0 when the handle does not resolve, the entity cannot be opened, it has no such port or its
// link records break off.
int ReadLinkedKindsAtPort(const CString& strHandle, const CString& strPort, AcArray<int>& aryKinds);
