// Pictures of windows and bitmaps for tests and for looking: a window composed with its visible children in
// z-order, read back as pixels or written to a PNG file.
#pragma once

#include <vector>

#include "windef.h"

// Paints what is pending in the window and its visible children (as UpdateWindow does), then composes them into a
// new 32-bit DIB section of the window's size, which the caller deletes. Null for a window that does not exist.
PF_API HBITMAP PfCaptureWindow(HWND hwnd);

// The composed window's pixels, row by row from the top, as COLORREF values (0x00BBGGRR).
PF_API BOOL PfCapturePixels(HWND hwnd, std::vector<COLORREF>& pixels, int& width, int& height);

// A bitmap's pixels, row by row from the top, as COLORREF values (a monochrome bitmap as black and white).
PF_API BOOL PfBitmapPixels(HBITMAP bitmap, std::vector<COLORREF>& pixels, int& width, int& height);

// Writes a PNG file at a host path (UTF-8); FALSE with the reason in the platform log when it cannot be written.
PF_API BOOL PfSaveWindowPng(HWND hwnd, const char* hostPathUtf8);
PF_API BOOL PfSaveBitmapPng(HBITMAP bitmap, const char* hostPathUtf8);
