// CValmoPub, entity kinds: kind numbers and words turned into names, entity codes kept in thicknesses or block
// names, display attributes, line weights as text and true colours as Windows colours.
#include "ValmoPub.h"

#include <cmath>
#include <cstdlib>

#include <acutads.h>
#include <dbapserv.h>
#include <dbelipse.h>
#include <dbents.h>
#include <dbhatch.h>
#include <dbmtext.h>
#include <dbpl.h>
#include <dbpolyold.h>
#include <dbspline.h>
#include <dbsymtb.h>

namespace {

// The row number in the table below is the kind, so rows must not be reordered: CodeClassOfKind
// and GetEntCode use the same numbers. The selection name is not unique, since POLYLINE stands for
// kinds 5 and 6, and only the class name separates 2D from 3D.
struct KindNames {
  const char* pszSelection;
  const char* pszClass;
};

// Indexed by the JudgeType kind.
const KindNames kKindNames[] = {
    {"POINT", "AcDbPoint"},
    {"LINE", "AcDbLine"},
    {"ARC", "AcDbArc"},
    {"CIRCLE", "AcDbCircle"},
    {"LWPOLYLINE", "AcDbPolyline"},
    {"POLYLINE", "AcDb2dPolyline"},
    {"POLYLINE", "AcDb3dPolyline"},
    {"TEXT", "AcDbText"},
    {"MTEXT", "AcDbMText"},
    {"SHAPE", "AcDbShape"},
    {"SOLID", "AcDbSolid"},
    {"TRACE", "AcDbTrace"},
    {"BLOCK REFERENCE", "AcDbBlockReference"},
};
// Taken from the table, now 13 for the kinds 0 to 12, so the range checks below follow when a row
// is added.
constexpr int kKindCount = static_cast<int>(sizeof(kKindNames) / sizeof(kKindNames[0]));

struct WordClass {
  const char* pszWord;
  const char* pszClass;
};

// This is no exact inverse of GetEntClassName. 线 and 面 both lead to AcDbLine, and a circle, which
// that function calls 线, comes back from here as AcDbLine.
const WordClass kWordClasses[] = {
    {"点", "AcDbPoint"},          {"线", "AcDbLine"},   {"面", "AcDbLine"},
    {"块", "AcDbBlockReference"}, {"注记", "AcDbText"}, {"填充", "AcDbHatch"},
};

// Hundredths of a millimetre. Zero is listed here and prints as 0.00 mm, whereas the negative
// codes are named before this table is searched.
const int kLineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                            53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

bool IsCurveOfTheKindWord(const AcDbEntity* pEnt) {
  // isKindOf also accepts derived classes, so a custom entity built on one of these counts as a
  // curve too.
  const AcRxClass* curves[] = {AcDbLine::desc(), AcDbPolyline::desc(), AcDb2dPolyline::desc(), AcDb3dPolyline::desc(),
                               AcDbArc::desc(),  AcDbCircle::desc(),   AcDbEllipse::desc(),    AcDbSpline::desc()};
  for (const AcRxClass* pClass : curves)
    if (pEnt->isKindOf(pClass)) return true;
  return false;
}

// The thickness of the entities that carry one: points, lines, arcs, circles, polylines, texts and shapes.
bool ThicknessOf(const AcDbEntity* pEnt, double& dThickness) {
  // dThickness is written only when a cast succeeds, so after false the caller's value still
  // stands. The comma expression stores the thickness and then yields true, which makes a
  // thickness of 0 a success as well.
  if (auto* p = AcDbPoint::cast(pEnt)) return dThickness = p->thickness(), true;
  if (auto* p = AcDbLine::cast(pEnt)) return dThickness = p->thickness(), true;
  if (auto* p = AcDbPolyline::cast(pEnt)) return dThickness = p->thickness(), true;
  if (auto* p = AcDb2dPolyline::cast(pEnt)) return dThickness = p->thickness(), true;
  if (auto* p = AcDbText::cast(pEnt)) return dThickness = p->thickness(), true;
  if (auto* p = AcDbArc::cast(pEnt)) return dThickness = p->thickness(), true;
  if (auto* p = AcDbCircle::cast(pEnt)) return dThickness = p->thickness(), true;
  if (auto* p = AcDbShape::cast(pEnt)) return dThickness = p->thickness(), true;
  return false;
}

// The class in whose thickness a kind keeps its code; null for the kinds without codes.
AcRxClass* CodeClassOfKind(int iType) {
  // The case numbers are rows of kKindNames. Kinds 6, 8, 10 and 11 fall to the default, and so
  // would blocks (12), but GetEntCode takes their code from the block name before it gets here.
  switch (iType) {
    case 0:
      return AcDbPoint::desc();
    case 1:
      return AcDbLine::desc();
    case 2:
      return AcDbArc::desc();
    case 3:
      return AcDbCircle::desc();
    case 4:
      return AcDbPolyline::desc();
    case 5:
      return AcDb2dPolyline::desc();
    case 7:
      return AcDbText::desc();
    case 9:
      return AcDbShape::desc();
    default:
      return nullptr;
  }
}

// A block's code is its name read as a decimal number; a name that is none gives 0.
long BlockNameCode(const CString& strName) {
  if (strName.IsEmpty()) return 0;
  char* pszEnd = nullptr;
  // Base 10 is fixed so that a leading zero does not mean octal: "0120" gives 120. For "25A"
  // pszEnd stops at the A, the text was not used up, and the result is 0.
  const long lCode = std::strtol(strName, &pszEnd, 10);
  return (pszEnd != nullptr && *pszEnd == '\0') ? lCode : 0;
}

}  // namespace

void CValmoPub::ChangeIntTypeToSelString(int iType, CString& strName) {
  strName = (iType >= 0 && iType < kKindCount) ? kKindNames[iType].pszSelection : "";
}

void CValmoPub::ChangeIntTypeToCString(int iType, CString& strClassName) {
  strClassName = (iType >= 0 && iType < kKindCount) ? kKindNames[iType].pszClass : "";
}

void CValmoPub::lineWeightTypeToStr(AcDb::LineWeight lineWeight, CString& strText) {
  const int iWeight = static_cast<int>(lineWeight);
  switch (iWeight) {
    case -1:
      strText = "ByLayer";
      return;
    case -2:
      strText = "ByBlock";
      return;
    case -3:
      strText = "ByLwDefault";
      return;
    default:
      break;
  }
  for (int iKnown : kLineWeights) {
    if (iKnown == iWeight) {
      // The two-digit remainder keeps small weights right: 5 becomes 0.05 mm, 35 becomes 0.35 mm
      // and 106 becomes 1.06 mm.
      strText.Format("%d.%02d mm", iWeight / 100, iWeight % 100);
      return;
    }
  }
  strText = "*Unknown*";
}

// An id that cannot be opened gives an empty string, the same answer the overload below gives for
// a null pointer.
CString CValmoPub::GetEntType(AcDbObjectId id) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return CString();
  const CString strName = GetEntType(pEnt);
  pEnt->close();
  return strName;
}

// isA() names the entity's own class, so an object derived from AcDbLine appears under its derived
// name, although the isKindOf tests elsewhere still treat it as a line.
CString CValmoPub::GetEntType(const AcDbEntity* pEnt) { return pEnt ? CString(pEnt->isA()->name()) : CString(); }

CString CValmoPub::GetEntClassName(AcDbObjectId id) {
  // This word remains both when the id cannot be opened and when no test below matches, as for a
  // solid, so it does not prove that the entity is missing.
  CString strWord = "空";
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return strWord;
  if (pEnt->isKindOf(AcDbPoint::desc())) strWord = "点";
  if (IsCurveOfTheKindWord(pEnt)) strWord = "线";
  if (pEnt->isKindOf(AcDbText::desc()) || pEnt->isKindOf(AcDbMText::desc())) strWord = "注记";
  if (pEnt->isKindOf(AcDbBlockReference::desc())) strWord = "块";
  if (pEnt->isKindOf(AcDbHatch::desc())) strWord = "填充";
  pEnt->close();
  return strWord;
}

// A word outside the table, 空 included, gives an empty class name.
CString CValmoPub::GetEntNameByClassName(CString strWord) {
  for (const WordClass& entry : kWordClasses)
    if (strWord == entry.pszWord) return entry.pszClass;
  return CString();
}

void CValmoPub::GetAllLayersName(AcArray<AcDbObjectId>& aryIds, CStringArray& aryNames) {
  aryIds.setLogicalLength(0);
  AcDbLayerTable* pTable = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk) return;
  AcDbLayerTableIterator* pIter = nullptr;
  if (pTable->newIterator(pIter) == Acad::eOk) {
    // Stepping in the loop header matters: the continue below would otherwise stay on an
    // unreadable layer forever. Such a layer is left out of both arrays.
    for (; !pIter->done(); pIter->step()) {
      AcDbLayerTableRecord* pLayer = nullptr;
      if (pIter->getRecord(pLayer, AcDb::kForRead) != Acad::eOk) continue;
      const char* pszName = nullptr;
      pLayer->getName(pszName);
      aryIds.append(pLayer->objectId());
      aryNames.Add(pszName ? pszName : "");
      pLayer->close();
    }
    // newIterator hands the iterator over to the caller, so it has to be deleted here, while the
    // table itself is only closed.
    delete pIter;
  }
  pTable->close();
}

// Follows the entity to its layer and the layer to its linetype. When any step fails strName holds
// the word NULL, which is ordinary text and not an empty string.
void CValmoPub::getEntLayerLineStyle(AcDbEntity* pEnt, CString& strName) {
  strName = "NULL";
  AcDbLayerTableRecord* pLayer = nullptr;
  if (pEnt == nullptr || acdbOpenObject(pLayer, pEnt->layerId(), AcDb::kForRead) != Acad::eOk) {
    acutPrintf("\n层表打开错误！\n");
    return;
  }
  const AcDbObjectId idLinetype = pLayer->linetypeObjectId();
  pLayer->close();
  if (idLinetype.isNull()) return;
  AcDbLinetypeTableRecord* pLinetype = nullptr;
  if (acdbOpenObject(pLinetype, idLinetype, AcDb::kForRead) != Acad::eOk) {
    acutPrintf("\n线型记录打开错误！\n");
    return;
  }
  const char* pszName = nullptr;
  if (pLinetype->getName(pszName) == Acad::eOk && pszName) strName = pszName;
  pLinetype->close();
}

// False always comes with a code of -1: for a null entity or a kind without codes, but also when
// the stored code is itself -1. True with 0 can mean that no code was found, as for a block whose
// name is not a number or an entity that does not fit iType.
bool CValmoPub::GetEntCode(AcDbEntity* pEnt, int iType, long& lCode) {
  lCode = 0;
  if (iType == 12) {
    CString strName;
    if (pEnt && pEnt->isKindOf(AcDbBlockReference::desc())) getBlockName(pEnt->objectId(), strName);
    lCode = BlockNameCode(strName);
    return lCode != -1;
  }
  AcRxClass* pCodeClass = CodeClassOfKind(iType);
  if (pEnt == nullptr || pCodeClass == nullptr) {
    lCode = -1;
    return false;
  }
  double dThickness = 0.0;
  // When the entity is not of the class that iType stands for, the thickness stays 0 and so does
  // the code.
  if (pEnt->isKindOf(pCodeClass)) ThicknessOf(pEnt, dThickness);
  // Rounded half away from zero, so that a negative thickness rounds as a positive one does.
  lCode = std::lround(dThickness);
  return lCode != -1;
}

// lCode is -1 when the entity cannot be opened, the same value the overload above gives for a kind
// without codes.
bool CValmoPub::GetEntCode(AcDbObjectId id, int iType, long& lCode) {
  lCode = -1;
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return false;
  const bool bCode = GetEntCode(pEnt, iType, lCode);
  pEnt->close();
  return bCode;
}

// The code comes as text: a block reference gives its block name, and a thickness is written with
// six decimals, so 2600000 reads 2600000.000000. Points and entities without a thickness give -1
// and false. If the entity cannot be opened, strCode is left as it was.
bool CValmoPub::GetEntbutBlockCode(AcDbObjectId id, CString& strCode) {
  AcDbEntity* pEnt = nullptr;
  if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return false;
  double dThickness = 0.0;
  const bool bBlock = pEnt->isKindOf(AcDbBlockReference::desc());
  if (!pEnt->isKindOf(AcDbPoint::desc()) && ThicknessOf(pEnt, dThickness))
    strCode.Format("%f", dThickness);
  else if (!bBlock)
    strCode = "-1";
  pEnt->close();
  if (bBlock) {
    CString strName;
    strCode = getBlockName(id, strName) ? strName : CString("-1");
  }
  return strCode != "-1";
}

// Collects what the entity shows on screen, so a linetype or colour set to ByLayer is replaced by
// that of the layer. A null entity leaves attribute unchanged.
void CValmoPub::getEntAttribute(AcDbEntity* pEnt, ENT_ATTRIBUTE& attribute) {
  if (pEnt == nullptr) return;
  attribute.strClassName = GetEntType(pEnt);
  GetEntCode(pEnt, JudgeType(pEnt), attribute.lCode);
  // layer() and linetype() return strings allocated for the caller, so each is copied and then
  // released with acutDelString.
  char* pszText = pEnt->layer();
  attribute.strLayer = pszText ? pszText : "";
  acutDelString(pszText);
  pszText = pEnt->linetype();
  attribute.strLineType = pszText ? pszText : "";
  acutDelString(pszText);
  if (attribute.strLineType.Find("ByLayer") >= 0) getEntLayerLineStyle(pEnt, attribute.strLineType);
  // Kept as the raw code: unlike linetype and colour, a weight of -1 (ByLayer) is not looked up on
  // the layer.
  attribute.iLineWeight = static_cast<int>(pEnt->lineWeight());
  // Entities that are not curves keep -1, which sets them apart from a polyline of width 0.
  attribute.dStartWidth = attribute.dEndWidth = -1.0;
  if (AcDbCurve* pCurve = AcDbCurve::cast(pEnt)) GetPlineWidth(pCurve, attribute.dStartWidth, attribute.dEndWidth);
  attribute.iColorIndex = pEnt->colorIndex();
  // 256 is the colour index for ByLayer. Index 0, ByBlock, stays as it is.
  if (attribute.iColorIndex == 256) getEntLayerColor(pEnt, attribute.iColorIndex);
}

void CValmoPub::turnAcDmColorToCOLORREF(AcCmEntityColor color, unsigned long& ulColor) {
  // The true colour has red in the high byte of its 24 bits, a Windows colour has it in the low
  // one. 0xFF8000 splits into red FF, green 80 and blue 00 and becomes 0x0080FF.
  const Adesk::UInt32 uTrue = color.trueColor();
  const unsigned long ulRed = (uTrue >> 16) & 0xFF;
  const unsigned long ulGreen = (uTrue >> 8) & 0xFF;
  const unsigned long ulBlue = uTrue & 0xFF;
  ulColor = ulRed | (ulGreen << 8) | (ulBlue << 16);
}
