// CValmoScale: the drawing scale and the plot scale that a drawing carries on its model-space block, so that every
// drawing holds its own scales.
#pragma once

#include "KorvelExport.h"

class AcDbDatabase;

// Applications of the model-space block whose text values are the scales.
#define VALMO_DRAW_SCALE_APP "绘图比例"
#define VALMO_PLOT_SCALE_APP "出图比例"

class KORVEL_API CValmoScale {
 public:
  // A scale below this (absent, empty, not a number, negative) reads as 1.
  static constexpr double MIN_SCALE = 0.0001;

  ~CValmoScale() {}
  CValmoScale& operator=(const CValmoScale&) { return *this; }

  // The scales of the drawing; 1.0 for a drawing without them and for a null database.
  static double GetDrawScale(AcDbDatabase* pDb);
  static double GetPlotScale(AcDbDatabase* pDb);

 protected:
  CValmoScale() {}
};
