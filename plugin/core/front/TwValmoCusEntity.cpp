// CTwValmoCusEntity: its class, the preview references that follow the computed positions, what it draws and
// what it files. The layouts themselves are computed in TwValmoCusEntityLayouts.cpp.
#include "TwValmoCusEntity.h"

#include <cmath>
#include <limits>

#include <acgi.h>
#include <dbfiler.h>
#include "GloableVar.h"

// The setters and layouts change numbers and positions; refreshBlkRefs carries m_aryPts and
// m_aryRot over to the block references, worldDraw draws those, and the two position getters read
// the points back from them. After a layout that does not refresh by itself, the caller has to do
// so before drawing or reading, or it gets the previous preview.
ACRX_DXF_DEFINE_MEMBERS(CTwValmoCusEntity, AcDbEntity, 25, 39, 0, TwValmoCusEntity, TwLayoutPreview)

CTwValmoCusEntity::CTwValmoCusEntity()
    : m_nBlkNum(2),
      m_dBlkDis(0),
      m_dSideDis(0),
      m_bBlkNum(1),
      m_ptStart(AcGePoint3d::kOrigin),
      m_ptEnd(AcGePoint3d::kOrigin),
      m_scale(g_CGloableVar.scaleProduct(), g_CGloableVar.scaleProduct(), 1.0),
      m_dRowAngle(0),
      m_dRotation(0),
      m_nRowNum(1),
      m_nColNum(1),
      m_dSideFactor(0.5),
      m_nBlkSide(0),
      m_bKuaXian(0),
      m_nBlkNumPerRow(0),
      m_nMinsPerRow(0),
      m_bMinsPerRow(0),
      m_ptArc(AcGePoint3d::kOrigin),
      m_vecSide(0, 0, 0),
      m_dWallDis(0),
      m_bVertical(0),
      m_pBaseLine(NULL),
      m_pArc(NULL),
      m_dAlertedDis(std::numeric_limits<double>::quiet_NaN()),
      m_dAlertedCount(std::numeric_limits<double>::quiet_NaN()) {}

// The references, lines and arcs are made with new and belong to this entity, not to a drawing, so
// they are deleted with it.
CTwValmoCusEntity::~CTwValmoCusEntity() {
  for (int i = 0; i < m_aryLines.length(); ++i) delete m_aryLines[i];
  delete m_pBaseLine;
  delete m_pArc;
  deleteExtraArcs();
  deleteBlkRefs();
}

void CTwValmoCusEntity::deleteExtraArcs() {
  for (int i = 0; i < m_aryArcs.length(); ++i) delete m_aryArcs[i];
  // Emptying the array along with the deletions keeps dead pointers away from worldDraw and from a
  // second delete.
  m_aryArcs.setLogicalLength(0);
}

void CTwValmoCusEntity::deleteBlkRefs() {
  for (int i = 0; i < m_aryBlkRefs.length(); ++i) delete m_aryBlkRefs[i];
  m_aryBlkRefs.setLogicalLength(0);
}

int CTwValmoCusEntity::setStartPoint(AcGePoint3d pt) {
  m_ptStart = pt;
  return 1;
}

int CTwValmoCusEntity::setEndPoint(AcGePoint3d pt) {
  m_ptEnd = pt;
  return 1;
}

int CTwValmoCusEntity::setArcPoint(AcGePoint3d pt) {
  m_ptArc = pt;
  return 1;
}

// Reads m_ptStart as it stands, so setStartPoint comes first; later calls move the same line
// instead of making another.
int CTwValmoCusEntity::setBaseLineEnd(AcGePoint3d pt) {
  m_ptEnd = pt;
  if (m_pBaseLine == NULL) {
    m_pBaseLine = new AcDbLine(m_ptStart, m_ptEnd);
  } else {
    m_pBaseLine->setStartPoint(m_ptStart);
    m_pBaseLine->setEndPoint(m_ptEnd);
  }
  return 1;
}

int CTwValmoCusEntity::setStartEndPoints(AcGePoint3d ptStart, AcGePoint3d ptEnd) {
  m_ptStart = ptStart;
  m_ptEnd = ptEnd;
  // The new points stay stored even when the layout is refused and 0 comes back; m_aryPts is then
  // unchanged.
  return calTwoPointLayout();
}

int CTwValmoCusEntity::setBlkId(AcDbObjectId id) {
  m_idBlk = id;
  return 1;
}

int CTwValmoCusEntity::setPositions(const AcArray<AcGePoint3d>& pts) {
  m_aryPts = pts;
  return 1;
}

// Picks between the two results calOnCurve left behind; the references follow at the next
// refreshBlkRefs.
int CTwValmoCusEntity::chooseSide(int side) {
  m_aryPts = side != 0 ? m_aryPts1 : m_aryPts0;
  m_aryRot = side != 0 ? m_aryRot1 : m_aryRot0;
  return 1;
}

int CTwValmoCusEntity::getBlkRefNum() const { return m_aryBlkRefs.length(); }

AcDbBlockReference* CTwValmoCusEntity::getBlkRef(int index) const {
  // The entity keeps ownership, and the pointer dies when refreshBlkRefs next rebuilds the
  // references.
  return index >= 0 && index < m_aryBlkRefs.length() ? m_aryBlkRefs[index] : NULL;
}

int CTwValmoCusEntity::refreshBlkRefs() {
  const double s = g_CGloableVar.scaleProduct();
  m_scale = AcGeScale3d(s, s, 1.0);
  const int count = m_aryPts.length();
  const bool rebuild = m_aryBlkRefs.length() != count;
  if (rebuild) {
    deleteBlkRefs();
    m_nBlkNum = count;
  }
  for (int i = 0; i < count; ++i) {
    // Without angles per device, the m_dRotation already set serves all of them. With them it is
    // overwritten on the way and ends as the last device's angle.
    if (m_aryRot.length() > i) m_dRotation = m_aryRot[i];
    AcDbBlockReference* pRef = NULL;
    if (rebuild) {
      // A reference takes its block only when it is made, and moving it later leaves the block as
      // it was, so setBlkId has to come first.
      pRef = new AcDbBlockReference(m_aryPts[i], m_idBlk);
      m_aryBlkRefs.append(pRef);
    } else {
      pRef = m_aryBlkRefs[i];
      pRef->setPosition(m_aryPts[i]);
    }
    pRef->setScaleFactors(m_scale);
    pRef->setRotation(m_dRotation);
  }
  return 1;
}

int CTwValmoCusEntity::getPreviewPositions(AcArray<AcGePoint3d>& pts) {
  m_aryPts.setLogicalLength(0);
  for (int i = 0; i < m_aryBlkRefs.length(); ++i) m_aryPts.append(m_aryBlkRefs[i]->position());
  m_aryViewPts = m_aryPts;
  pts = m_aryViewPts;
  return 1;
}

// The positions read as m_nColNum groups of equal length, taken the first of every group, then the second, ...
int CTwValmoCusEntity::getPlacementPositions(AcArray<AcGePoint3d>& pts) {
  m_aryPts.setLogicalLength(0);
  for (int i = 0; i < m_aryBlkRefs.length(); ++i) m_aryPts.append(m_aryBlkRefs[i]->position());
  const int groups = m_nColNum > 0 ? m_nColNum : 1;
  AcArray<AcGePoint3d> ordered;
  if (m_aryPts.length() % groups != 0) {
    ordered = m_aryPts;  // not a rectangle of them: as previewed
  } else {
    // With 2 columns of 3, the positions 0 1 2, 3 4 5 come out as 0 3 1 4 2 5, row by row. A
    // single group keeps its order.
    const int perGroup = m_aryPts.length() / groups;
    for (int j = 0; j < perGroup; ++j)
      for (int g = 0; g < groups; ++g) ordered.append(m_aryPts[g * perGroup + j]);
  }
  m_aryInsPts = ordered;
  pts = m_aryInsPts;
  return 1;
}

Adesk::Boolean CTwValmoCusEntity::worldDraw(AcGiWorldDraw* mode) {
  assertReadEnabled();
  for (int i = 0; i < m_aryBlkRefs.length(); ++i) m_aryBlkRefs[i]->worldDraw(mode);
  for (int i = 0; i < m_aryLines.length(); ++i) m_aryLines[i]->worldDraw(mode);
  for (int i = 0; i < m_aryArcs.length(); ++i)
    if (m_aryArcs[i] != NULL) m_aryArcs[i]->worldDraw(mode);
  if (m_pBaseLine != NULL) m_pBaseLine->worldDraw(mode);
  if (m_pArc != NULL) m_pArc->worldDraw(mode);
  return AcDbEntity::worldDraw(mode);
}

Acad::ErrorStatus CTwValmoCusEntity::dwgOutFields(AcDbDwgFiler* filer) const {
  assertReadEnabled();
  const Acad::ErrorStatus es = AcDbEntity::dwgOutFields(filer);
  if (es != Acad::eOk) return es;
  // Must stay in step with dwgInFields, which reads the base class's data and then this number.
  // The layout and the preview are not filed, so an entity read back keeps its constructor's
  // values for them.
  filer->writeUInt32(TW_CUSENTITY_VERSION);
  return filer->filerStatus();
}

Acad::ErrorStatus CTwValmoCusEntity::dwgInFields(AcDbDwgFiler* filer) {
  assertWriteEnabled();
  const Acad::ErrorStatus es = AcDbEntity::dwgInFields(filer);
  if (es != Acad::eOk) return es;
  Adesk::UInt32 version = 0;
  filer->readUInt32(&version);
  if (version > TW_CUSENTITY_VERSION) return Acad::eMakeMeProxy;
  return filer->filerStatus();
}
