// AcGePoint3dArray: the host's array of points in space.
#pragma once

#include "acarray.h"
#include "gepnt3d.h"

typedef AcArray<AcGePoint3d> AcGePoint3dArray;
