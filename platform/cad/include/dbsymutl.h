// AcDbSymbolUtilities: the host's services on symbol tables, as far as the plug-ins use them: the ids of a drawing's
// layout blocks.
#pragma once

#include "dbid.h"

class AcDbDatabase;

namespace AcDbSymbolUtilities {

class PF_API Services {
 public:
  virtual ~Services();
  // The id of the drawing's "*Model_Space" block table record; null for a null database.
  virtual AcDbObjectId blockModelSpaceId(AcDbDatabase* pDb) const;
  // The id of the drawing's "*Paper_Space" block table record; null for a null database.
  virtual AcDbObjectId blockPaperSpaceId(AcDbDatabase* pDb) const;
};

// The host's one instance of the services.
PF_API const Services* servicesPtr();

}  // namespace AcDbSymbolUtilities

#define acdbSymUtil() AcDbSymbolUtilities::servicesPtr()
