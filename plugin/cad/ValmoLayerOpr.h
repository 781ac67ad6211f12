// CValmoLayerOpr: the layer library: logical layer keys resolved through the layer scheme file "OneTxt\图层管理.txt"
// beside the installation folder, layers created from it on demand, and the layer switches and queries.
#pragma once

#include <afx.h>
#include <afxcoll.h>
#include <afxtempl.h>
#include <dbidar.h>
#include <dbsymtb.h>
#include "KorvelExport.h"
#include "LayerInf.h"
#include "ValmoEntAtt.h"

typedef CMap<CString, LPCSTR, LAYER_INF, LAYER_INF> CLayerInfMap;

class KORVEL_API CValmoLayerOpr {
 public:
  CValmoLayerOpr();
  ~CValmoLayerOpr();

  // --- The layer scheme ---
  // The layer name of the key (the key itself when the scheme lacks it); with bCreate the layer is added to pDb
  // from the scheme when missing. An existing layer is never changed.
  static CString GetName(const char* szKey, int bCreate, AcDbDatabase* pDb);
  static AcDbObjectId GetId(const char* szKey, int bCreate, AcDbDatabase* pDb);

  // --- The current layer of the working database: 1, or 0 when it cannot be changed ---
  static int SetCLayersLock(bool bLock);
  // The current layer cannot be frozen: freezing it fails.
  static int SetCLayersFrozen(bool bFreeze);
  // true turns the current layer off.
  static int SetCLayerVisible(bool bOff);

  // --- Every layer but the current one, or every layer but idExcept, or every layer of pDb ---
  static int SetAllLayersLockOfCLayer(bool bLock);
  static int SetAllLayersFrozenOfCLayer(bool bFreeze);
  static int SetAllLayersVisibleOfClayer(bool bVisible);
  static int SetAllLayersLock(AcDbObjectId idExcept, bool bLock, AcDbDatabase* pDb);
  static int SetAllLayersFrozen(AcDbObjectId idExcept, bool bFreeze, AcDbDatabase* pDb);
  static int SetAllLayersVisible(AcDbObjectId idExcept, bool bVisible, AcDbDatabase* pDb);
  static int SetAllLayersLock(bool bLock, AcDbDatabase* pDb);
  static int SetAllLayersFrozen(bool bFreeze, AcDbDatabase* pDb);
  static int SetAllLayersVisible(bool bVisible, AcDbDatabase* pDb);

  // --- Named layers ---
  static int CreateLayer(CString strName, unsigned short uColor, AcDbDatabase* pDb);
  static int CheckLayerExist(CString strName, AcDbDatabase* pDb);
  // 0 only for an existing layer that is neither frozen nor locked.
  static int checkLayerFrozLock(CString strName, AcDbDatabase* pDb);
  static int SetLayerLock(CString strName, bool bLock, AcDbDatabase* pDb);
  static int SetLayerFrozen(CString strName, bool bFreeze, AcDbDatabase* pDb);
  static int SetLayerVisible(CString strName, bool bVisible, AcDbDatabase* pDb);
  static int SetLayerColor(CString strName, int iColor, AcDbDatabase* pDb);
  static int SetLayerLineWidth(CString strName, double dWidth, AcDbDatabase* pDb);
  static int SetLayerLineStyle(CString strName, AcDbObjectId idLineType, AcDbDatabase* pDb);
  static int GetLayerAttribute(CString strName, CValmoEntAtt& att, AcDbDatabase* pDb);
  static Acad::ErrorStatus DeleteLayer(CString strName);
  // Erases the layer of pDb (else the working drawing) with its entities in every block, attributes included;
  // 1 when the layer was erased. A layer the host refuses to erase (layer "0", the current one) keeps its
  // entities, and so does one whose entities cannot all be erased.
  static int EraseLayer(CString strName, AcDbDatabase* pDb);

  // --- Lists ---
  static int GetAllLayerName(CStringArray& aryNames, AcDbDatabase* pDb);
  static int GetAllLayersName(CStringArray& aryNames, AcDbDatabase* pDb);
  static int GetAllLayersNameAndId(CStringArray& aryNames, AcDbObjectIdArray& aryIds, AcDbDatabase* pDb);
  // ",name," in lower case for every layer neither frozen, locked nor off, in table order.
  static CString GetVisibleLayersName(AcDbDatabase* pDb);

  // --- Entities by layer ---
  // Layer names are compared as names, never as wildcard patterns; the database given (else the working one)
  // is walked through its model space. An empty layer name matches nothing.
  static AcDbObjectIdArray GetEntByLayer(const char* szLayer, AcDbDatabase* pDb);
  static int SetEntLayer(AcDbObjectIdArray aryIds, AcDbObjectId idLayer);
  static int SetEntLayer(AcDbObjectId id, AcDbObjectId idLayer);
  static int CheckLayerHasEnt(CString strLayer, AcDbDatabase* pDb);
  // 1 when every entity on the first layer moved to the second, which must exist; 0 otherwise.
  static int MoveAllEntsFromLayerToLayer(CString strFrom, CString strTo, AcDbDatabase* pDb);
  // Erases the entities of the current drawing on the layer with the host's ERASE; nothing for an empty name.
  static void DeleteLayerEntity(CString strLayer);
  // Erases the entities on the layer; 0 when there were none.
  static int RemoveEntOnLayer(CString strLayer, AcDbDatabase* pDb);

 protected:
  // Reads the scheme file into the map: 1 at its end, 0 when it cannot be opened or a setting is not a number.
  // A file or row it cannot read is said on the command line with its file and line; a colour or lineweight no
  // layer can take is replaced by the default, with a note in the log.
  static int Init(CLayerInfMap& map, const char* szPath);
};
