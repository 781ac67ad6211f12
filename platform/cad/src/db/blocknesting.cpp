// Blocks within blocks: walked without recursion, so that deep nesting costs no stack.
#include "blocknesting.h"

#include <unordered_set>
#include <vector>

#include "dbents.h"
#include "dbsymtb.h"
#include "objecttable.h"
#include "pfdbaccess.h"

// Follows block references from one block with an explicit stack until target turns up or the
// stack is empty. The seen set expands each block once, so shared or circular nesting still ends.
// Erased references and ids without a block record lead no further.
bool pfBlockReaches(const AcDbObjectId& from, const AcDbObjectId& target) {
  std::vector<AcDbObjectId> pending = {from};
  std::unordered_set<AcDbStub*> seen;
  while (!pending.empty()) {
    const AcDbObjectId block = pending.back();
    pending.pop_back();
    if (block == target) return true;
    const auto* record = pfPeek<AcDbBlockTableRecord>(block);
    if (record == nullptr || !seen.insert(static_cast<AcDbStub*>(block)).second) continue;
    for (const AcDbObjectId& id : PfDbAccess::entities(record))
      if (const auto* reference = pfPeek<AcDbBlockReference>(id); reference != nullptr && !id.isErased())
        pending.push_back(reference->blockTableRecord());
  }
  return false;
}
