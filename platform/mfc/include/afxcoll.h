// Part of the MFC core subset; included through afx.h.
#pragma once

#include "afxobj.h"
#include "afxstr.h"
