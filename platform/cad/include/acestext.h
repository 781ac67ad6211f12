// The name of an Acad::ErrorStatus as text ("eOk", "eWasOpenForWrite", ...).
#pragma once

#include "acadstrc.h"

PF_API const char* acadErrorStatusText(Acad::ErrorStatus es);
