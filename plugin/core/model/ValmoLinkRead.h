// What the port search reads of a wire in one go rather than through the general readers, each of which reads the
// entity afresh.
#pragma once

#include <acarray.h>
#include <afx.h>

// The kinds that the entity's link records give for the entities listed at its port strPort, in the order they are
// listed: the handles of that port, then their records, as the two getLinkedDevPerPort read them, from one read of
// the two applications. 0 when the handle does not resolve, the entity cannot be opened, it has no such port or its
// link records break off.
int ReadLinkedKindsAtPort(const CString& strHandle, const CString& strPort, AcArray<int>& aryKinds);
