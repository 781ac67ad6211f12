// CValmoTxtStyle: text styles of a drawing found by name, listed, read and created on demand.
#include "ValmoTxtStyle.h"

#include <dbapserv.h>
#include <dbsymtb.h>

namespace {

// Looks up text styles in a drawing's text style table, reads their settings, lists their names
// and creates those that are absent. Each method opens the table or record it needs, copies the
// results out and closes it again before returning, so nothing stays open and no state is kept
// between calls. The short CreateTextStyle and getTextStyle work on the working database obtained
// here, while the other table methods take the database from their caller.
AcDbDatabase* Working() { return acdbHostApplicationServices()->workingDatabase(); }

}  // namespace

AcDbObjectId CValmoTxtStyle::CreateTextStyle(const char* name, double textSize, double xScale, const char* fontFile,
                                             const char* bigFontFile, double obliquingAngle, int isVertical,
                                             AcDbDatabase* db) {
  AcDbObjectId id;
  // A height or width factor below 1e-6 is refused, so a height of 0 gives back a null id.
  if (textSize < 1e-6 || xScale < 1e-6 || db == nullptr || name == nullptr || fontFile == nullptr ||
      bigFontFile == nullptr)
    return id;
  AcDbTextStyleTable* pTable = nullptr;
  if (db->getTextStyleTable(pTable, AcDb::kForWrite) != Acad::eOk) return id;
  // An existing style is returned as it stands; the sizes and fonts passed in are not applied to
  // it.
  if (pTable->getAt(name, id) == Acad::eOk) {
    pTable->close();
    return id;
  }
  auto* pStyle = new AcDbTextStyleTableRecord;
  pStyle->setName(name);
  pStyle->setFileName(fontFile);
  pStyle->setBigFontFileName(bigFontFile);
  pStyle->setTextSize(textSize);
  pStyle->setXScale(xScale);
  pStyle->setObliquingAngle(obliquingAngle);
  pStyle->setIsVertical(isVertical != 0);
  // Once added, the record belongs to the database and is only closed; one the table refused still
  // belongs to this method and is deleted.
  if (pTable->add(id, pStyle) == Acad::eOk) {
    pStyle->close();
  } else {
    delete pStyle;
    id.setNull();
  }
  pTable->close();
  return id;
}

AcDbObjectId CValmoTxtStyle::CreateTextStyle(CString name, const char* fontFile, const char* bigFontFile) {
  AcDbDatabase* pDb = Working();
  AcDbObjectId id;
  AcDbTextStyleTable* pTable = nullptr;
  if (pDb == nullptr || pDb->getTextStyleTable(pTable, AcDb::kForWrite) != Acad::eOk) return id;
  const bool bExists = pTable->getAt(name, id) == Acad::eOk;
  // Has to be closed before the longer overload runs, which opens the same table for write and
  // would fail while it is open here.
  pTable->close();
  if (bExists) return id;
  // Null font names become empty strings because the longer overload refuses null.
  return CreateTextStyle(name, 3.0, 1.0, fontFile ? fontFile : "", bigFontFile ? bigFontFile : "", 0.0, 0, pDb);
}

int CValmoTxtStyle::getTextStyle(CString name, AcDbObjectId& id) {
  AcDbDatabase* pDb = Working();
  AcDbTextStyleTable* pTable = nullptr;
  if (pDb == nullptr || pDb->getTextStyleTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  const bool bFound = pTable->getAt(name, id) == Acad::eOk;
  pTable->close();
  return bFound ? 1 : 0;
}

int CValmoTxtStyle::GetAllTextStyleName(CStringArray& names, AcDbDatabase* db) {
  AcDbTextStyleTable* pTable = nullptr;
  if (db == nullptr || db->getTextStyleTable(pTable, AcDb::kForRead) != Acad::eOk) return -1;
  AcDbTextStyleTableIterator* pIter = nullptr;
  if (pTable->newIterator(pIter) == Acad::eOk) {
    for (; !pIter->done(); pIter->step()) {
      AcDbTextStyleTableRecord* pStyle = nullptr;
      if (pIter->getRecord(pStyle, AcDb::kForRead) != Acad::eOk) continue;
      const char* pszName = nullptr;
      if (pStyle->getName(pszName) == Acad::eOk) names.Add(pszName);
      pStyle->close();
    }
    delete pIter;
  }
  pTable->close();
  // The array is not cleared first, so the result counts earlier entries too: 2 names already
  // there and 3 styles read give 5.
  return int(names.GetSize());
}

int CValmoTxtStyle::GetTextStyleValue(CString name, CString& fontFile, CString& bigFontFile, double& textSize,
                                      double& xScale, AcDbDatabase* db) {
  AcDbTextStyleTable* pTable = nullptr;
  if (name.IsEmpty() || db == nullptr || db->getTextStyleTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbTextStyleTableRecord* pStyle = nullptr;
  const Acad::ErrorStatus es = pTable->getAt(name, pStyle, AcDb::kForRead);
  // The record is open in its own right, so the table can be closed before es is tested, which
  // covers both outcomes.
  pTable->close();
  if (es != Acad::eOk) return 0;
  // A record that stands for a shape file is answered with 0, and the outputs keep their values.
  const bool bShape = pStyle->isShapeFile();
  if (!bShape) {
    const char* pszFont = nullptr;
    const char* pszBig = nullptr;
    pStyle->fileName(pszFont);
    pStyle->bigFontFileName(pszBig);
    fontFile = pszFont ? pszFont : "";
    bigFontFile = pszBig ? pszBig : "";
    textSize = pStyle->textSize();
    xScale = pStyle->xScale();
  }
  pStyle->close();
  return bShape ? 0 : 1;
}

int CValmoTxtStyle::GetTextStyleName(AcDbObjectId id, CString& name) {
  AcDbTextStyleTableRecord* pStyle = nullptr;
  if (acdbOpenObject(pStyle, id, AcDb::kForRead) != Acad::eOk) return 0;
  const char* pszName = nullptr;
  const bool bRead = pStyle->getName(pszName) == Acad::eOk;
  // Copied while the record is still open, as the pointer refers to the record's own text.
  if (bRead) name = pszName;
  pStyle->close();
  return bRead ? 1 : 0;
}
