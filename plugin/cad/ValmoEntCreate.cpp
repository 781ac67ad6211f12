// CValmoEnt creation: lines, circles, arcs, ellipses, texts, polylines, hatches, linetypes and blocks from drawing
// files, appended to model space of the working database.
#include "ValmoEnt.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <memory>

#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbelipse.h>
#include <dbhatch.h>
#include <dbmtext.h>
#include <dbsymtb.h>
#include <gearc2d.h>
#include <gelnsg2d.h>
#include <rxregsvc.h>

#include "TwObjectRelativeNotify.h"
#include "ValmoLockDoc.h"
#include "ValmoPub.h"

namespace {

// Builds each entity in memory, sets its look, and passes it to one append step that returns the
// new id, or frees the entity when it does not get into the database. Failure is reported as a
// null id or an empty handle string, not by an exception. The variants that stop before the append
// hand back an entity that the caller owns. Drawing files take another path: they are read into a
// temporary database, held by a guard object, and inserted as a block. The target is the drawing
// that is current at the time of the call.
const double kPi = 3.14159265358979323846;
const double kHatchScaleFactor = 0.31496062992125984;  // 8 / 25.4: patterns are drawn in millimetres
const unsigned kMaxDashes = 12;                        // a linetype record holds at most 12 dashes

// Colour, lineweight, thickness where the entity has one, then the linetype and the layer when given.
void ApplyDisplay(AcDbEntity* pEnt, Adesk::UInt16 uColor, double dLineWeight, const char* szLayer,
                  const char* szLineType) {
  pEnt->setColorIndex(uColor);
  // The weight comes in millimetres, with values near -1, -2 and -3 for by layer, by block and
  // default.
  pEnt->setLineWeight(CValmoEnt::DoubleToLnWeight(dLineWeight));
  // A null linetype or layer name leaves the entity with the one it was constructed with.
  if (szLineType) pEnt->setLinetype(szLineType);
  if (szLayer) pEnt->setLayer(szLayer);
}

// Deletes the side database when the guard goes, on every path.
struct SideDatabase {
  // The first flag leaves the database empty, as readDwgFile needs: a default drawing built
  // beforehand would clash with the one being read. The second keeps it free of any document.
  SideDatabase() : pDb(new AcDbDatabase(false, true)) {}
  ~SideDatabase() { delete pDb; }
  // Copying is disabled because two guards with the same pointer would both delete the database.
  SideDatabase(const SideDatabase&) = delete;
  SideDatabase& operator=(const SideDatabase&) = delete;
  // The sharing mode lets others read the file while it is open here but not write to it.
  Acad::ErrorStatus Read(const CString& strPath) { return pDb->readDwgFile((LPCSTR)strPath, _SH_DENYWR); }
  AcDbDatabase* pDb;
};

// The file name without folder and extension; a point in a folder name is no extension.
CString BlockNameOfFile(const CString& strPath) {
  // ReverseFind gives -1 when the separator is absent, so the larger result is the last separator
  // of either kind. With none at all, iSlash + 1 is 0 and the whole string is the name.
  const int iSlash = std::max(strPath.ReverseFind('\\'), strPath.ReverseFind('/'));
  CString strName = strPath.Mid(iSlash + 1);
  const int iDot = strName.ReverseFind('.');
  // For "C:\lib.v2\door.dwg" the slash is at 9, the rest is "door.dwg" with its point at 4, and
  // the result is "door". A name that starts with its only point, such as ".dwg", is kept whole,
  // so the block name does not become empty.
  if (iDot > 0) strName = strName.Left(iDot);
  return strName;
}

// The hatch settings the creators share: plane, colour, layer, pattern and style.
AcDbHatch* NewHatch(Adesk::UInt16 uColor, double dScale, double dAngle, const char* szPattern, const char* szLayer) {
  // The hatch comes back outside any database and without a boundary: the caller still has to
  // append a loop, evaluate it, and then append or delete the hatch.
  AcDbHatch* pHatch = new AcDbHatch;
  pHatch->setNormal(AcGeVector3d(0, 0, 1));
  pHatch->setElevation(0.0);
  pHatch->setColorIndex(uColor);
  if (szLayer) pHatch->setLayer(szLayer);
  pHatch->setAssociative(false);
  // Angle and scale go in before setPattern, because the lines of a predefined pattern are worked
  // out from them in that call. Set afterwards, they would not show until the pattern is set
  // again.
  pHatch->setPatternAngle(dAngle);
  // A dScale of 1 becomes a pattern scale of about 0.315, and 100 becomes about 31.5.
  pHatch->setPatternScale(dScale * kHatchScaleFactor);
  pHatch->setPattern(AcDbHatch::kPreDefined, szPattern);
  pHatch->setHatchStyle(AcDbHatch::kNormal);
  return pHatch;
}

// Appends the entity, or deletes it when it could not be appended; the id, null on failure.
AcDbObjectId AppendOrDelete(AcDbEntity* pEnt) {
  // The 1 asks for the entity to be closed after a successful append, so callers must not use the
  // pointer again, whichever way this ends.
  const AcDbObjectId id = CValmoEnt::AddEntityToModelSpace(pEnt, 1);
  // An entity that did not enter the database still belongs to this code; one that did belongs to
  // the database and must not be deleted.
  if (id.isNull()) delete pEnt;
  return id;
}

}  // namespace

CValmoEnt::CValmoEnt() {}
CValmoEnt::~CValmoEnt() {}

// Walks from the block table to the model space record, appends there, and closes both containers
// again. On success with bClose zero the entity stays open for write and the caller must close it.
// When the id is null the entity has not been closed or deleted, so the caller still owns it.
AcDbObjectId CValmoEnt::AddEntityToModelSpace(AcDbEntity* pEnt, int bClose) {
  AcDbObjectId id;
  AcDbDatabase* pDb = acdbCurDwg();
  if (pEnt == NULL || pDb == NULL) return id;
  AcDbBlockTable* pTable = NULL;
  if (pDb->getBlockTable(pTable, AcDb::kForRead) != Acad::eOk) return id;
  AcDbBlockTableRecord* pSpace = NULL;
  // The record is opened for write because appending changes it; the table is only searched, so
  // read access is enough.
  const Acad::ErrorStatus es = pTable->getAt(ACDB_MODEL_SPACE, pSpace, AcDb::kForWrite);
  // The table is closed before the result is checked, so a failed lookup does not leave it open.
  pTable->close();
  if (es != Acad::eOk) return id;
  pSpace->appendAcDbEntity(id, pEnt);
  pSpace->close();
  // An entity that was not appended must not be closed: close applies to objects that live in a
  // database.
  if (!id.isNull() && bClose) pEnt->close();
  return id;
}

AcDbObjectId CValmoEnt::CreateLine(AcGePoint3d ptStart, AcGePoint3d ptEnd, double dLineWeight, double dThickness,
                                   Adesk::UInt16 uColor, const char* szLayer, const char* szLineType) {
  AcDbLine* pLine = new AcDbLine(ptStart, ptEnd);
  pLine->setThickness(dThickness);
  ApplyDisplay(pLine, uColor, dLineWeight, szLayer, szLineType);
  return AppendOrDelete(pLine);
}

AcDbObjectId CValmoEnt::CreateCircle(AcGePoint3d ptCenter, double dRadius, double dLineWeight, double dThickness,
                                     Adesk::UInt16 uColor, const char* szLayer, const char* szLineType) {
  // The normal is the Z axis, so the circle lies parallel to the XY plane at the height of its
  // centre.
  AcDbCircle* pCircle = new AcDbCircle(ptCenter, AcGeVector3d(0, 0, 1), dRadius);
  pCircle->setThickness(dThickness);
  ApplyDisplay(pCircle, uColor, dLineWeight, szLayer, szLineType);
  return AppendOrDelete(pCircle);
}

AcDbObjectId CValmoEnt::CreateArc(const AcGePoint3d& ptCenter, double dRadius, double dStartAngle, double dEndAngle,
                                  double dLineWeight, double dThickness, Adesk::UInt16 uColor, const char* szLayer,
                                  const char* szLineType) {
  // Angles are in radians, counter-clockwise from the X axis, as AcDbArc takes them.
  AcDbArc* pArc = new AcDbArc(ptCenter, dRadius, dStartAngle, dEndAngle);
  pArc->setThickness(dThickness);
  ApplyDisplay(pArc, uColor, dLineWeight, szLayer, szLineType);
  return AppendOrDelete(pArc);
}

AcDbObjectId CValmoEnt::CreateEllipse(AcGePoint3d ptCenter, double dAxis1, double dAxis2, double dRotation,
                                      double dLineWeight, Adesk::UInt16 uColor, const char* szLayer,
                                      const char* szLineType, double dStartAngle, double dEndAngle) {
  // AcDbEllipse wants the longer half axis as a vector and the shorter one as a ratio of at most
  // 1, while the caller may give the two lengths in either order. The branches choose the longer
  // one.
  AcGeVector3d vMajor;
  double dRatio = 1.0;
  if (dAxis1 >= dAxis2) {
    vMajor.set(dAxis1 * cos(dRotation), dAxis1 * sin(dRotation), 0.0);
    dRatio = dAxis2 / dAxis1;
  } else {
    // The second axis is at right angles to the first, so when it is the longer one the major
    // vector turns by a further quarter turn. With axes 2 and 5 and no rotation, the vector is (0,
    // 5, 0) up to rounding and the ratio is 0.4.
    const double dTurned = dRotation + kPi / 2;
    vMajor.set(dAxis2 * cos(dTurned), dAxis2 * sin(dTurned), 0.0);
    dRatio = dAxis1 / dAxis2;
  }
  // The ellipse starts as a full one; the start and end angles given by the caller then cut it to
  // an arc.
  AcDbEllipse* pEllipse = new AcDbEllipse(ptCenter, AcGeVector3d(0, 0, 1), vMajor, dRatio, 0.0, 2 * kPi);
  pEllipse->setColorIndex(uColor);
  pEllipse->setStartAngle(dStartAngle);
  pEllipse->setEndAngle(dEndAngle);
  pEllipse->setLineWeight(DoubleToLnWeight(dLineWeight));
  if (szLayer) pEllipse->setLayer(szLayer);
  if (szLineType) pEllipse->setLinetype(szLineType);
  return AppendOrDelete(pEllipse);
}

// Modes are small integers: horizontally 1 is centre and 2 is right, vertically 1 is middle and 2
// is top, and other values fall back to left and bottom. The text belongs to the caller, who must
// append or delete it.
AcDbText* CValmoEnt::CreateTextNoAdd(AcGePoint3d ptPos, const char* szText, int iHorMode, int iVerMode, double dHeight,
                                     double dWidthFactor, double dRotation, double /*dSpare*/, Adesk::UInt16 uColor,
                                     const char* szLayer, AcDbObjectId idTextStyle) {
  AcDbText* pText = new AcDbText(ptPos, szText ? szText : "", idTextStyle, dHeight, dRotation);
  pText->setColorIndex(uColor);
  pText->setWidthFactor(dWidthFactor);
  pText->setVerticalMode(iVerMode == 1 ? AcDb::kTextVertMid : iVerMode == 2 ? AcDb::kTextTop : AcDb::kTextBottom);
  pText->setHorizontalMode(iHorMode == 1 ? AcDb::kTextCenter : iHorMode == 2 ? AcDb::kTextRight : AcDb::kTextLeft);
  // With a vertical mode other than baseline, the text is placed by its alignment point, not by
  // the position given to the constructor. Without this line it would be laid out around the
  // default alignment point.
  pText->setAlignmentPoint(ptPos);
  if (szLayer) pText->setLayer(szLayer);
  return pText;
}

AcDbObjectId CValmoEnt::CreateText(AcGePoint3d ptPos, const char* szText, int iHorMode, int iVerMode, double dHeight,
                                   double dWidthFactor, double dRotation, double dSpare, Adesk::UInt16 uColor,
                                   const char* szLayer, AcDbObjectId idTextStyle) {
  return AppendOrDelete(CreateTextNoAdd(ptPos, szText, iHorMode, iVerMode, dHeight, dWidthFactor, dRotation, dSpare,
                                        uColor, szLayer, idTextStyle));
}

// The attachment is 1 for top centre, 2 for top right and anything else for top left, so the
// location is on the upper edge of the text. The caller owns the result until it is appended.
AcDbMText* CValmoEnt::CreateMTextNoAdd(AcGePoint3d ptLocation, const char* szContents, int iAttachment, double dHeight,
                                       double dRotation, Adesk::UInt16 uColor, const char* szLayer,
                                       AcDbObjectId idTextStyle) {
  AcDbMText* pMText = new AcDbMText;
  pMText->setLocation(ptLocation);
  pMText->setColorIndex(uColor);
  CString strContents = szContents ? szContents : "";
  // MText marks a paragraph break with the code \P in its contents, so line feeds are translated
  // to it.
  strContents.Replace("\n", "\\P");
  pMText->setContents(strContents);
  pMText->setTextHeight(dHeight);
  pMText->setRotation(dRotation);
  pMText->setAttachment(iAttachment == 1   ? AcDbMText::kTopCenter
                        : iAttachment == 2 ? AcDbMText::kTopRight
                                           : AcDbMText::kTopLeft);
  if (szLayer) pMText->setLayer(szLayer);
  // A null style id leaves the style that the new object already has.
  if (!idTextStyle.isNull()) pMText->setTextStyle(idTextStyle);
  return pMText;
}

AcDbObjectId CValmoEnt::CreateMText(AcGePoint3d ptLocation, const char* szContents, int iAttachment, double dHeight,
                                    double dRotation, Adesk::UInt16 uColor, const char* szLayer,
                                    AcDbObjectId idTextStyle) {
  return AppendOrDelete(
      CreateMTextNoAdd(ptLocation, szContents, iAttachment, dHeight, dRotation, uColor, szLayer, idTextStyle));
}

CString CValmoEnt::creatPolyLine(AcArray<AcGePoint3d> aryPts) {
  if (aryPts.isEmpty()) return "";
  // The lock is taken before the database is touched and is held to the end of the function,
  // through the handle lookup as well.
  CValmoLockDoc lock;
  AcDbPolyline* pPline = new AcDbPolyline;
  // Only X and Y are used: a lightweight polyline stores plane vertices, so the heights of the
  // points are dropped.
  for (int i = 0; i < aryPts.length(); ++i) pPline->addVertexAt(i, AcGePoint2d(aryPts[i].x, aryPts[i].y));
  const AcDbObjectId id = AppendOrDelete(pPline);
  CString strHandle;
  // The handle string stays empty when the append failed, the same answer as for an empty point
  // array.
  if (!id.isNull()) CValmoPub::ObjectIdToHandleStr(id, strHandle);
  return strHandle;
}

namespace {

// Opens the polyline being drawn and either adds a vertex or erases it; 0 when it cannot be opened.
int AddVertexTo(AcDbObjectId id, const ads_point pt) {
  AcDbPolyline* pPline = NULL;
  if (acdbOpenObject(pPline, id, AcDb::kForWrite) != Acad::eOk) return 0;
  // The vertex count is also the index just past the last vertex, so the new one goes to the end.
  pPline->addVertexAt(pPline->numVerts(), AcGePoint2d(pt[X], pt[Y]));
  pPline->close();
  return 1;
}

void EraseEntity(AcDbObjectId id) {
  AcDbEntity* pEnt = NULL;
  if (acdbOpenObject(pEnt, id, AcDb::kForWrite) != Acad::eOk) return;
  pEnt->erase();
  pEnt->close();
}

}  // namespace

// Asks for two points before anything is created, so cancelling either prompt leaves the drawing
// unchanged. The polyline is then appended and closed, and each further point reopens it briefly,
// which lets the user see it grow. Enter ends the drawing and returns the handle.
CString CValmoEnt::drawPolyLine(double dConstWidth, double /*dStartWidth*/, double /*dEndWidth*/, CString strLineType,
                                int iColor, CString strLayer) {
  ads_point ptFirst, ptNext;
  if (acedGetPoint(NULL, "\n指定起点:", ptFirst) != RTNORM) return "";
  if (acedGetPoint(ptFirst, "\n指定下一点:", ptNext) != RTNORM) return "";
  AcDbPolyline* pPline = new AcDbPolyline;
  pPline->addVertexAt(0, AcGePoint2d(ptFirst[X], ptFirst[Y]));
  pPline->addVertexAt(1, AcGePoint2d(ptNext[X], ptNext[Y]));
  pPline->setConstantWidth(dConstWidth);
  if (!strLineType.IsEmpty()) pPline->setLinetype(strLineType);
  // A colour of -1 means that the caller gives none; empty linetype and layer strings work the
  // same way.
  if (iColor != -1) pPline->setColorIndex(Adesk::UInt16(iColor));
  if (!strLayer.IsEmpty()) pPline->setLayer(strLayer);
  const AcDbObjectId id = AppendOrDelete(pPline);
  if (id.isNull()) return "";
  ads_point ptLast;
  // ptLast is the base of the next rubber band, so it has to follow every accepted point.
  ads_point_set(ptNext, ptLast);
  for (;;) {
    const int iResult = acedGetPoint(ptLast, "\n指定下一点:", ptNext);
    if (iResult == RTNORM) {
      if (!AddVertexTo(id, ptNext)) return "";
      ads_point_set(ptNext, ptLast);
    } else if (iResult == RTNONE) {
      CString strHandle;
      CValmoPub::ObjectIdToHandleStr(id, strHandle);
      return strHandle;
    } else if (iResult == RTCAN || iResult == RTERROR) {
      // The caller gets no handle: a polyline left behind would be one it does not know of.
      EraseEntity(id);
      return "";
    }
  }
}

AcDbObjectId CValmoEnt::CreatePolyHatch(AcArray<AcGePoint3d>& aryPts, Adesk::UInt16 uColor, double dScale,
                                        double dAngle, const char* szPattern, const char* szLayer) {
  if (aryPts.isEmpty()) return AcDbObjectId::kNull;
  AcDbHatch* pHatch = NewHatch(uColor, dScale, dAngle, szPattern, szLayer);
  AcGePoint2dArray aryVertices;
  AcGeDoubleArray aryBulges;
  // The loop runs one step past the last point and the remainder brings it back to index 0, which
  // closes the boundary: three points give four vertices, the last equal to the first.
  for (int i = 0; i <= aryPts.length(); ++i) {
    const AcGePoint3d& pt = aryPts[i % aryPts.length()];
    aryVertices.append(AcGePoint2d(pt.x, pt.y));
    // A zero bulge makes a straight edge; the array needs one entry for each vertex.
    aryBulges.append(0.0);
  }
  pHatch->appendLoop(AcDbHatch::kExternal, aryVertices, aryBulges);
  // The pattern lines are computed from the loops, so evaluation comes after the loop is in place.
  pHatch->evaluateHatch();
  return AppendOrDelete(pHatch);
}

// Fills the area between two arcs around one centre. With an angle range below a full turn, two
// radial lines join the arcs at their ends; from a full turn up the two circles alone form the
// boundary. Angles are in radians.
AcDbObjectId CValmoEnt::CreateRingHatch(AcGePoint3d ptCenter, double dRadius1, double dRadius2, double dStartAngle,
                                        double dEndAngle, Adesk::UInt16 uColor, double dScale, double dAngle,
                                        const char* szPattern, const char* szLayer) {
  AcDbHatch* pHatch = NewHatch(uColor, dScale, dAngle, szPattern, szLayer);
  const AcGePoint2d c(ptCenter.x, ptCenter.y);
  auto polar = [&c](double r, double a) { return AcGePoint2d(c.x + r * cos(a), c.y + r * sin(a)); };
  const bool bSector = fabs(dEndAngle - dStartAngle) < 2 * kPi;
  std::vector<std::unique_ptr<AcGeEntity2d>> edges;
  // The types run parallel to the edges: every edge added needs its type appended in the same
  // step, or the hatch would read a pointer as the wrong kind of curve.
  AcGeIntArray aryTypes;
  if (bSector) {
    edges.emplace_back(new AcGeLineSeg2d(polar(dRadius2, dStartAngle), polar(dRadius1, dStartAngle)));
    aryTypes.append(AcDbHatch::kLine);
  }
  edges.emplace_back(new AcGeCircArc2d(c, dRadius1, dStartAngle, dEndAngle));
  aryTypes.append(AcDbHatch::kCirArc);
  if (bSector) {
    edges.emplace_back(new AcGeLineSeg2d(polar(dRadius1, dEndAngle), polar(dRadius2, dEndAngle)));
    aryTypes.append(AcDbHatch::kLine);
  }
  edges.emplace_back(new AcGeCircArc2d(c, dRadius2, dStartAngle, dEndAngle));
  aryTypes.append(AcDbHatch::kCirArc);
  AcGeVoidPointerArray aryEdges;
  for (const std::unique_ptr<AcGeEntity2d>& edge : edges) aryEdges.append(edge.get());
  pHatch->appendLoop(AcDbHatch::kDefault, aryEdges, aryTypes);
  pHatch->evaluateHatch();
  // The 0 keeps the hatch open, since its loops are still read below. That is why the shared
  // append helper, which closes the entity, is not used here.
  const AcDbObjectId id = AddEntityToModelSpace(pHatch, 0);
  if (id.isNull()) {
    delete pHatch;
    return id;
  }
  // A non-associative hatch reports no boundary objects; an associative one would follow them.
  for (int i = 0; i < pHatch->numLoops(); ++i) {
    AcDbObjectIdArray aryAssoc;
    pHatch->getAssocObjIdsAt(i, aryAssoc);
    for (int j = 0; j < aryAssoc.length(); ++j) {
      AcDbObject* pObj = NULL;
      if (acdbOpenObject(pObj, aryAssoc[j], AcDb::kForWrite) != Acad::eOk) continue;
      // The persistent reactor is stored by id with the boundary object, so the hatch is notified
      // of its changes also after the drawing is saved and reopened.
      pObj->addPersistentReactor(id);
      pObj->close();
    }
  }
  pHatch->close();
  return id;
}

// Returns the id of the linetype with this name, adding it first when it is missing. An existing
// linetype is returned as it is, with the pattern arguments ignored. The trailing arguments must
// be plain ints, uDashCount - 1 of them. A count of 2 with 10 as iFirstDash and one more argument
// of -5 gives a dash of 10 and a gap of 5, for which uPatternLen is 15.
AcDbObjectId CValmoEnt::CreateLineType(const char* szName, unsigned uPatternLen, unsigned uDashCount, int iFirstDash,
                                       ...) {
  AcDbObjectId id;
  AcDbDatabase* pDb = acdbCurDwg();
  if (szName == NULL || *szName == '\0' || pDb == NULL) return id;
  AcDbLinetypeTable* pTable = NULL;
  if (pDb->getLinetypeTable(pTable, AcDb::kForWrite) != Acad::eOk) return id;
  if (pTable->getAt(szName, id) == Acad::eOk) {
    pTable->close();
    return id;
  }
  // The dash count says how many integers follow; none, or more than a record holds, cannot be read safely.
  if (uDashCount < 1 || uDashCount > kMaxDashes) {
    pTable->close();
    return AcDbObjectId::kNull;
  }
  AcDbLinetypeTableRecord* pRecord = new AcDbLinetypeTableRecord;
  pRecord->setName(szName);
  pRecord->setComments(szName);
  pRecord->setPatternLength(double(uPatternLen));
  // The number of dashes is set first, since it makes room for the lengths stored by index below.
  pRecord->setNumDashes(int(uDashCount));
  pRecord->setDashLengthAt(0, iFirstDash);
  va_list args;
  va_start(args, iFirstDash);
  // Starts at 1 because dash 0 came as the named parameter.
  for (unsigned i = 1; i < uDashCount; ++i) pRecord->setDashLengthAt(int(i), va_arg(args, int));
  va_end(args);
  if (pTable->add(id, pRecord) == Acad::eOk) {
    // Once added, the record belongs to the table and is only closed; in the other branch it is
    // still owned here and is deleted.
    pRecord->close();
  } else {
    delete pRecord;
    id.setNull();
  }
  pTable->close();
  return id;
}

// Reads the file, defines a block named after it in the current drawing, and places one reference
// in model space. The definition stays in the drawing even if the reference cannot be appended.
AcDbObjectId CValmoEnt::InsertBlock(CString strDwgPath, AcGePoint3d ptInsert, CString strLayer, int iColor) {
  AcDbDatabase* pDb = acdbCurDwg();
  SideDatabase side;
  if (pDb == NULL || side.Read(strDwgPath) != Acad::eOk) {
    acutPrintf("\n图块文件找不到!");
    return AcDbObjectId::kNull;
  }
  AcDbObjectId idBlock;
  // The last argument asks insert to leave the source database as it was, copying its contents.
  if (pDb->insert(idBlock, BlockNameOfFile(strDwgPath), side.pDb, true) != Acad::eOk) {
    acutPrintf("\n插入图块文件失败!");
    return AcDbObjectId::kNull;
  }
  AcDbBlockReference* pRef = new AcDbBlockReference(ptInsert, idBlock);
  pRef->setLayer(strLayer);
  pRef->setColorIndex(Adesk::UInt16(iColor));
  return AppendOrDelete(pRef);
}

// Brings the contents of a file in as the block definition "Valmo" without placing a reference, so
// nothing new is visible in model space. Returns 1 on success and 0 on failure.
int CValmoEnt::copyDwgFromOtherDwg(CString strDwgPath) {
  AcDbDatabase* pDb = acdbCurDwg();
  SideDatabase side;
  if (pDb == NULL || side.Read(strDwgPath) != Acad::eOk) return 0;
  AcDbObjectId idBlock;
  // Here the source need not be preserved: the guard discards it right after the insert.
  return pDb->insert(idBlock, "Valmo", side.pDb, false) == Acad::eOk ? 1 : 0;
}

int CValmoEnt::initReac() {
  // The class must be registered before the hierarchy is rebuilt, because the rebuild is what
  // links new classes into the runtime tree.
  TwObjectRelativeNotify::rxInit();
  acrxBuildClassHierarchy();
  return 1;
}

int CValmoEnt::uninitReac() {
  // Nothing registers the class before the command plug-in unloads: removing an absent class is no error.
  if (acrxClassDictionary->has("TwObjectRelativeNotify"))
    deleteAcRxClass(static_cast<AcRxClass*>(acrxClassDictionary->at("TwObjectRelativeNotify")));
  // The descriptor has just been deleted or was not registered, so the static pointer is cleared
  // rather than left pointing at it.
  TwObjectRelativeNotify::gpDesc = NULL;
  return 1;
}
