// MFC collection templates: CArray, CList and CMap.
#pragma once

#include "afx.h"
