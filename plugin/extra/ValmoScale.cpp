// CValmoScale: the scales read from the extended data of the drawing's model-space block.
#include "ValmoScale.h"

#include <cmath>
#include <cstdlib>

#include <dbsymutl.h>

#include "ValmoXData.h"

namespace {

double ReadScale(AcDbDatabase* pDb, const char* app) {
  if (pDb == nullptr) return 1.0;
  const AcDbObjectId modelSpace = acdbSymUtil()->blockModelSpaceId(pDb);
  const double scale = atof(CValmoXData::GetXData(modelSpace, app));
  // "nan" and "inf" read as numbers but are no scale.
  return std::isfinite(scale) && scale >= CValmoScale::MIN_SCALE ? scale : 1.0;
}

}  // namespace

double CValmoScale::GetDrawScale(AcDbDatabase* pDb) { return ReadScale(pDb, VALMO_DRAW_SCALE_APP); }

double CValmoScale::GetPlotScale(AcDbDatabase* pDb) { return ReadScale(pDb, VALMO_PLOT_SCALE_APP); }
