// The drawing window's view as the editor reads it for its view variables (SCREENSIZE, VIEWCTR, VIEWSIZE) and its
// pick box. The window is the host's: the host wing registers how to read it, so the editor names no host function.
#pragma once

#include "gepnt3d.h"

struct PfViewState {
  AcGePoint3d center = AcGePoint3d(0, 0, 0);  // what the window shows, in drawing units
  double height = 300.0;
  int widthPixels = 800;  // the window's client area
  int heightPixels = 600;
};

// Fills in what differs from the defaults above, which stand while nothing is registered.
typedef void (*PfViewQuery)(PfViewState& state);
void pfSetViewQuery(PfViewQuery query);
