// Rooms: the room block placed by the free-placement drag, measured by the boundary the designer picks or draws,
// grouped with it and labelled with its type, number, floor and area.
#include "ValmoRoom.h"

#include <afxwin.h>

#include <acedads.h>
#include <acutads.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbidar.h>
#include <dbobjptr.h>

#include "BlkAttDef.h"
#include "DlgRoom.h"
#include "PaletteGlue.h"
#include "ValmoBlk.h"
#include "ValmoBlkRybzJig.h"
#include "ValmoBlockPub.h"
#include "ValmoEnt.h"
#include "ValmoGrp.h"
#include "ValmoPropDef.h"
#include "ValmoPub.h"
#include "ValmoXData.h"

namespace {

// Drawing units (INSUNITS) whose areas are square millimetres: unitless and millimetres.
const int kUnitsNone = 0;
const int kUnitsMillimetres = 4;
const double kSquareMillimetresToSquareMetres = 0.000001;
// Where the room's texts stand off its block.
const double kTextGap = 10.0;

bool isPolyline(const AcDbEntity* pEnt) {
  const CString strClass = pEnt->isA()->name();
  return strClass == "AcDbPolyline" || strClass == "AcDb2dPolyline";
}

// The boundary the designer picks, or draws as a new polyline; null after the message when there is none.
AcDbObjectId takeBoundary(int iBoundaryMode) {
  AcDbObjectId id;
  if (iBoundaryMode == 0) {
    ads_name en;
    ads_point pt;
    if (acedEntSel(VALMO_ROOM_PICK_PROMPT, en, pt) == RTNORM) acdbGetObjectId(id, en);
  } else {
    const CString strHandle = CValmoEnt::drawPolyLine(0, 0, 0, "", 0, "");
    if (!strHandle.IsEmpty()) CValmoPub::HandleStrToObjectId(strHandle, id);
  }
  AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
  if (id.isNull() || pEnt.openStatus() != Acad::eOk) {
    AfxMessageBox(VALMO_ROOM_NO_ENTITY, MB_OK);
    return AcDbObjectId::kNull;
  }
  return id;
}

// Square metres in a drawing of millimetres; any other units keep the measure, with a word to the designer.
double inDrawingUnits(double dArea) {
  const int iUnits = int(acdbHostApplicationServices()->workingDatabase()->insunits());
  if (iUnits == kUnitsNone || iUnits == kUnitsMillimetres) return dArea * kSquareMillimetresToSquareMetres;
  acutPrintf("%s", VALMO_ROOM_UNITS);
  return dArea;
}

// The texts of the attribute list are the room's; they are freed however the labelling ends.
class AttList {
 public:
  AttList() {}
  ~AttList() {
    for (int i = 0; i < m_aryAtts.length(); ++i) delete m_aryAtts[i];
  }
  AttList(const AttList&) = delete;
  AttList& operator=(const AttList&) = delete;

  void add(const AcGePoint3d& pt, const char* pszTag, const CString& strText, double dHeight, int iHor, int iVer) {
    blkAttDef* pAtt = NULL;
    CValmoBlk::initAttValue(pAtt, pt, pt, pszTag, strText, dHeight, 1, iHor, iVer);
    m_aryAtts.append(pAtt);
  }
  AcArray<blkAttDef*>& atts() { return m_aryAtts; }

 private:
  AcArray<blkAttDef*> m_aryAtts;
};

// A block placed for a room becomes a device of its own kind.
void markRoomBlock(AcDbObjectId idRef) {
  CValmoBlockPub dev;
  dev.m_propDef.setProp(CValmoPropDef::kDevHandle, handleOf(idRef), 0);
  CValmoXData::SetXData(idRef, CValmoPropDef::kCoding, dev.makeDevCoding());
  CValmoXData::SetXData(idRef, CValmoPropDef::kDevName, VALMO_ROOM_DEVNAME);
}

}  // namespace

CValmoRoom::CValmoRoom() : m_bAutoNumber(0), m_iBoundaryMode(0) {}

CValmoRoom::~CValmoRoom() {}

int CValmoRoom::setRoomParam(AcDbObjectId idRoomBlk) {
  CDlgRoom* pDlg = g_pDlgRoom;
  if (pDlg == NULL) return 0;
  m_bAutoNumber = pDlg->m_bAutoNumber;
  m_strNumber = pDlg->GetRoomNumber();
  if (m_bAutoNumber) ++pDlg->m_nRoomNumber;
  m_iBoundaryMode = pDlg->m_bDrawArea;
  m_strArea.Format("%.2f", double(pDlg->m_nArea));
  m_strFloor = pDlg->GetFloorNumber();
  m_strRoomType = pDlg->m_strRoomType;
  m_idRoomBlk = idRoomBlk;
  return 1;
}

CString CValmoRoom::getRoomArea(AcDbObjectId& idBoundary, int iBoundaryMode) {
  const AcDbObjectId id = takeBoundary(iBoundaryMode);
  if (id.isNull()) return "";
  double dArea = 0.0;
  {
    AcDbObjectPointer<AcDbEntity> pEnt(id, AcDb::kForRead);
    if (pEnt.openStatus() != Acad::eOk || !isPolyline(pEnt.object())) {
      AfxMessageBox(VALMO_ROOM_NOT_POLYLINE, MB_OK);
      return "";
    }
    if (AcDbCurve::cast(pEnt.object())->getArea(dArea) != Acad::eOk) return "";
  }
  idBoundary = id;
  CString strArea;
  strArea.Format("%.2lf", inDrawingUnits(dArea));
  return strArea;
}

int CValmoRoom::getAreaAndRoomGroup() {
  m_strArea = getRoomArea(m_idBoundary, m_iBoundaryMode);
  if (m_strArea.IsEmpty()) return 0;
  const AcDbObjectId idOldGroup = CValmoGrp::GetGroupId(m_idRoomBlk);
  if (idOldGroup.isValid()) CValmoEnt::DelObj(idOldGroup);
  AcDbObjectIdArray aryIds;
  aryIds.append(m_idRoomBlk);
  aryIds.append(m_idBoundary);
  if (!CValmoGrp::CreateGroup(aryIds, handleOf(m_idRoomBlk)).isValid()) {
    acutPrintf("%s", VALMO_ROOM_GROUP_FAILED);
    CValmoPub::EarseEntity(m_idRoomBlk);
    return 0;
  }
  return 1;
}

void CValmoRoom::initRoom(AcDbObjectId idRoomBlk, AcDbObjectId idBlkRec) {
  if (CValmoBlk::defineBlockAttributesDef(idBlkRec, VALMO_ROOM_BLOCK, VALMO_ROOM_TEXT_STYLE).isNull()) return;
  if (!setRoomParam(idRoomBlk) || !getAreaAndRoomGroup()) {
    CValmoPub::EarseEntity(idRoomBlk);
    return;
  }
  CValmoXData::SetXData(m_idRoomBlk, VALMO_ROOM_BOUNDARY_APP, handleOf(m_idBoundary));
  addRoomTexts();
}

// The four texts about the block: type above it, number in its middle, floor to its left, area at its foot.
int CValmoRoom::addRoomTexts() {
  AcGePoint3d ptMin, ptMax;
  if (!CValmoEnt::GetBlkRefExtents(m_idRoomBlk, ptMin, ptMax, 1)) return 0;
  const double w = ptMax.x - ptMin.x, h = ptMax.y - ptMin.y;
  AcGePoint3d ptType, ptNumber, ptFloor, ptArea;
  CValmoBlk::makeAttPos(m_idRoomBlk, 0, kTextGap, ptType, 1, 1);
  ptType.x += w / 2;
  CValmoBlk::makeAttPos(m_idRoomBlk, -w / 2, -h / 2, ptNumber, 1, 1);
  CValmoBlk::makeAttPos(m_idRoomBlk, kTextGap, -h / 2, ptFloor, 1, 1);
  CValmoBlk::makeAttPos(m_idRoomBlk, -w / 2, -h, ptArea, 1, 1);
  ptArea.x += w / 4;
  AttList atts;
  atts.add(ptType, VALMO_ROOM_BLOCK, m_strRoomType, h / 2, AcDb::kTextCenter, AcDb::kTextBottom);
  atts.add(ptNumber, VALMO_ROOM_TAG_NUMBER, m_strNumber, h / 2, AcDb::kTextCenter, AcDb::kTextBase);
  atts.add(ptFloor, VALMO_ROOM_TAG_FLOOR, m_strFloor, h / 2, AcDb::kTextRight, AcDb::kTextBase);
  atts.add(ptArea, VALMO_ROOM_TAG_AREA, m_strArea, h / 2, AcDb::kTextRight, AcDb::kTextVertMid);
  return CValmoBlk::batAddAttributesForBlock(m_idRoomBlk, atts.atts(), VALMO_ROOM_BLOCK) == Acad::eOk;
}

void g_CreateRoom() {
  // Without the room dialog there is nothing to number or name the rooms by.
  while (g_pDlgRoom != NULL) {
    g_strCurBlkName = VALMO_ROOM_BLOCK;
    CValmoBlkRybzJig jig;
    const AcEdJig::DragStatus status = jig.doIt();
    if (status != AcEdJig::kNormal) {
      // Another way out of the drag than a point leaves no unfinished room behind.
      if (jig.m_idBlkRef.isValid()) CValmoPub::EarseEntity(jig.m_idBlkRef);
      return;
    }
    markRoomBlock(jig.m_idBlkRef);
    CValmoRoom room;
    room.initRoom(jig.m_idBlkRef, jig.m_idBlkDef);
  }
}
