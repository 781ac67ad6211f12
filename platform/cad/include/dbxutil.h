// Conversions between the world, the current UCS and object coordinate systems.
#pragma once

#include "adsdef.h"
#include "dbmain.h"

// With vec set, p is a direction (no translation).
PF_API bool acdbUcs2Wcs(const ads_point p, ads_point q, bool vec);
PF_API bool acdbWcs2Ucs(const ads_point p, ads_point q, bool vec);
PF_API bool acdbWcs2Ecs(const ads_point p, ads_point q, const ads_point normal, bool vec);
PF_API bool acdbEcs2Wcs(const ads_point p, ads_point q, const ads_point normal, bool vec);
// The current UCS of the database (the working one when null), as the matrix from UCS to world.
PF_API bool acdbUcsMatrix(AcGeMatrix3d& mat, AcDbDatabase* pDb = nullptr);
