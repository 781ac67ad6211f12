// The geometry library's global names under the short header name that plug-in sources include.
#pragma once

#include "gegbl.h"
