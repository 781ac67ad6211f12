// Declarations of this Windows header that the system uses; see the implementation files in src/.
#pragma once

#include "windef.h"
#include "winerror.h"
