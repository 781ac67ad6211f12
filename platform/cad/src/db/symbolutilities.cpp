// The host's symbol-table services: the layout blocks of a drawing.
#include "dbsymutl.h"

#include "pfdbaccess.h"

namespace AcDbSymbolUtilities {

Services::~Services() = default;

AcDbObjectId Services::blockModelSpaceId(AcDbDatabase* pDb) const {
  return pDb == nullptr ? AcDbObjectId() : PfDbAccess::modelSpaceId(pDb);
}

AcDbObjectId Services::blockPaperSpaceId(AcDbDatabase* pDb) const {
  return pDb == nullptr ? AcDbObjectId() : PfDbAccess::paperSpaceId(pDb);
}

const Services* servicesPtr() {
  static const Services services;
  return &services;
}

}  // namespace AcDbSymbolUtilities
