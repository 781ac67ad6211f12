// CValmoXData: the one layer through which the plug-in reads and writes extended data: key/value applications,
// positional lists under one application, registration, removal, copying and a command-line dump.
#pragma once

#include <afx.h>
#include <afxcoll.h>
#include <dbidar.h>
#include <dbmain.h>
#include "KorvelExport.h"

class CValmoRbList;

// Application names are used as their first 31 bytes at most, cut on a private copy at a character boundary.
// Texts (1000) longer than 255 bytes are refused by every writer.
class KORVEL_API CValmoXData {
 public:
  virtual ~CValmoXData();

  // --- Key/value layout: the key is an application holding one value (ValmoXData.cpp) ---
  // 193 for a null id, eStringTooLong for a text over 255 bytes, else the registration, opening or set status.
  static Acad::ErrorStatus SetXData(AcDbObjectId id, const char* key, const char* value);
  static Acad::ErrorStatus SetXData(AcDbObjectId id, const char* key, double value);
  static void SetXData(AcDbObjectIdArray ids, const char* key, const char* value);
  static void SetXData(AcDbObjectIdArray ids, const char* key, double value);
  // The app's data becomes (1001 . app)(1000 . value); 1 on success.
  static int SetXdata(AcDbObjectId id, CString app, CString value);
  // apps[i] gets values[i]; nothing is written when values has fewer entries than apps.
  static void AddXData(AcDbObjectId id, CStringArray& apps, CStringArray& values);

  // --- Positional layout: one application holding a list (ValmoXData.cpp) ---
  // The list belongs to SetXdata from the call on. replace 0 appends to the app's items, else replaces them.
  static int SetXdata(AcDbObject* pObj, char* app, resbuf* pList, int replace);
  static int SetXdata(AcDbObjectId id, char* app, resbuf* pList, int replace);
  static int SetXdata(AcDbObjectId id, CString app, resbuf* pList, int replace);
  static int SetXdata(AcDbObject* pObj, CString app, resbuf* pList, int replace);
  // Through the entity list, under the document's lock; the caller keeps its items. RTNORM, RTNONE for an empty
  // name, RTERROR when there is no document, no entity list or a text is too long.
  static int AddXData(AcDbObjectId& id, const char* app, resbuf* pItems);
  static int AddXData(AcDbObjectId& id, const char* app, const CValmoRbList* pList);
  // Writes a copy of the list, which must begin with (1001 . app); see SetXData(id, chain).
  static int AddXData(AcDbObjectId& id, const CValmoRbList* pList);
  // The chain, owned by this call from then on, must begin with (1001 . app) (a -3 may precede it); the app is
  // registered in the object's database. 193 for a null id or a chain of another shape.
  static Acad::ErrorStatus SetXData(AcDbObjectId id, resbuf* pChain);

  // --- Readers (ValmoXDataRead.cpp) ---
  // Item pos of the app's list (0 is the (1001 . app) item) when it is a 1000 text that fits in nSize bytes.
  static int GetXdataByPos(const AcDbObjectId& id, char* app, char* out, int pos, int nSize = 256);
  static int GetXdataByPos(const AcDbObjectId& id, CString app, CString& out, int pos);
  // The text of item 1 of the key's list, "" when there is none.
  static CString GetXData(AcDbObjectId id, const char* key);
  static CString GetXData(AcDbEntity* pEnt, const char* key);
  static int GetXData(double& out, AcDbObjectId id, const char* key);
  // The items after (1001 . app), owned by the caller; null when there are none.
  static resbuf* GetXDataRb(AcDbObjectId& id, const char* app);
  static int GetXDataAppName(AcDbObjectId id, CStringArray& names);
  static Acad::ErrorStatus GetAllAppName(CStringArray& names, AcDbDatabase* pDb);
  static int GetAllXData(AcDbObjectId id, CStringArray& apps, CStringArray& values);
  static int GetXData(AcDbObjectId id, CMapStringToString& map);
  // Entities whose key texts are not empty and equal the values where these are given, of one of the classes.
  static AcDbObjectIdArray GetEntIds(AcDbObjectIdArray ids, const CStringArray& keys, const CStringArray& values,
                                     const CStringArray& classNames);
  static AcDbObjectIdArray GetEntIds(const CStringArray& keys, const CStringArray& values,
                                     const CStringArray& classNames, AcDbDatabase* pDb);
  static AcDbObjectIdArray GetEntIds(const CStringArray& keys, const CStringArray& values, CString className,
                                     AcDbDatabase* pDb);
  static AcDbObjectIdArray GetEntIds(CString key, CString value, CString className, AcDbDatabase* pDb);
  static AcDbObjectIdArray GetEntIds(AcDbObjectIdArray ids, CString key, CString value, CString className);

  // --- Registration, removal, copying, diagnostics (ValmoXDataEdit.cpp) ---
  static Acad::ErrorStatus RegApp(CString name, AcDbDatabase* pDb);
  static int DelXData(AcDbObjectId id, CString app);
  static int DelAllXData(AcDbObjectId id);
  // Removes every application's data from an entity the caller opened; it stays the caller's, open as before.
  static void delAllXData(AcDbEntity* pEnt);
  // Registers each name in the target's database before copying that application's data.
  static Acad::ErrorStatus CopyXData(AcDbObjectId from, AcDbObjectId to);
  static void RemoveSpecialXdata();
  static void outPutAllXdata(AcDbEntity* pEnt);

  // The name as it is written and read: at most 31 bytes, cut between characters.
  static CString CutAppName(const char* app);
  // A 1000 text of the chain longer than the host keeps.
  static bool HasLongText(const resbuf* pChain);

 protected:
  CValmoXData();

 private:
  // The id's database, else the working one.
  static AcDbDatabase* DatabaseOf(const AcDbObjectId& id);
  // (1001 . app) followed by the chain; null (the chain released) when the node cannot be made.
  static resbuf* AppNode(const char* app, resbuf* pChain);
};
