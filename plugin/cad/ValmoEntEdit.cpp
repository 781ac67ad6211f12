// CValmoEnt, properties and editing: lineweight conversions, thickness, elevation and widths, the attribute
// record of an entity, colour, erasing, transforming, exploding, redrawing and highlighting.
#include "ValmoEnt.h"

#include <cstring>

#include <aced.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbhatch.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <dbsymtb.h>
#include "ValmoBlk.h"

namespace {

// Upper bounds in millimetres of the standard weights, each with its code; past the last one: 211.
const struct {
  // The rows must stay in ascending order, since the search takes the first bound that is not
  // below the value.
  double dUpTo;
  // Each code is its bound in hundredths of a millimetre, 0.53 and 53 for example; the conversion
  // back to millimetres depends on this.
  AcDb::LineWeight weight;
} kWeights[] = {
    {0.05, AcDb::LineWeight(5)},  {0.09, AcDb::LineWeight(9)},  {0.13, AcDb::LineWeight(13)},
    {0.15, AcDb::LineWeight(15)}, {0.18, AcDb::LineWeight(18)}, {0.2, AcDb::LineWeight(20)},
    {0.25, AcDb::LineWeight(25)}, {0.3, AcDb::LineWeight(30)},  {0.35, AcDb::LineWeight(35)},
    {0.4, AcDb::LineWeight(40)},  {0.5, AcDb::LineWeight(50)},  {0.53, AcDb::LineWeight(53)},
    {0.6, AcDb::LineWeight(60)},  {0.7, AcDb::LineWeight(70)},  {0.8, AcDb::LineWeight(80)},
    {0.9, AcDb::LineWeight(90)},  {1.0, AcDb::LineWeight(100)}, {1.06, AcDb::LineWeight(106)},
    {1.2, AcDb::LineWeight(120)}, {1.4, AcDb::LineWeight(140)}, {1.58, AcDb::LineWeight(158)},
    {2.0, AcDb::LineWeight(200)},
};

// Calls f with the entity cast to the first kind with a thickness that it is.
template <class F>
bool WithThickness(AcDbEntity* pEnt, F f) {
  // The comma operator runs f and then returns true, so f may return nothing. As p has a different
  // type in each line, f has to be a generic lambda. The casts accept derived classes too.
  if (auto* p = AcDbPolyline::cast(pEnt)) return f(p), true;
  if (auto* p = AcDb2dPolyline::cast(pEnt)) return f(p), true;
  if (auto* p = AcDbLine::cast(pEnt)) return f(p), true;
  if (auto* p = AcDbPoint::cast(pEnt)) return f(p), true;
  if (auto* p = AcDbText::cast(pEnt)) return f(p), true;
  if (auto* p = AcDbCircle::cast(pEnt)) return f(p), true;
  if (auto* p = AcDbArc::cast(pEnt)) return f(p), true;
  if (auto* p = AcDbSolid::cast(pEnt)) return f(p), true;
  if (auto* p = AcDbShape::cast(pEnt)) return f(p), true;
  return false;
}

template <class F>
bool WithElevation(AcDbEntity* pEnt, F f) {
  if (auto* p = AcDbPolyline::cast(pEnt)) return f(p), true;
  if (auto* p = AcDb2dPolyline::cast(pEnt)) return f(p), true;
  if (auto* p = AcDbHatch::cast(pEnt)) return f(p), true;
  return false;
}

// The name in the host's allocation as a CString (the allocation freed).
CString TakeName(char* pszName) {
  // The text is copied before the host's buffer is freed; the reverse order would read freed
  // memory.
  CString strName = pszName ? pszName : "";
  acutDelString(pszName);
  return strName;
}

}  // namespace

// Rounds a width up to the next standard weight: 0.27 is above 0.25 and within 0.3, so it gives
// code 30, and 2.05 is past the table and gives 211. Negative input carries the special settings,
// -3 default, -2 by block and -1 by layer.
AcDb::LineWeight CValmoEnt::DoubleToLnWeight(double dMillimetres) {
  // The limits sit just above the whole numbers so that a slightly inexact -3.0 still matches. The
  // lowest is tested first, because each later test would also accept the lower values.
  if (dMillimetres <= -2.99) return AcDb::kLnWtByLwDefault;
  if (dMillimetres <= -1.99) return AcDb::kLnWtByBlock;
  if (dMillimetres < -0.99) return AcDb::kLnWtByLayer;
  // Takes what is left from -0.99 up to almost zero as weight 0, so small rounding errors do not
  // become 0.05.
  if (dMillimetres < 0.00001) return AcDb::LineWeight(0);
  for (const auto& step : kWeights)
    if (dMillimetres <= step.dUpTo) return step.weight;
  return AcDb::LineWeight(211);
}

double CValmoEnt::LnWeightToDouble(AcDb::LineWeight lineWeight) {
  // Every standard weight converts to its own millimetres, so that DoubleToLnWeight gives it back. By layer,
  // by block and the default have no width of their own: they show the 0.6 that dialogs and widths expect.
  const int iCode = int(lineWeight);
  // These two codes are valid but have no row in the table. 211 becomes 2.11, which lies past the
  // last bound and so converts back to 211.
  if (iCode == 0 || iCode == 211) return iCode / 100.0;
  for (const auto& step : kWeights)
    if (int(step.weight) == iCode) return iCode / 100.0;
  return 0.6;  // not a lineweight of the host
}

// An entity without a thickness gives 0.0, which cannot be told from a real thickness of zero.
double CValmoEnt::GetEntityThickness(AcDbEntity* pEnt) {
  double dThickness = 0.0;
  WithThickness(pEnt, [&](auto* p) { dThickness = p->thickness(); });
  return dThickness;
}

double CValmoEnt::GetEntityThickness(AcDbObjectId id) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) != Acad::eOk) return 0.0;
  const double dThickness = GetEntityThickness(pEnt);
  pEnt->close();
  return dThickness;
}

int CValmoEnt::SetEntityThickness(AcDbEntity* pEnt, double dThickness) {
  // The result is 0 when the entity is of a kind without a thickness; it is then left unchanged.
  return WithThickness(pEnt, [&](auto* p) { p->setThickness(dThickness); }) ? 1 : 0;
}

int CValmoEnt::SetEntityThickness(AcDbObjectId id, double dThickness) {
  // The entity is opened for write because its thickness may change; the pointer version expects
  // that from its callers.
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForWrite) != Acad::eOk) return 0;
  const int iResult = SetEntityThickness(pEnt, dThickness);
  pEnt->close();
  return iResult;
}

double CValmoEnt::GetEntityElevation(AcDbEntity* pEnt) {
  double dElevation = 0.0;
  // Only lightweight and 2d polylines and hatches have an elevation here; for others the 0.0
  // stands.
  WithElevation(pEnt, [&](auto* p) { dElevation = p->elevation(); });
  return dElevation;
}

int CValmoEnt::SetEntityElevation(AcDbEntity* pEnt, double dElevation) {
  return WithElevation(pEnt, [&](auto* p) { p->setElevation(dElevation); }) ? 1 : 0;
}

// Gives the widths of the first segment of a polyline; later segments may differ. Other curves
// have no width, so their lineweight in millimetres serves as both values. With a null curve both
// are -1 and the result is 0.
int CValmoEnt::GetCurveLinewidth(AcDbCurve* pCurve, double& dStartWid, double& dEndWid) {
  dStartWid = dEndWid = -1.0;
  if (pCurve == nullptr) return 0;
  if (AcDbPolyline* pLw = AcDbPolyline::cast(pCurve)) {
    pLw->getConstantWidth(dStartWid);
    // Overwrites the constant width, which is only the fallback for when the widths of segment 0
    // cannot be read.
    pLw->getWidthsAt(0, dStartWid, dEndWid);
    return 1;
  }
  if (AcDb2dPolyline* p2d = AcDb2dPolyline::cast(pCurve)) {
    // The defaults of the polyline hold unless its first vertex can be read, whose own widths then
    // win.
    dStartWid = p2d->defaultStartWidth();
    dEndWid = p2d->defaultEndWidth();
    AcDbObjectIterator* pIter = p2d->vertexIterator();
    if (pIter != nullptr && !pIter->done()) {
      // The vertices of a polyline outside a database have no id to open and are reached by
      // pointer. They are not closed, as nothing here opened them.
      if (AcDb2dVertex* pInMemory = AcDb2dVertex::cast(pIter->entity())) {
        dStartWid = pInMemory->startWidth();
        dEndWid = pInMemory->endWidth();
      } else {
        AcDb2dVertex* pVertex = nullptr;
        if (acdbOpenObject(pVertex, pIter->objectId(), AcDb::kForRead) == Acad::eOk) {
          dStartWid = pVertex->startWidth();
          dEndWid = pVertex->endWidth();
          pVertex->close();
        }
      }
    }
    // The iterator is allocated for the caller, so it is deleted here, also when there was no
    // vertex.
    delete pIter;
    return 1;
  }
  dStartWid = dEndWid = LnWeightToDouble(pCurve->lineWeight());
  return 1;
}

// The meaning of dWidth depends on the curve: drawing units for polylines, millimetres rounded to
// a standard lineweight for other curves.
int CValmoEnt::SetCurveLinewidth(AcDbCurve* pCurve, double& dWidth) {
  if (pCurve == nullptr) return 0;
  if (AcDbPolyline* pLw = AcDbPolyline::cast(pCurve)) return pLw->setConstantWidth(dWidth) == Acad::eOk ? 1 : 0;
  if (AcDb2dPolyline* p2d = AcDb2dPolyline::cast(pCurve)) {
    // The defaults do not reach vertices that store widths of their own, so the vertices are set
    // as well.
    p2d->setDefaultStartWidth(dWidth);
    p2d->setDefaultEndWidth(dWidth);
    Set2dPolylineWidth(p2d, dWidth);
    return 1;
  }
  pCurve->setLineWeight(DoubleToLnWeight(dWidth));
  return 1;
}

// Sets the same start and end width on the vertices that shape the curve. It stops with 0 at the
// first vertex that is held in memory or cannot be opened; vertices before it keep the new width.
int CValmoEnt::Set2dPolylineWidth(AcDb2dPolyline* pPline, double dWidth) {
  if (pPline == nullptr) return 0;
  AcDbObjectIterator* pIter = pPline->vertexIterator();
  int iResult = 1;
  for (; pIter != nullptr && !pIter->done(); pIter->step()) {
    AcDb2dVertex* pVertex = nullptr;
    if (pIter->entity() != nullptr || acdbOpenObject(pVertex, pIter->objectId(), AcDb::kForWrite) != Acad::eOk) {
      iResult = 0;
      break;
    }
    const AcDb::Vertex2dType type = pVertex->vertexType();
    const AcDb::Poly2dType poly = pPline->polyType();
    // In a fit curve every vertex takes the width, in a plain polyline the ordinary ones, and in a
    // splined one only the control vertices, from which the curve is generated.
    const bool bTakes =
        poly == AcDb::k2dFitCurvePoly || (poly == AcDb::k2dSimplePoly && type == AcDb::k2dVertex) ||
        ((poly == AcDb::k2dQuadSplinePoly || poly == AcDb::k2dCubicSplinePoly) && type == AcDb::k2dSplineCtlVertex);
    if (bTakes) {
      pVertex->setStartWidth(dWidth);
      pVertex->setEndWidth(dWidth);
    }
    pVertex->close();
  }
  // Reached by the early break too, so the iterator is freed on both ways out; deleting a null
  // pointer is harmless.
  delete pIter;
  return iResult;
}

int CValmoEnt::GetEntAttribute(AcDbEntity* pEnt, CValmoEntAtt& att) {
  if (pEnt == nullptr) return 0;
  att.m_strClassName = pEnt->isA()->name();
  att.m_strLayer = TakeName(pEnt->layer());
  att.m_strLineType = TakeName(pEnt->linetype());
  att.m_dThickness = GetEntityThickness(pEnt);
  att.m_dElevation = GetEntityElevation(pEnt);
  att.m_uColor = pEnt->colorIndex();
  // Only curves have widths: for other entities these two fields keep what the caller's record
  // held before.
  if (AcDbCurve* pCurve = AcDbCurve::cast(pEnt)) GetCurveLinewidth(pCurve, att.m_dStartWid, att.m_dEndWid);
  att.m_lineWeight = pEnt->lineWeight();
  return 1;
}

int CValmoEnt::GetEntAttribute(AcDbObjectId id, CValmoEntAtt& att) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead) != Acad::eOk) return 0;
  GetEntAttribute(pEnt, att);
  pEnt->close();
  return 1;
}

Acad::ErrorStatus CValmoEnt::SetColorIndex(AcDbObjectId id, int iColor) {
  AcDbEntity* pEnt = nullptr;
  const Acad::ErrorStatus es = acdbOpenAcDbEntity(pEnt, id, AcDb::kForWrite);
  if (es != Acad::eOk) return es;
  // The second argument passes the colour on to subentities, such as the vertices of an old-style
  // polyline.
  pEnt->setColorIndex(Adesk::UInt16(iColor), true);
  pEnt->close();
  return Acad::eOk;
}

// Erasing only marks the object as erased, so it can come back with undo; it still has to be
// closed like any open object.
int CValmoEnt::DelObj(AcDbObjectId id) {
  AcDbObject* pObj = nullptr;
  if (acdbOpenObject(pObj, id, AcDb::kForWrite) != Acad::eOk) return 0;
  pObj->erase();
  pObj->close();
  return 1;
}

int CValmoEnt::DelObj(AcArray<AcDbObjectId> aryIds) {
  // Ids that cannot be opened are passed over, and the result is 1 even then.
  for (int i = 0; i < aryIds.length(); ++i) DelObj(aryIds[i]);
  return 1;
}

int CValmoEnt::EraseBlockFromBlockTable(CString strBlockName) {
  AcDbDatabase* pDb = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* pTable = nullptr;
  if (pDb == nullptr || pDb->getBlockTable(pTable, AcDb::kForWrite) != Acad::eOk) return 0;
  AcDbBlockTableRecord* pRecord = nullptr;
  const Acad::ErrorStatus esOpen = pTable->getAt(strBlockName, pRecord, AcDb::kForWrite);
  // The record is open on its own, so the table can be closed before the lookup result is checked.
  pTable->close();
  if (esOpen != Acad::eOk) return 0;
  // The host refuses a block that a reference still uses: that is a failure, not an erased block.
  const Acad::ErrorStatus esErase = pRecord->erase();
  pRecord->close();
  return esErase == Acad::eOk ? 1 : 0;
}

void CValmoEnt::Transform(AcArray<AcDbObjectId> aryIds, AcGeMatrix3d mat) {
  // Entities that cannot be opened for write are skipped without notice, and the others are still
  // transformed.
  for (int i = 0; i < aryIds.length(); ++i) Transform(aryIds[i], mat);
}

void CValmoEnt::Transform(AcDbObjectId id, AcGeMatrix3d mat) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenAcDbEntity(pEnt, id, AcDb::kForWrite) != Acad::eOk) return;
  pEnt->transformBy(mat);
  pEnt->close();
}

// Breaks each entity up by one level and adds the pieces to the block that owned it. The result
// holds the ids of the pieces, and for an entity that cannot be exploded its own id, so the caller
// can go on with one list. Ids that cannot be opened are left out. The sources are not erased
// here.
AcArray<AcDbObjectId> CValmoEnt::Explode(AcArray<AcDbObjectId> aryIds) {
  AcArray<AcDbObjectId> aryResult;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbEntity* pEnt = nullptr;
    if (acdbOpenAcDbEntity(pEnt, aryIds[i], AcDb::kForWrite) != Acad::eOk) continue;
    // Kept before the close, since the pieces are added only after the source has been closed.
    const AcDbObjectId idOwner = pEnt->ownerId();
    AcDbVoidPtrArray pieces;
    const bool bExploded = pEnt->explode(pieces) == Acad::eOk;
    pEnt->close();
    if (!bExploded) {
      aryResult.append(aryIds[i]);
      continue;
    }
    for (int k = 0; k < pieces.length(); ++k) {
      // explode returns new entities outside any database as untyped pointers, hence the cast;
      // they become visible only once added to a block.
      const AcDbObjectId idPiece = CValmoBlk::AddToBlok(static_cast<AcDbEntity*>(pieces[k]), idOwner, 1);
      if (!idPiece.isNull()) aryResult.append(idPiece);
    }
  }
  return aryResult;
}

// Wraps the id in an array, so both versions treat failures in the same way.
AcArray<AcDbObjectId> CValmoEnt::Explode(AcDbObjectId id) {
  AcArray<AcDbObjectId> aryIds;
  aryIds.append(id);
  return Explode(aryIds);
}

Acad::ErrorStatus CValmoEnt::flushEntity(AcDbObjectId id) {
  AcDbEntity* pEnt = nullptr;
  Acad::ErrorStatus es = acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  // Drawn while still open: the entity is not touched after it is closed.
  es = pEnt->draw();
  pEnt->close();
  // Called after the close, so the screen is refreshed when the entity is no longer held open.
  acedUpdateDisplay();
  return es;
}

Acad::ErrorStatus CValmoEnt::Highlight(AcDbObjectId id, int iOn) {
  // Rejected before the open, so a null id gives eInvalidInput and not the error of a failed open.
  if (id.isNull() || !id.isValid()) return Acad::eInvalidInput;
  AcDbEntity* pEnt = nullptr;
  const Acad::ErrorStatus es = acdbOpenAcDbEntity(pEnt, id, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  if (iOn != 0)
    pEnt->highlight();
  else
    pEnt->unhighlight();
  pEnt->close();
  return Acad::eOk;
}

// Stops at the first entity that fails and returns its error; the ones before it keep their new
// state. An empty array counts as an error, eNullPtr.
Acad::ErrorStatus CValmoEnt::Highlight(AcArray<AcDbObjectId>& aryIds, int iOn) {
  if (aryIds.isEmpty()) return Acad::eNullPtr;
  for (int i = 0; i < aryIds.length(); ++i) {
    const Acad::ErrorStatus es = Highlight(aryIds[i], iOn);
    if (es != Acad::eOk) return es;
  }
  return Acad::eOk;
}
