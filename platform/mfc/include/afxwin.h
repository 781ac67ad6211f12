// MFC window-level subset; for now the message box helpers.
#pragma once

#include "afx.h"
