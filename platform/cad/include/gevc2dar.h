// AcGeVector2dArray: the host's array of vectors in the plane.
#pragma once

#include "acarray.h"
#include "gevec2d.h"

typedef AcArray<AcGeVector2d> AcGeVector2dArray;
