// CValmoLayerOpr: the layer scheme file, layers created from it, layer switches, lists and entities by layer.
#include "ValmoLayerOpr.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>

#include <afxwin.h>

#include <acedads.h>
#include <acutads.h>
#include <adscodes.h>
#include <dbapserv.h>
#include <dbents.h>
#include <dbobjptr.h>

#include "ValmoEnt.h"
#include "ValmoFile.h"
#include "ValmoStr.h"

namespace {

// Resolves layer keys to names through a text scheme, creates layers, switches and lists them, and
// moves or erases entities by layer. Most methods hand a callback to a small helper that opens the
// layer table or a record, runs the callback and closes what it opened; the outcome comes back as
// 1 or 0. For the scheme, Init fills a map row by row, GetName looks the key up in it, and
// AddSchemeLayer adds the layer when asked. Nothing is cached between calls, so each GetName reads
// the file again. Entity work first collects ids, closes what it walked, and only then opens
// entities for write.
const char* const kSchemeFolder = "OneTxt";
const char* const kSchemeFile = "\\图层管理.txt";
const char* const kLinetypeFile = "acadiso.lin";
// Indexes up to 11 are read from a row without further checks, so a row needs at least 12 fields;
// further fields are ignored.
const int kMinRowFields = 12;

// Only callers that go through this accept a null database. The layer table helpers below treat
// null as a failure instead.
AcDbDatabase* OrWorking(AcDbDatabase* pDb) { return pDb ? pDb : acdbHostApplicationServices()->workingDatabase(); }

// Visits every record of the layer table (opened for read), each opened in the mode; records that do not open
// are skipped. false when the table cannot be opened.
bool ForEachLayer(AcDbDatabase* pDb, AcDb::OpenMode mode, const std::function<void(AcDbLayerTableRecord*)>& visit) {
  // The table stays open for read during all the visits, so a visitor must not open it for write.
  // It may change the record it is given, provided the mode was kForWrite.
  AcDbLayerTable* pTable = NULL;
  if (pDb == NULL || pDb->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk) return false;
  AcDbLayerTableIterator* pIter = NULL;
  // With its default arguments the iterator passes over erased records, so erased layers are not
  // visited.
  pTable->newIterator(pIter);
  for (; pIter && !pIter->done(); pIter->step()) {
    AcDbLayerTableRecord* pLayer = NULL;
    // The step in the loop header still runs after this continue, so one record that is held open
    // elsewhere does not stop the walk.
    if (pIter->getRecord(pLayer, mode) != Acad::eOk) continue;
    visit(pLayer);
    pLayer->close();
  }
  delete pIter;
  pTable->close();
  return true;
}

// Opens the named layer in the mode and hands it to the visitor; 0 when it cannot be found or opened.
int VisitLayer(const CString& strName, AcDbDatabase* pDb, AcDb::OpenMode mode,
               const std::function<void(AcDbLayerTableRecord*)>& visit) {
  // The record, not the table, is what the visitor needs, so the table is closed before the visit.
  // The visitor has no result: 1 means that the layer was opened and handed over, not that a
  // setter inside the visitor accepted its value.
  AcDbLayerTable* pTable = NULL;
  if (pDb == NULL || strName.IsEmpty() || pDb->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbLayerTableRecord* pLayer = NULL;
  const Acad::ErrorStatus es = pTable->getAt(strName, pLayer, mode);
  pTable->close();
  if (es != Acad::eOk) return 0;
  visit(pLayer);
  pLayer->close();
  return 1;
}

int ChangeLayer(const CString& strName, AcDbDatabase* pDb, const std::function<void(AcDbLayerTableRecord*)>& change) {
  return VisitLayer(strName, pDb, AcDb::kForWrite, change);
}

// The current layer of the working database, opened for write.
int ChangeCurrentLayer(const std::function<bool(AcDbLayerTableRecord*)>& change) {
  // Unlike VisitLayer, the result here comes from the callback, so a callback can report a refused
  // change as 0 even though the layer was opened.
  AcDbDatabase* pDb = OrWorking(NULL);
  AcDbLayerTableRecord* pLayer = NULL;
  if (pDb == NULL || acdbOpenObject(pLayer, pDb->clayer(), AcDb::kForWrite) != Acad::eOk) return 0;
  const bool bDone = change(pLayer);
  pLayer->close();
  return bDone ? 1 : 0;
}

// Visits the entities of model space; false when it cannot be opened.
bool ForEachModelEntity(AcDbDatabase* pDb, const std::function<void(AcDbObjectId)>& visit) {
  // Works in two passes: the ids are gathered while the space is open for read, and the visits run
  // after it is closed. A visitor may therefore erase or add entities without disturbing the
  // iterator, and entities added during the visits are not visited.
  AcDbBlockTableRecordPointer pSpace(ACDB_MODEL_SPACE, pDb, AcDb::kForRead);
  if (pSpace.openStatus() != Acad::eOk) return false;
  AcDbBlockTableRecordIterator* pIter = NULL;
  pSpace->newIterator(pIter);
  AcDbObjectIdArray aryIds;
  for (; pIter && !pIter->done(); pIter->step()) {
    AcDbObjectId id;
    if (pIter->getEntityId(id) == Acad::eOk) aryIds.append(id);
  }
  delete pIter;
  pSpace.close();  // before the visits, which may add to model space
  for (int i = 0; i < aryIds.length(); ++i) visit(aryIds[i]);
  return true;
}

// The entities of model space whose layer is the named one (layer names compare without regard to case).
AcDbObjectIdArray EntitiesOnLayer(const CString& strLayer, AcDbDatabase* pDb, bool bExact) {
  // An empty name returns here, before model space is walked. Paper space and block definitions
  // are not searched; EntitiesOfLayerInEveryBlock does that for erasing a layer.
  AcDbObjectIdArray aryIds;
  if (strLayer.IsEmpty()) return aryIds;
  ForEachModelEntity(pDb, [&](AcDbObjectId id) {
    AcDbEntity* pEnt = NULL;
    if (acdbOpenObject(pEnt, id, AcDb::kForRead) != Acad::eOk) return;
    // layer() returns a string that the caller must free, so the name is copied into a CString
    // before acutDelString releases it.
    char* szLayer = pEnt->layer();
    const CString strOwn = szLayer ? szLayer : "";
    acutDelString(szLayer);
    pEnt->close();
    // With bExact, "Wall" does not match an entity on "WALL"; without it, the two match. An entity
    // is listed by its own layer only, so a block reference is judged by the layer of the
    // reference and not by what its block contains.
    if (bExact ? strOwn == strLayer : strOwn.CompareNoCase(strLayer) == 0) aryIds.append(id);
  });
  return aryIds;
}

// The layer name as a wildcard pattern that matches that name only: every wildcard character is escaped with "`",
// the bytes of a double-byte character are left together.
CString WildcardLiteral(const CString& strName) {
  // The comma counts as well because it separates alternative patterns in a filter: unescaped,
  // "A,B" would select layers A and B. As an example, "A-1#" becomes "A`-1`#".
  static const char kWildcards[] = "#@.*?~[]-,`";
  CString strPattern;
  for (int i = 0; i < strName.GetLength(); ++i) {
    const char c = strName[i];
    // The second byte of a double-byte character can have the same value as "[" or "`". Escaping
    // it would put a "`" between the two bytes and break the character, so both are copied as a
    // pair. A lead byte at the very end has no partner and is handled as a single character.
    if (IsDBCSLeadByte(BYTE(c)) && i + 1 < strName.GetLength()) {
      strPattern += c;
      strPattern += strName[++i];
      continue;
    }
    if (strchr(kWildcards, c) != NULL) strPattern += '`';
    strPattern += c;
  }
  return strPattern;
}

// The linetype of the scheme in the database, loaded from the linetype file when missing; Continuous when it
// cannot be had.
AcDbObjectId SchemeLinetype(const CString& strName, AcDbDatabase* pDb) {
  // Three steps: look the name up, load it from the linetype file if it is missing, then look it
  // up again, because the load reports a status and not an id. Each lookup closes the table, which
  // matters before the load, since that adds records to the same table.
  AcDbLinetypeTable* pTable = NULL;
  AcDbObjectId id;
  if (pDb->getLinetypeTable(pTable, AcDb::kForRead) == Acad::eOk) {
    pTable->getAt(strName, id);
    pTable->close();
  }
  if (!id.isNull()) return id;
  if (acdbLoadLineTypeFile(strName, kLinetypeFile, pDb) != Acad::eOk) {
    acutPrintf("\n找不到%s线型，现使用Continuous", (LPCSTR)strName);
    return pDb->continuousLinetype();
  }
  if (pDb->getLinetypeTable(pTable, AcDb::kForRead) == Acad::eOk) {
    pTable->getAt(strName, id);
    pTable->close();
  }
  // The second lookup can still fail after a load that reported success; the layer then gets
  // Continuous without a message.
  return id.isNull() ? pDb->continuousLinetype() : id;
}

void AddSchemeLayer(const LAYER_INF& inf, AcDbDatabase* pDb) {
  // The table is opened for write even if the layer turns out to exist, and stays open while
  // SchemeLinetype works on the linetype table, which is a different one. An existing layer keeps
  // its own settings, because the scheme values are applied only inside the has() test.
  AcDbLayerTable* pTable = NULL;
  if (pDb->getLayerTable(pTable, AcDb::kForWrite) != Acad::eOk) return;
  if (!pTable->has(inf.strName)) {
    AcDbLayerTableRecord* pLayer = new AcDbLayerTableRecord;
    AcCmColor color;
    color.setColorIndex(Adesk::UInt16(inf.iColor));
    pLayer->setColor(color);
    pLayer->setLinetypeObjectId(SchemeLinetype(inf.strLineType, pDb));
    pLayer->setLineWeight(AcDb::LineWeight(inf.iLineWeight));
    pLayer->setIsFrozen(inf.bFrozen != 0);
    pLayer->setIsLocked(inf.bLocked != 0);
    pLayer->setIsOff(inf.bOff != 0);
    pLayer->setIsPlottable(inf.bPlottable != 0);
    // Once add() succeeds the database owns the record, so it is closed and must not be deleted.
    // If the name is refused or add() fails, the record still belongs to this function and is
    // deleted.
    if (pLayer->setName(inf.strName) == Acad::eOk && pTable->add(pLayer) == Acad::eOk)
      pLayer->close();
    else
      delete pLayer;
  }
  pTable->close();
}

// A number as C's atoi reads it (leading digits, 0 when there are none), held to the int range where atoi's
// overflow is undefined.
int ReadNumber(const CString& strText) {
  // "12abc" gives 12 and "abc" gives 0. strtol stops at the limits of long on overflow; the two
  // tests below matter where long is wider than int.
  const long lValue = strtol(strText, NULL, 10);
  if (lValue > INT_MAX) return INT_MAX;
  if (lValue < INT_MIN) return INT_MIN;
  return int(lValue);
}

bool IsLayerLineWeight(int iWeight) {
  // These are the lineweights that a layer record can hold, in hundredths of a millimetre, with -3
  // for the default weight. So 25 is accepted and 26 is not. -1 and -2, by layer and by block, are
  // left out because they have a meaning only for entities.
  static const int kWeights[] = {-3, 0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40, 50,
                                 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  for (int iKnown : kWeights)
    if (iKnown == iWeight) return true;
  return false;
}

void SayUnreadableRow(const char* szPath, int iLine) {
  acutPrintf("\n图层方案文件%s第%d行无法读取，已略过", szPath, iLine);
}

// A value that no layer can take goes to the log and the default takes its place.
int CheckedValue(int iValue, bool bValid, int iDefault, const char* szWhat, const char* szPath, int iLine) {
  // The caller does the range test and passes its result, so one function serves both colour and
  // lineweight. The note goes to the debug output rather than the command line, since the row is
  // still used.
  if (bValid) return iValue;
  CString strNote;
  strNote.Format("图层方案文件%s第%d行：%s%d不可用，取默认值%d", szPath, iLine, szWhat, iValue, iDefault);
  OutputDebugString(strNote);
  return iDefault;
}

// One layer row (at least 12 fields) into inf; false when it names no key or no layer.
bool ReadSchemeRow(const CStringArray& aryFields, int iLanguage, const char* szPath, int iLine, LAYER_INF& inf) {
  // Language 1 takes the name from field 3, any other number takes it from field 4. The name is
  // written into inf before the row is checked, so inf must not be used when the result is false.
  inf.strName = iLanguage == 1 ? aryFields[3] : aryFields[4];
  if (aryFields[2].IsEmpty() || inf.strName.IsEmpty()) return false;
  const int iColor = ReadNumber(aryFields[5]);
  // Colour indexes 1 to 255 are real colours; 0 and 256 mean by block and by layer, which a layer
  // cannot take. A field of "300", or one without digits, which reads as 0, therefore ends up as
  // the default of LAYER_INF.
  inf.iColor = CheckedValue(iColor, iColor >= 1 && iColor <= 255, LAYER_INF().iColor, "颜色", szPath, iLine);
  // An empty linetype field keeps the value that LAYER_INF starts with.
  if (!aryFields[6].IsEmpty()) inf.strLineType = aryFields[6];
  const int iWeight = ReadNumber(aryFields[7]);
  inf.iLineWeight = CheckedValue(iWeight, IsLayerLineWeight(iWeight), LAYER_INF().iLineWeight, "线宽", szPath, iLine);
  // The four switches are kept as numbers, and AddSchemeLayer takes any value other than 0 as
  // true. A field without digits reads as 0, so the layer is then not frozen, not locked, not off
  // and not plottable.
  inf.bFrozen = ReadNumber(aryFields[8]);
  inf.bLocked = ReadNumber(aryFields[9]);
  inf.bOff = ReadNumber(aryFields[10]);
  inf.bPlottable = ReadNumber(aryFields[11]);
  return true;
}

CString SchemePath() {
  // The folder name is appended without a separator, so the directory returned here has to end
  // with a backslash.
  CString strPath = CValmoFile::GetUpLevelDirectory(AfxGetInstanceHandle());
  return strPath + kSchemeFolder + kSchemeFile;
}

}  // namespace

CValmoLayerOpr::CValmoLayerOpr() {}
CValmoLayerOpr::~CValmoLayerOpr() {}

// Rows go into the map as they are read, so a return of 0 halfway leaves the earlier rows in it.
// GetName does not look at the result and works with whatever was read.
int CValmoLayerOpr::Init(CLayerInfMap& map, const char* szPath) {
  CStdioFile file;
  if (szPath == NULL || !file.Open(szPath, CFile::modeRead | CFile::typeText)) {
    acutPrintf("\n无法读取图层方案文件%s，图层取默认设置", szPath ? szPath : "");
    return 0;
  }
  // Both settings apply to the rows below the line that sets them, so they belong at the top of
  // the file. Rows above them are read as version 1 and language 1.
  int iVersion = 1, iLanguage = 1;
  CString strLine;
  // The counter covers blank lines and comment lines too, so the line number in a message is the
  // one that a text editor shows.
  for (int iLine = 1; file.ReadString(strLine); ++iLine) {
    strLine.Trim();
    if (strLine.IsEmpty() || strLine[0] == ';') continue;
    CStringArray aryPieces;
    // Exactly two pieces around "=" mark a setting. A layer row that contains one "=" lands here
    // as well and is not read as a layer, even when its fields are otherwise complete.
    if (CValmoStr::SplitStrBySymbol(aryPieces, strLine, "=") == 2) {
      const bool bVersion = aryPieces[0].CompareNoCase("版本") == 0;
      const bool bLanguage = aryPieces[0].CompareNoCase("语言") == 0;
      if (!bVersion && !bLanguage) {
        // A layer row holding one "=" would otherwise vanish without a word.
        if (strLine.Find('|') >= 0) SayUnreadableRow(szPath, iLine);
        continue;
      }
      // The reading stops here instead of going on with the old value, because the setting decides
      // how all the following rows are understood.
      if (!CValmoStr::IsDigit(aryPieces[1])) {
        acutPrintf("\n图层方案文件%s第%d行的设置值不是数字，其后各行未读", szPath, iLine);
        file.Close();
        return 0;
      }
      (bVersion ? iVersion : iLanguage) = ReadNumber(aryPieces[1]);
      continue;
    }
    CStringArray aryFields;
    if (CValmoStr::SplitStrBySymbol(aryFields, strLine, "|") < kMinRowFields) {
      SayUnreadableRow(szPath, iLine);
      continue;
    }
    // The field count is tested first, so rows that are too short are still reported under an
    // unknown version, while complete rows are passed over silently.
    if (iVersion != 1) continue;  // rows of a scheme version this reader does not know
    LAYER_INF inf;
    if (!ReadSchemeRow(aryFields, iLanguage, szPath, iLine, inf)) {
      SayUnreadableRow(szPath, iLine);
      continue;
    }
    // When a key occurs in several rows, the last one read replaces the earlier ones.
    map.SetAt(aryFields[2], inf);
  }
  file.Close();
  return 1;
}

CString CValmoLayerOpr::GetName(const char* szKey, int bCreate, AcDbDatabase* pDb) {
  // A null key becomes an empty one, and if the scheme has no entry for it, the empty name that
  // results creates no layer.
  const CString strKey = szKey ? szKey : "";
  CLayerInfMap map(10);
  // The hash table size can be set only while the map is empty, so this must come before Init.
  map.InitHashTable(17);
  Init(map, SchemePath());
  LAYER_INF inf;
  // A key that the scheme lacks still gets a layer when bCreate is set: it is named after the key,
  // and its other settings are the defaults of LAYER_INF.
  if (!map.Lookup(strKey, inf)) inf.strName = strKey;
  if (pDb && bCreate && !inf.strName.IsEmpty()) AddSchemeLayer(inf, pDb);
  return inf.strName;
}

AcDbObjectId CValmoLayerOpr::GetId(const char* szKey, int bCreate, AcDbDatabase* pDb) {
  // GetName goes first, because it adds a missing layer and closes the table again; the lookup
  // below then finds the new record. Without bCreate, a layer that is missing from the drawing
  // gives a null id.
  const CString strName = GetName(szKey, bCreate, pDb);
  AcDbObjectId id;
  AcDbLayerTable* pTable = NULL;
  if (pDb == NULL || pDb->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk) return id;
  if (pTable->getAt(strName, id) != Acad::eOk) id.setNull();
  pTable->close();
  return id;
}

int CValmoLayerOpr::SetCLayersLock(bool bLock) {
  return ChangeCurrentLayer([bLock](AcDbLayerTableRecord* p) {
    p->setIsLocked(bLock);
    return true;
  });
}

int CValmoLayerOpr::SetCLayersFrozen(bool bFreeze) {
  return ChangeCurrentLayer([bFreeze](AcDbLayerTableRecord* p) {
    if (bFreeze) return false;  // the layer being drawn on cannot be frozen
    return p->setIsFrozen(false) == Acad::eOk;
  });
}

int CValmoLayerOpr::SetCLayerVisible(bool bOff) {
  return ChangeCurrentLayer([bOff](AcDbLayerTableRecord* p) {
    p->setIsOff(bOff);
    return true;
  });
}

int CValmoLayerOpr::SetAllLayersLockOfCLayer(bool bLock) {
  // The current layer is read from the same database that is then walked, so the excepted id
  // belongs to that table.
  AcDbDatabase* pDb = OrWorking(NULL);
  return pDb ? SetAllLayersLock(pDb->clayer(), bLock, pDb) : 0;
}

int CValmoLayerOpr::SetAllLayersFrozenOfCLayer(bool bFreeze) {
  AcDbDatabase* pDb = OrWorking(NULL);
  return pDb ? SetAllLayersFrozen(pDb->clayer(), bFreeze, pDb) : 0;
}

int CValmoLayerOpr::SetAllLayersVisibleOfClayer(bool bVisible) {
  AcDbDatabase* pDb = OrWorking(NULL);
  return pDb ? SetAllLayersVisible(pDb->clayer(), bVisible, pDb) : 0;
}

int CValmoLayerOpr::SetAllLayersLock(AcDbObjectId idExcept, bool bLock, AcDbDatabase* pDb) {
  // The 1 means that the table could be walked. Layers that could not be opened for write are
  // passed over and do not change the result. The frozen and visible variants below work the same
  // way.
  return ForEachLayer(pDb, AcDb::kForWrite,
                      [&](AcDbLayerTableRecord* p) {
                        if (p->objectId() != idExcept) p->setIsLocked(bLock);
                      })
             ? 1
             : 0;
}

int CValmoLayerOpr::SetAllLayersFrozen(AcDbObjectId idExcept, bool bFreeze, AcDbDatabase* pDb) {
  return ForEachLayer(pDb, AcDb::kForWrite,
                      [&](AcDbLayerTableRecord* p) {
                        if (p->objectId() != idExcept) p->setIsFrozen(bFreeze);
                      })
             ? 1
             : 0;
}

int CValmoLayerOpr::SetAllLayersVisible(AcDbObjectId idExcept, bool bVisible, AcDbDatabase* pDb) {
  return ForEachLayer(pDb, AcDb::kForWrite,
                      [&](AcDbLayerTableRecord* p) {
                        // The record stores "off", so the visible flag is inverted here, while
                        // SetCLayerVisible passes its flag through unchanged.
                        if (p->objectId() != idExcept) p->setIsOff(!bVisible);
                      })
             ? 1
             : 0;
}

int CValmoLayerOpr::SetAllLayersLock(bool bLock, AcDbDatabase* pDb) {
  // No layer record has the null id, so the exception matches nothing and the current layer is
  // included.
  return SetAllLayersLock(AcDbObjectId::kNull, bLock, pDb);
}

int CValmoLayerOpr::SetAllLayersFrozen(bool bFreeze, AcDbDatabase* pDb) {
  return SetAllLayersFrozen(AcDbObjectId::kNull, bFreeze, pDb);
}

int CValmoLayerOpr::SetAllLayersVisible(bool bVisible, AcDbDatabase* pDb) {
  return SetAllLayersVisible(AcDbObjectId::kNull, bVisible, pDb);
}

int CValmoLayerOpr::CreateLayer(CString strName, unsigned short uColor, AcDbDatabase* pDb) {
  if (strName.IsEmpty() || pDb == NULL) return 0;
  AcDbLayerTable* pTable = NULL;
  if (pDb->getLayerTable(pTable, AcDb::kForWrite) != Acad::eOk) return 0;
  int iResult = 1;
  // A layer that already exists counts as success, and its colour is left as it is.
  if (!pTable->has(strName)) {
    AcDbLayerTableRecord* pLayer = new AcDbLayerTableRecord;
    AcCmColor color;
    color.setColorIndex(uColor);
    pLayer->setColor(color);
    if (pLayer->setName(strName) == Acad::eOk && pTable->add(pLayer) == Acad::eOk) {
      pLayer->close();
    } else {
      delete pLayer;
      iResult = 0;
    }
  }
  pTable->close();
  return iResult;
}

int CValmoLayerOpr::CheckLayerExist(CString strName, AcDbDatabase* pDb) {
  AcDbLayerTable* pTable = NULL;
  if (pDb == NULL || pDb->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  // The empty name is ruled out first, so has() is not called with it.
  const bool bFound = !strName.IsEmpty() && pTable->has(strName);
  pTable->close();
  return bFound ? 1 : 0;
}

int CValmoLayerOpr::checkLayerFrozLock(CString strName, AcDbDatabase* pDb) {
  // Starts as not free, so an empty name, a missing layer or one that cannot be opened gives 1,
  // the same answer as a frozen or locked layer.
  bool bFree = false;
  VisitLayer(strName, pDb, AcDb::kForRead,
             [&bFree](AcDbLayerTableRecord* pLayer) { bFree = !pLayer->isFrozen() && !pLayer->isLocked(); });
  return bFree ? 0 : 1;
}

int CValmoLayerOpr::SetLayerLock(CString strName, bool bLock, AcDbDatabase* pDb) {
  return ChangeLayer(strName, pDb, [bLock](AcDbLayerTableRecord* p) { p->setIsLocked(bLock); });
}

int CValmoLayerOpr::SetLayerFrozen(CString strName, bool bFreeze, AcDbDatabase* pDb) {
  return ChangeLayer(strName, pDb, [bFreeze](AcDbLayerTableRecord* p) { p->setIsFrozen(bFreeze); });
}

int CValmoLayerOpr::SetLayerVisible(CString strName, bool bVisible, AcDbDatabase* pDb) {
  // The record has an "off" switch, so visible true becomes setIsOff(false). A frozen layer stays
  // frozen.
  return ChangeLayer(strName, pDb, [bVisible](AcDbLayerTableRecord* p) { p->setIsOff(!bVisible); });
}

int CValmoLayerOpr::SetLayerColor(CString strName, int iColor, AcDbDatabase* pDb) {
  return ChangeLayer(strName, pDb, [iColor](AcDbLayerTableRecord* p) {
    AcCmColor color;
    color.setColorIndex(Adesk::UInt16(iColor));
    p->setColor(color);
  });
}

int CValmoLayerOpr::SetLayerLineWidth(CString strName, double dWidth, AcDbDatabase* pDb) {
  return ChangeLayer(strName, pDb,
                     [dWidth](AcDbLayerTableRecord* p) { p->setLineWeight(CValmoEnt::DoubleToLnWeight(dWidth)); });
}

int CValmoLayerOpr::SetLayerLineStyle(CString strName, AcDbObjectId idLineType, AcDbDatabase* pDb) {
  return ChangeLayer(strName, pDb, [idLineType](AcDbLayerTableRecord* p) { p->setLinetypeObjectId(idLineType); });
}

int CValmoLayerOpr::GetLayerAttribute(CString strName, CValmoEntAtt& att, AcDbDatabase* pDb) {
  return VisitLayer(strName, pDb, AcDb::kForRead, [&att](AcDbLayerTableRecord* pLayer) {
    att.m_uColor = pLayer->color().colorIndex();
    att.m_lineWeight = pLayer->lineWeight();
    AcDbLinetypeTableRecord* pLinetype = NULL;
    // If the linetype record cannot be opened, colour and lineweight are already set, the linetype
    // name in att keeps its earlier value, and the method still returns 1.
    if (acdbOpenObject(pLinetype, pLayer->linetypeObjectId(), AcDb::kForRead) != Acad::eOk) return;
    const char* szName = NULL;
    pLinetype->getName(szName);
    att.m_strLineType = szName;
    pLinetype->close();
  });
}

Acad::ErrorStatus CValmoLayerOpr::DeleteLayer(CString strName) {
  AcDbDatabase* pDb = OrWorking(NULL);
  AcDbLayerTable* pTable = NULL;
  if (pDb == NULL) return Acad::eNoDatabase;
  Acad::ErrorStatus es = pDb->getLayerTable(pTable, AcDb::kForRead);
  if (es != Acad::eOk) return es;
  AcDbLayerTableRecord* pLayer = NULL;
  // Only the layer record is erased here; the entities on it are not looked at, which is where
  // this differs from EraseLayer. A refusal by the host comes back to the caller as its status.
  es = strName.IsEmpty() ? Acad::eKeyNotFound : pTable->getAt(strName, pLayer, AcDb::kForWrite);
  pTable->close();
  if (es != Acad::eOk) return es;
  es = pLayer->erase();
  pLayer->close();
  return es;
}

namespace {

void AddIfOnLayer(AcDbEntity* pEnt, AcDbObjectId idLayer, AcDbObjectIdArray& aryIds) {
  // Layers are compared by id, so this still works for a layer whose record has just been erased,
  // when a lookup by name would no longer find it.
  if (pEnt->layerId() == idLayer) aryIds.append(pEnt->objectId());
}

// The entities on the layer in every block of the database (the spaces and the block definitions), the attributes
// of block references included.
AcDbObjectIdArray EntitiesOfLayerInEveryBlock(AcDbDatabase* pDb, AcDbObjectId idLayer) {
  // Blocks, entities and attributes are opened for read and closed again before the list is
  // returned, so the caller can open the listed ids for write.
  AcDbObjectIdArray aryIds;
  AcDbBlockTable* pBlocks = NULL;
  if (pDb->getBlockTable(pBlocks, AcDb::kForRead) != Acad::eOk) return aryIds;
  AcDbBlockTableIterator* pBlockIter = NULL;
  pBlocks->newIterator(pBlockIter);
  for (; pBlockIter && !pBlockIter->done(); pBlockIter->step()) {
    AcDbBlockTableRecord* pBlock = NULL;
    if (pBlockIter->getRecord(pBlock, AcDb::kForRead) != Acad::eOk) continue;
    AcDbBlockTableRecordIterator* pIter = NULL;
    pBlock->newIterator(pIter);
    for (; pIter && !pIter->done(); pIter->step()) {
      AcDbEntity* pEnt = NULL;
      if (pIter->getEntity(pEnt, AcDb::kForRead) != Acad::eOk) continue;
      AddIfOnLayer(pEnt, idLayer, aryIds);
      AcDbBlockReference* pRef = AcDbBlockReference::cast(pEnt);
      AcDbObjectIterator* pAtts = pRef ? pRef->attributeIterator() : NULL;
      // Attributes belong to their block reference and are not delivered by the iterator of the
      // block, so they need this loop of their own. An attribute can be on the layer while its
      // reference is not, and the other way round.
      for (; pAtts && !pAtts->done(); pAtts->step()) {
        AcDbEntity* pAtt = NULL;
        if (acdbOpenObject(pAtt, pAtts->objectId(), AcDb::kForRead) != Acad::eOk) continue;
        AddIfOnLayer(pAtt, idLayer, aryIds);
        pAtt->close();
      }
      delete pAtts;
      pEnt->close();
    }
    delete pIter;
    pBlock->close();
  }
  delete pBlockIter;
  pBlocks->close();
  return aryIds;
}

// Erases every entity of the list; false when one of them cannot be erased.
bool EraseAll(const AcDbObjectIdArray& aryIds) {
  bool bAll = true;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbEntity* pEnt = NULL;
    if (acdbOpenObject(pEnt, aryIds[i], AcDb::kForWrite) != Acad::eOk) {
      bAll = false;
      continue;
    }
    if (pEnt->erase() != Acad::eOk) bAll = false;
    pEnt->close();
  }
  return bAll;
}

}  // namespace

// The layer goes first, so that a layer the host keeps (layer "0", the current one) keeps its entities too; then
// its entities in every block go, or it comes back, so that no entity is left on an erased layer.
int CValmoLayerOpr::EraseLayer(CString strName, AcDbDatabase* pDb) {
  pDb = OrWorking(pDb);
  AcDbLayerTable* pTable = NULL;
  if (pDb == NULL || strName.IsEmpty() || pDb->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbLayerTableRecord* pLayer = NULL;
  Acad::ErrorStatus es = pTable->getAt(strName, pLayer, AcDb::kForWrite);
  pTable->close();
  if (es != Acad::eOk) return 0;
  // The id is kept because the record is closed before the entities are collected and may have to
  // be reopened by id.
  const AcDbObjectId idLayer = pLayer->objectId();
  // Entities on a locked layer cannot be opened for write.
  const bool bLocked = pLayer->isLocked();
  pLayer->setIsLocked(false);
  es = pLayer->erase();
  // When the host refuses the erase, the lock removed above is put back, so the layer is left as
  // it was found.
  if (es != Acad::eOk) pLayer->setIsLocked(bLocked);
  pLayer->close();
  if (es != Acad::eOk) return 0;
  if (EraseAll(EntitiesOfLayerInEveryBlock(pDb, idLayer))) return 1;
  // The last argument allows an erased object to be opened; without it the record could not be
  // reached to undo its erasure. erase(false) brings the layer back, and then its lock is
  // restored.
  if (acdbOpenObject(pLayer, idLayer, AcDb::kForWrite, true) == Acad::eOk) {
    pLayer->erase(false);
    pLayer->setIsLocked(bLocked);
    pLayer->close();
  }
  return 0;
}

int CValmoLayerOpr::GetAllLayerName(CStringArray& aryNames, AcDbDatabase* pDb) {
  // Names are added behind whatever the caller's array already holds, and the returned size counts
  // those too: two names before and three layers give 5. GetAllLayersNameAndId clears its arrays
  // and returns 1 or 0 instead.
  const bool bRead = ForEachLayer(pDb, AcDb::kForRead, [&](AcDbLayerTableRecord* pLayer) {
    const char* szName = NULL;
    pLayer->getName(szName);
    aryNames.Add(szName);
  });
  return bRead ? int(aryNames.GetSize()) : -1;
}

int CValmoLayerOpr::GetAllLayersName(CStringArray& aryNames, AcDbDatabase* pDb) {
  AcDbObjectIdArray aryIds;
  return GetAllLayersNameAndId(aryNames, aryIds, pDb);
}

int CValmoLayerOpr::GetAllLayersNameAndId(CStringArray& aryNames, AcDbObjectIdArray& aryIds, AcDbDatabase* pDb) {
  // Both arrays are emptied even if the table then cannot be opened. They stay parallel, so the
  // name at an index belongs to the id at the same index; a layer without a name is left out of
  // both.
  aryNames.RemoveAll();
  aryIds.setLogicalLength(0);
  return ForEachLayer(pDb, AcDb::kForRead,
                      [&](AcDbLayerTableRecord* pLayer) {
                        const char* szName = NULL;
                        pLayer->getName(szName);
                        if (szName == NULL || *szName == '\0') return;
                        aryNames.Add(szName);
                        aryIds.append(pLayer->objectId());
                      })
             ? 1
             : 0;
}

CString CValmoLayerOpr::GetVisibleLayersName(AcDbDatabase* pDb) {
  CString strNames;
  ForEachLayer(pDb, AcDb::kForRead, [&](AcDbLayerTableRecord* pLayer) {
    if (pLayer->isFrozen() || pLayer->isLocked() || pLayer->isOff()) return;
    const char* szName = NULL;
    pLayer->getName(szName);
    CString strOne;
    // A comma on each side lets a caller search for a whole name: layers "0" and "Wall" give
    // ",0,,wall,", and ",wall," is not found inside ",wall2,". The name searched for must be in
    // lower case as well.
    strOne.Format(",%s,", szName);
    strOne.MakeLower();
    strNames += strOne;
  });
  return strNames;
}

AcDbObjectIdArray CValmoLayerOpr::GetEntByLayer(const char* szLayer, AcDbDatabase* pDb) {
  return EntitiesOnLayer(szLayer ? szLayer : "", pDb, true);
}

int CValmoLayerOpr::SetEntLayer(AcDbObjectIdArray aryIds, AcDbObjectId idLayer) {
  if (aryIds.isEmpty() || idLayer.isNull()) return 0;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbEntity* pEnt = NULL;
    // Stops at the first entity that cannot be opened; those before it have already been put on
    // the new layer and stay there.
    if (acdbOpenObject(pEnt, aryIds[i], AcDb::kForWrite) != Acad::eOk) return 0;
    pEnt->setLayer(idLayer);
    pEnt->close();
  }
  return 1;
}

int CValmoLayerOpr::SetEntLayer(AcDbObjectId id, AcDbObjectId idLayer) {
  AcDbObjectIdArray aryIds;
  aryIds.append(id);
  return SetEntLayer(aryIds, idLayer);
}

int CValmoLayerOpr::CheckLayerHasEnt(CString strLayer, AcDbDatabase* pDb) {
  // The whole list is collected just to see whether it is empty, so the cost grows with the size
  // of model space.
  return EntitiesOnLayer(strLayer, OrWorking(pDb), false).isEmpty() ? 0 : 1;
}

int CValmoLayerOpr::MoveAllEntsFromLayerToLayer(CString strFrom, CString strTo, AcDbDatabase* pDb) {
  pDb = OrWorking(pDb);
  AcDbLayerTable* pTable = NULL;
  AcDbObjectId idTo;
  if (pDb == NULL || strFrom.IsEmpty() || strTo.IsEmpty() || pDb->getLayerTable(pTable, AcDb::kForRead) != Acad::eOk)
    return 0;
  // The target layer is looked up before any entity is touched, so a missing target leaves the
  // drawing unchanged.
  const Acad::ErrorStatus es = pTable->getAt(strTo, idTo);
  pTable->close();
  if (es != Acad::eOk) return 0;
  // An empty source list leaves the result at 1, as there was nothing that failed to move.
  const AcDbObjectIdArray aryIds = EntitiesOnLayer(strFrom, pDb, false);
  int iResult = 1;
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbEntity* pEnt = NULL;
    if (acdbOpenObject(pEnt, aryIds[i], AcDb::kForWrite) != Acad::eOk) {
      iResult = 0;  // on a locked layer, for one
      continue;
    }
    if (pEnt->setLayer(idTo) != Acad::eOk) iResult = 0;
    pEnt->close();
  }
  return iResult;
}

void CValmoLayerOpr::DeleteLayerEntity(CString strLayer) {
  if (strLayer.IsEmpty()) return;
  const CString strPattern = WildcardLiteral(strLayer);
  // Group code 8 is the layer name, which the host matches as a wildcard pattern; that is why the
  // name was escaped. The closing 0 ends the argument list.
  resbuf* pFilter = acutBuildList(8, (LPCSTR)strPattern, 0);
  ads_name ss;
  // "X" searches the whole drawing and not only what is on screen. The filter list is released
  // before the status is tested, so it is freed on both paths, while the selection set exists, and
  // must be freed, only after RTNORM.
  const int iStatus = acedSSGet("X", NULL, NULL, pFilter, ss);
  acutRelRb(pFilter);
  if (iStatus != RTNORM) return;
  Adesk::Int32 iLength = 0;
  // The empty string ends the object selection of the command, as pressing Enter would.
  if (acedSSLength(ss, &iLength) == RTNORM && iLength > 0) acedCommand(RTSTR, ".erase", RTPICKS, ss, RTSTR, "", RTNONE);
  acedSSFree(ss);
}

int CValmoLayerOpr::RemoveEntOnLayer(CString strLayer, AcDbDatabase* pDb) {
  const AcDbObjectIdArray aryIds = EntitiesOnLayer(strLayer, OrWorking(pDb), false);
  for (int i = 0; i < aryIds.length(); ++i) {
    AcDbEntity* pEnt = NULL;
    if (acdbOpenObject(pEnt, aryIds[i], AcDb::kForWrite) != Acad::eOk) continue;
    pEnt->erase();
    pEnt->close();
  }
  // The result says whether entities were found on the layer, not whether each was erased: one
  // that cannot be opened for write is passed over and still counts.
  return aryIds.isEmpty() ? 0 : 1;
}
