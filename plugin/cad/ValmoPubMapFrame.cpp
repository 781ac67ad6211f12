// CValmoPub, map frames: the corners of a frame's square sheet.
#include "ValmoPub.h"

namespace {

constexpr double kStandardFrameSide = 500.0;

}  // namespace

void CValmoPub::GetFramePos(double dFactor, AcGePoint3d ptBase, AcArray<AcGePoint3d>& aryFrame) {
  const double dSide = kStandardFrameSide * dFactor;
  aryFrame.setLogicalLength(0);
  aryFrame.append(ptBase);
  aryFrame.append(AcGePoint3d(ptBase.x + dSide, ptBase.y, 0.0));
  aryFrame.append(AcGePoint3d(ptBase.x + dSide, ptBase.y + dSide, 0.0));
  aryFrame.append(AcGePoint3d(ptBase.x, ptBase.y + dSide, 0.0));
}
