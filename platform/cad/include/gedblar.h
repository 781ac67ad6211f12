// AcGeDoubleArray: the host's array of reals (parameters, knots, weights).
#pragma once

#include "acarray.h"

typedef AcArray<double> AcGeDoubleArray;
