// CValmoCopyLinks: the link records of devices and wires that a copy brought along. A copy is a new device: it keeps
// the links among the entities copied together (both ends then name the copies) and drops every other one, so that
// no copy names an entity that does not name it back and nothing done to a copy reaches the original's wires.
#pragma once

#include <dbidmap.h>

class CValmoCopyLinks {
 public:
  // Rewrites the link records of every copy of the mapping that carries the system's data; the number of copies
  // rewritten.
  static int followCopies(const AcDbIdMapping& idMap);
};
