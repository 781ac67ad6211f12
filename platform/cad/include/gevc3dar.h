// AcGeVector3dArray: the host's array of vectors in space (derivatives, tangents).
#pragma once

#include "acarray.h"
#include "gevec3d.h"

typedef AcArray<AcGeVector3d> AcGeVector3dArray;
