// CValmoLinePub: the wire object (drawing a wire point by point, or making an existing polyline or a list of points
// a wire of a type) and the conversion of a wire's label position to and from the form that a label style keeps,
// relative to the wire's first segment.
#include "ValmoLinePub.h"

#include <acedads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbobjptr.h>
#include <dbpl.h>
#include <gevec3d.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include "CodeTables.h"
#include "DesignerChoice.h"
#include "GloableVar.h"
#include "ValmoDevKeys.h"
#include "ValmoEnt.h"
#include "ValmoLayerOpr.h"
#include "ValmoLockedLayer.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

const double kMinSegment = 1e-6;
// A measure a hair short of a whole number counts as that number: the stored form is made of integers and must
// come back from the point made from it.
const double kWholeTol = 1e-9;
const char* const kStartPrompt = "\n指定起点:";
const char* const kNextPrompt = "\n指定下一点:";
// The "Valmo" item that holds a wire's type name.
const int kDevNamePos = 2;

// The integer part, toward zero.
double WholePart(double d) { return d < 0.0 ? -std::floor(-d + kWholeTol) : std::floor(d + kWholeTol); }

// The wire's first segment, from p0 to p1; false when the entity is no polyline with a first segment of some
// length.
bool FirstSegment(AcDbObjectId idWire, AcGePoint3d& p0, AcGePoint3d& p1) {
  AcDbObjectPointer<AcDbPolyline> pWire(idWire, AcDb::kForRead);
  if (pWire.openStatus() != Acad::eOk || pWire->numVerts() < 2) return false;
  pWire->getPointAt(0, p0);
  pWire->getPointAt(1, p1);
  return p0.distanceTo(p1) >= kMinSegment;
}

// The unit normal to the left of p0 -> p1, in the plane of the drawing.
AcGeVector3d LeftNormal(const AcGePoint3d& p0, const AcGePoint3d& p1) {
  AcGeVector3d dir(p1.x - p0.x, p1.y - p0.y, 0.0);
  dir.normalize();
  return AcGeVector3d(-dir.y, dir.x, 0.0);
}

// The wire type's layer; when the drawing no longer has it (scxc deleted it), it is made again as the layer scheme
// gives it rather than leave the wire on layer 0.
void SetWireLayer(AcDbPolyline* pPline, const char* szLayer) {
  if (pPline->setLayer(szLayer) == Acad::eOk) return;
  AcDbDatabase* pDb =
      pPline->database() != NULL ? pPline->database() : acdbHostApplicationServices()->workingDatabase();
  pPline->setLayer(CValmoLayerOpr::GetName(szLayer, 1, pDb));
}

// The wire type's attributes on the polyline; a width is given again after every new vertex, whose widths are -1.
void ApplyLineParam(const CValmoLinePub& line, AcDbPolyline* pPline) {
  pPline->setConstantWidth(line.m_dWidth);
  if (!line.m_strLineType.IsEmpty()) pPline->setLinetype(line.m_strLineType);
  if (line.m_iColor != -1) pPline->setColorIndex(Adesk::UInt16(line.m_iColor));
  if (line.m_szLayer[0] != '\0') SetWireLayer(pPline, line.m_szLayer);
}

void AppendVertex(AcDbPolyline* pPline, const AcGePoint3d& pt) {
  pPline->addVertexAt(pPline->numVerts(), AcGePoint2d(pt.x, pt.y), 0.0, -1.0, -1.0);
}

// A new polyline through the points with the wire type's attributes, appended to model space; null when the
// drawing refuses it.
AcDbObjectId AddPolyline(const CValmoLinePub& line, const AcArray<AcGePoint3d>& aryPts) {
  std::unique_ptr<AcDbPolyline> pPline(new AcDbPolyline);
  for (int i = 0; i < aryPts.length(); ++i) AppendVertex(pPline.get(), aryPts[i]);
  ApplyLineParam(line, pPline.get());
  const AcDbObjectId id = CValmoEnt::AddEntityToModelSpace(pPline.get(), 1);
  if (!id.isNull()) pPline.release();
  return id;
}

AcGePoint3d ToPoint(const ads_point pt) { return AcGePoint3d(pt[X], pt[Y], pt[Z]); }

// The start point (no empty answer) and the next one; false for any answer but two points.
bool AskFirstSegment(AcArray<AcGePoint3d>& aryPts) {
  ads_point ptStart, ptNext;
  acedInitGet(1, NULL);
  if (acedGetPoint(NULL, kStartPrompt, ptStart) != RTNORM) return false;
  if (acedGetPoint(ptStart, kNextPrompt, ptNext) != RTNORM) return false;
  aryPts.setLogicalLength(0);
  aryPts.append(ToPoint(ptStart));
  aryPts.append(ToPoint(ptNext));
  return true;
}

void Erase(AcDbObjectId id) {
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForWrite);
  if (pEnt.openStatus() == Acad::eOk) pEnt->erase();
}

}  // namespace

CValmoLinePub::CValmoLinePub() : m_dWidth(0.0), m_iColor(-1) { m_szLayer[0] = '\0'; }

CValmoLinePub::~CValmoLinePub() {}

int CValmoLinePub::initLineParam() {
  tagTwDevSet* pType = NULL;
  if (!g_LeaderSetMap.Lookup(m_strDevName, pType) || pType == NULL) return 0;
  m_strLineType = pType->Type;
  m_dWidth = std::atof(pType->Wid);
  if (g_CGloableVar.lineWidByScale != 0) m_dWidth = m_dWidth * g_CGloableVar.scaleProduct();
  m_iColor = std::atoi(pType->Col);
  strncpy(m_szLayer, pType->ByLayer, sizeof(m_szLayer) - 1);
  m_szLayer[sizeof(m_szLayer) - 1] = '\0';
  return 1;
}

CString CValmoLinePub::drawPolyLine() {
  initLineParam();
  AcArray<AcGePoint3d> aryPts;
  if (!AskFirstSegment(aryPts)) return "";
  AcDbObjectId id = AddPolyline(*this, aryPts);
  if (id.isNull()) return "";
  AcGePoint3d ptLast = aryPts.last();
  for (;;) {
    if (m_strDevName != g_strCurBlkName) {
      // Another wire type was chosen meanwhile: the wire starts again in that type.
      m_strDevName = g_strCurBlkName;
      Erase(id);
      initLineParam();
      if (!AskFirstSegment(aryPts)) return "";
      id = AddPolyline(*this, aryPts);
      if (id.isNull()) return "";
      ptLast = aryPts.last();
    }
    ads_point ptBase = {ptLast.x, ptLast.y, ptLast.z}, ptNext;
    const int iResult = acedGetPoint(ptBase, kNextPrompt, ptNext);
    if (iResult == RTNORM) {
      AcDbObjectPointer<AcDbPolyline> pPline(id, AcDb::kForWrite);
      if (pPline.openStatus() != Acad::eOk) return "";
      initLineParam();
      ptLast = ToPoint(ptNext);
      AppendVertex(pPline.object(), ptLast);
      pPline->setConstantWidth(m_dWidth);
    } else if (iResult == RTNONE) {
      CValmoEnt::flushEntity(id);
      CString strHandle;
      CValmoPub::ObjectIdToHandleStr(id, strHandle);
      return strHandle;
    } else if (iResult == RTCAN) {
      Erase(id);
      return "";
    } else if (iResult == RTERROR) {
      return "";
    }
  }
}

int CValmoLinePub::drawDevLine(CString /*strLineType*/) {
  m_strDevName = g_strCurBlkName;
  if (CValmoLockedLayer::refusesWires(m_strDevName)) return 0;
  const CString strHandle = drawPolyLine();
  if (strHandle.IsEmpty()) return 0;
  if (!makeWire(strHandle)) return 0;
  if (!devLink()) return 0;
  AcDbObjectId id;
  if (CValmoPub::HandleStrToObjectId(strHandle, id)) CValmoEnt::flushEntity(id);
  return 1;
}

int CValmoLinePub::makeWire(CString strHandle) {
  AcDbObjectId id;
  if (!CValmoPub::HandleStrToObjectId(strHandle, id)) return 0;
  {
    AcDbObjectPointer<AcDbPolyline> pPline(id, AcDb::kForWrite);
    // Only a lightweight polyline is a wire; anything else is none of this object's business.
    if (pPline.openStatus() != Acad::eOk) return 0;
    ApplyLineParam(*this, pPline.object());
  }
  if (m_propDef.setProp(CValmoPropDef::kDevHandle, strHandle, 0) && writeFirstData()) return 1;
  // A polyline without its wire data would be a wire nobody can link or annotate.
  Erase(id);
  return 0;
}

void CValmoLinePub::drawDevLine(CString strLineType, CString strHandle, int bLink) {
  m_strDevName = strLineType;
  initLineParam();
  if (!makeWire(strHandle) || bLink == 0 || !devLink()) return;
  AcDbObjectId id;
  if (CValmoPub::HandleStrToObjectId(strHandle, id)) CValmoEnt::flushEntity(id);
}

AcDbObjectId CValmoLinePub::drawDevLine(CString strLineType, AcArray<AcGePoint3d> aryPts, int bLink) {
  if (aryPts.length() < 2) return AcDbObjectId::kNull;
  // A polyline on a locked layer could neither take its wire data nor be erased again.
  if (CValmoLockedLayer::refusesWires(strLineType)) return AcDbObjectId::kNull;
  m_strDevName = strLineType;
  initLineParam();
  const AcDbObjectId idNew = AddPolyline(*this, aryPts);
  if (idNew.isNull()) return AcDbObjectId::kNull;
  CValmoEnt::flushEntity(idNew);
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(idNew, strHandle);
  if (!makeWire(strHandle)) return AcDbObjectId::kNull;
  if (bLink != 0 && devLink()) CValmoEnt::flushEntity(idNew);
  AcDbObjectId id;
  CValmoPub::HandleStrToObjectId(strHandle, id);
  return id;
}

void CValmoLinePub::copyDevLine(AcDbObjectId idSource, AcGeMatrix3d mat) {
  CString strType;
  if (!CValmoXData::GetXdataByPos(idSource, CValmoDevKeys::kValmo, strType, kDevNamePos) || strType.IsEmpty()) return;
  AcDbEntity* pCopy = NULL;
  {
    AcDbObjectPointer<AcDbPolyline> pSource(idSource, AcDb::kForRead);
    if (pSource.openStatus() != Acad::eOk || pSource->getTransformedCopy(mat, pCopy) != Acad::eOk) return;
  }
  std::unique_ptr<AcDbEntity> copy(pCopy);
  // The copy is a new wire: the source's handle, ports and links are not its own.
  CValmoXData::delAllXData(copy.get());
  const AcDbObjectId idCopy = CValmoEnt::AddEntityToModelSpace(copy.get(), 1);
  if (idCopy.isNull()) return;
  copy.release();
  CString strHandle;
  CValmoPub::ObjectIdToHandleStr(idCopy, strHandle);
  drawDevLine(strType, strHandle, 1);
}

int CValmoLinePub::makePorpScalePos(AcDbObjectId idWire, AcGePoint3d& pt) {
  AcGePoint3d p0, p1;
  if (!FirstSegment(idWire, p0, p1)) return 0;
  const AcGeVector3d offset(pt.x - p0.x, pt.y - p0.y, 0.0);
  if (offset.length() < kMinSegment) {
    pt.set(0.0, 0.0, 0.0);
    return 1;
  }
  const double dLengths = WholePart(offset.length() / p0.distanceTo(p1));
  const double dSide = WholePart(offset.dotProduct(LeftNormal(p0, p1)));
  pt.set(dLengths, dSide, pt.z);
  return 1;
}

int CValmoLinePub::getPorpScalePos(AcDbObjectId idWire, AcGePoint3d& pt) {
  AcGePoint3d p0, p1;
  if (!FirstSegment(idWire, p0, p1)) return 0;
  const AcGePoint3d ptLabel = p0 + (p1 - p0) * pt.x + LeftNormal(p0, p1) * pt.y;
  pt.set(ptLabel.x, ptLabel.y, pt.z);
  return 1;
}
