// The list interface as one include: value records, utility functions and the editor's functions.
#pragma once

#include "acedads.h"
#include "acutads.h"
#include "adsdef.h"
