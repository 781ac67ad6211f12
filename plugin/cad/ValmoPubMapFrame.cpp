// CValmoPub, map frames: the one block reference on layer "TK" whose position is the lower left corner of a
// square sheet, standard (side 500) or half size, and whether the ends of curves touch other curves or the frame.
#include "ValmoPub.h"

#include <memory>

#include <acedads.h>
#include <acutads.h>
#include <afxwin.h>
#include <dbents.h>
#include "RbChain.h"

namespace {

constexpr double kStandardFrameSide = 500.0;
constexpr double kStandardTol = 0.00001;
constexpr double kStandardMargin = 12.0;
constexpr double kHalfSizeMargin = 6.0;
constexpr double kFenceHalfSide = 1.0;

void ShowMessage(LPCSTR pszText) { MessageBox(NULL, pszText, NULL, MB_OK); }

// The frame's reference open for read; null, after the message, when it cannot be opened.
AcDbBlockReference* OpenFrame(AcDbObjectId idFrame) {
  AcDbBlockReference* pFrame = nullptr;
  if (acdbOpenObject(pFrame, idFrame, AcDb::kForRead) != Acad::eOk) {
    ShowMessage("块打开错误");
    return nullptr;
  }
  return pFrame;
}

// The frame's sheet, looked up once however often it is asked for: the messages of a missing or unreadable
// frame show once.
class FrameSheet {
 public:
  // The corners of the sheet; false when there is no frame to read.
  bool Corners(AcArray<AcGePoint3d>& aryFrame) {
    if (!m_bLooked) Look();
    aryFrame = m_aryFrame;
    return m_status != Acad::eFailed;
  }
  Acad::PromptStatus Status() {
    if (!m_bLooked) Look();
    return m_status;
  }

 private:
  void Look() {
    m_bLooked = true;
    m_status = CValmoPub::JudgeIsStandard();
    AcGePoint3d ptBase;
    if (m_status == Acad::eFailed || !CValmoPub::GetMapBasePoint(m_status == Acad::eNormal, ptBase)) {
      m_status = Acad::eFailed;
      return;
    }
    CValmoPub::GetFramePos(m_status == Acad::eNormal ? 1.0 : 0.5, ptBase, m_aryFrame);
  }

  bool m_bLooked = false;
  Acad::PromptStatus m_status = Acad::eFailed;
  AcArray<AcGePoint3d> m_aryFrame;
};

// The ids a fence through the points selects; empty when it selects nothing.
AcArray<AcDbObjectId> FenceIds(const AcArray<AcGePoint3d>& aryFence) {
  AcArray<AcDbObjectId> aryIds;
  RbChain pPoints(CValmoPub::PtArrayToRb(aryFence));
  ads_name ss;
  if (acedSSGet("F", pPoints.get(), nullptr, nullptr, ss) != RTNORM) return aryIds;
  CValmoPub::ChangeSSNameToObjId(ss, aryIds);
  acedSSFree(ss);
  return aryIds;
}

bool PointOnFrameBorder(const AcGePoint3d& pt, FrameSheet& sheet) {
  AcArray<AcGePoint3d> aryFrame;
  if (!sheet.Corners(aryFrame)) return false;
  for (int j = 0; j < 4; ++j) {
    AcDbLine edge(aryFrame[j], aryFrame[(j + 1) % 4]);
    if (CValmoPub::isPointOnCurve(pt, &edge)) return true;
  }
  return false;
}

// Whether the point touches a curve other than the own entity, or the frame's border when a block reference
// lies in the way; false after a message when an entity cannot be opened.
bool PointTouches(AcDbObjectId idOwn, const AcGePoint3d& pt, FrameSheet& sheet) {
  const double h = kFenceHalfSide;
  AcArray<AcGePoint3d> aryFence;
  aryFence.append(AcGePoint3d(pt.x - h, pt.y - h, 0.0));
  aryFence.append(AcGePoint3d(pt.x + h, pt.y - h, 0.0));
  aryFence.append(AcGePoint3d(pt.x + h, pt.y + h, 0.0));
  aryFence.append(AcGePoint3d(pt.x - h, pt.y - h, 0.0));
  const AcArray<AcDbObjectId> aryIds = FenceIds(aryFence);
  for (int i = 0; i < aryIds.length(); ++i) {
    if (aryIds[i] == idOwn) continue;
    AcDbEntity* pEnt = nullptr;
    if (acdbOpenObject(pEnt, aryIds[i], AcDb::kForRead) != Acad::eOk) {
      ShowMessage("实体打开出错！");
      return false;
    }
    bool bTouches = false;
    if (AcDbCurve* pCurve = AcDbCurve::cast(pEnt))
      bTouches = CValmoPub::isPointOnCurve(pt, pCurve);
    else if (AcDbBlockReference::cast(pEnt) != nullptr)
      bTouches = PointOnFrameBorder(pt, sheet);
    pEnt->close();
    if (bTouches) return true;
  }
  return false;
}

// 0 none, 1 the start, 2 the end, 3 both.
int EndsTouching(AcDbObjectId idOwn, const AcGePoint3d& ptStart, const AcGePoint3d& ptEnd) {
  FrameSheet sheet;
  int iEnds = PointTouches(idOwn, ptStart, sheet) ? 1 : 0;
  if (PointTouches(idOwn, ptEnd, sheet)) iEnds = iEnds == 1 ? 3 : 2;
  return iEnds;
}

}  // namespace

bool CValmoPub::GetMapFrame(AcDbObjectId& idFrame) {
  RbChain pFilter(acutBuildList(-4, "<and", RTDXF0, "INSERT", 8, "TK", 100, "AcDbBlockReference", -4, "and>", 0));
  ads_name ss;
  if (acedSSGet("X", nullptr, nullptr, pFilter.get(), ss) == RTNORM) {
    AcArray<AcDbObjectId> aryIds;
    AdsNameToObjIdArray(ss, aryIds);
    acedSSFree(ss);
    if (aryIds.length() == 1) {
      idFrame = aryIds[0];
      return true;
    }
  }
  ShowMessage("没有图廓线");
  return false;
}

Acad::PromptStatus CValmoPub::JudgeIsStandard() {
  AcDbObjectId idFrame;
  if (!GetMapFrame(idFrame)) return Acad::eFailed;
  AcDbBlockReference* pFrame = OpenFrame(idFrame);
  if (pFrame == nullptr) return Acad::eFailed;
  AcDbExtents extents;
  const Acad::ErrorStatus es = pFrame->geomExtentsBestFit(extents, AcGeMatrix3d::kIdentity);
  pFrame->close();
  if (es != Acad::eOk) return Acad::eError;
  const double dWidth = extents.maxPoint().x - extents.minPoint().x;
  return dWidth - kStandardFrameSide > -kStandardTol ? Acad::eNormal : Acad::eError;
}

bool CValmoPub::GetMapBasePoint(bool, AcGePoint3d& ptBase) {
  AcDbObjectId idFrame;
  if (!GetMapFrame(idFrame)) return false;
  AcDbBlockReference* pFrame = OpenFrame(idFrame);
  if (pFrame == nullptr) return false;
  ptBase = pFrame->position();
  ptBase.z = 0.0;
  pFrame->close();
  return true;
}

void CValmoPub::GetFramePos(double dFactor, AcGePoint3d ptBase, AcArray<AcGePoint3d>& aryFrame) {
  const double dSide = kStandardFrameSide * dFactor;
  aryFrame.setLogicalLength(0);
  aryFrame.append(ptBase);
  aryFrame.append(AcGePoint3d(ptBase.x + dSide, ptBase.y, 0.0));
  aryFrame.append(AcGePoint3d(ptBase.x + dSide, ptBase.y + dSide, 0.0));
  aryFrame.append(AcGePoint3d(ptBase.x, ptBase.y + dSide, 0.0));
}

void CValmoPub::GetFrameBufList(resbuf*& pFrameList, resbuf*& pBufferList) {
  FrameSheet sheet;
  AcArray<AcGePoint3d> aryFrame;
  if (!sheet.Corners(aryFrame)) return;
  const double m = sheet.Status() == Acad::eNormal ? kStandardMargin : kHalfSizeMargin;
  const double x0 = aryFrame[0].x, y0 = aryFrame[0].y, x1 = aryFrame[1].x, y2 = aryFrame[2].y;
  const auto Square = [](double dLeft, double dBottom, double dRight, double dTop) {
    AcArray<AcGePoint3d> aryPts;
    aryPts.append(AcGePoint3d(dLeft, dBottom, 0.0));
    aryPts.append(AcGePoint3d(dRight, dBottom, 0.0));
    aryPts.append(AcGePoint3d(dRight, dTop, 0.0));
    aryPts.append(AcGePoint3d(dLeft, dTop, 0.0));
    aryPts.append(AcGePoint3d(dLeft, dBottom, 0.0));
    return PtArrayToRb(aryPts);
  };
  pFrameList = Square(x0, y0, x1, y2);
  pBufferList = Square(x0 - m, y0 - m, x1 + m, y2 + m);
}

bool CValmoPub::isHangingPoint(AcDbObjectId idOwn, AcGePoint3d pt) {
  FrameSheet sheet;
  return PointTouches(idOwn, pt, sheet);
}

bool CValmoPub::isHangingLine(AcDbObjectId idOwn, AcGePoint3d ptStart, AcGePoint3d ptEnd, int& iEnds) {
  iEnds = EndsTouching(idOwn, ptStart, ptEnd);
  return iEnds != 0;
}

bool CValmoPub::isHangingLine(AcDbCurve* pCurve, int& iEnds) {
  iEnds = 0;
  AcGePoint3d ptStart, ptEnd;
  if (pCurve == nullptr || pCurve->getStartPoint(ptStart) != Acad::eOk || pCurve->getEndPoint(ptEnd) != Acad::eOk)
    return false;
  iEnds = EndsTouching(pCurve->objectId(), ptStart, ptEnd);
  return iEnds != 0;
}

bool CValmoPub::IsCurveTouchFrame(AcDbCurve* pCurve, int& iEdge) {
  iEdge = 0;
  FrameSheet sheet;
  AcArray<AcGePoint3d> aryFrame;
  return pCurve != nullptr && sheet.Corners(aryFrame) && IsCurveTouchFrame(pCurve, aryFrame, iEdge);
}
