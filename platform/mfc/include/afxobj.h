// Part of the MFC core subset; included through afx.h.
#pragma once

#include <windows.h>
