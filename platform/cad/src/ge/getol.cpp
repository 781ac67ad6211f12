// The geometry library's global tolerance.
#include "gegbl.h"

AcGeTol AcGeContext::gTol;
