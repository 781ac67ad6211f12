// AcGeVoidPointerArray: the host's array of untyped pointers (lists of curves, pieces of a split).
#pragma once

#include "acarray.h"

typedef AcArray<void*> AcGeVoidPointerArray;
