// AcGePoint2dArray: the host's array of points in the plane.
#pragma once

#include "acarray.h"
#include "gepnt2d.h"

typedef AcArray<AcGePoint2d> AcGePoint2dArray;
