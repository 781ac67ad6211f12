// loadBitmapFile: reads a ".bmp" file into a device-dependent bitmap of the screen (and its palette), checking the
// file's layout first so that a short or crafted file fails cleanly.
#pragma once

#include <afxwin.h>

// Replaces what the bitmap object held. When a palette object is given and the picture has at most 256 colours,
// it also receives the picture's palette. 1 on success, 0 otherwise (the objects are then left as they were).
int loadBitmapFile(LPCSTR path, CBitmap& bitmap, CPalette* palette = NULL);
