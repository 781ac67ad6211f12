// The system's toolbars, built from the design database's command tables into the host's menu group "ACAD" at load
// and removed again at unload.
#pragma once

#include <afx.h>
#include <afxtempl.h>

#include "KorvelExport.h"
#include "ToolBarTables.h"
#include "ValmoDataBase.h"

struct IAcadMenuGroup;

// The user whose power decides which commands get buttons.
#define TW_TOOLBAR_USER "管理员"
// The host's menu group that holds the toolbars.
#define TW_TOOLBAR_MENU_GROUP "Acad"
// Under the folder of Korvel's module: the icons, and the one a command without its own icon shows.
#define TW_TOOLBAR_ICON_FOLDER "support\\ToolBarBmp\\"
#define TW_TOOLBAR_DEFAULT_ICON "Tw.ico"
// The first two toolbars dock at the frame's right edge; the others float one below the other.
const int TW_TOOLBAR_DOCKED_COUNT = 2;
const int TW_TOOLBAR_FLOAT_TOP = 125;
const int TW_TOOLBAR_FLOAT_LEFT = 120;
const int TW_TOOLBAR_FLOAT_STEP = 55;

// A builder lives for one call: makeToolBars at load, CleanToolbars at unload, each on a builder of its own. The
// names of the toolbars a load added are kept by Korvel for as long as it is mapped, so that the unload's builder
// removes exactly those, and a second load replaces them instead of meeting their names.
class KORVEL_API CToolBars {
 public:
  CToolBars();
  ~CToolBars();
  CToolBars(const CToolBars&) = delete;
  CToolBars& operator=(const CToolBars&) = delete;

  // Reads the four tables and adds one toolbar per command type with the buttons the user TW_TOOLBAR_USER may
  // use. Without a connection to the database nothing is read and no toolbar is added.
  void makeToolBars();
  // Deletes the toolbars that the loads of this process added and that are still in the menu group.
  void CleanToolbars();

 private:
  int ReadOprUserData();
  int ReadCmdData();
  int GetUserPower(CString strUserName);
  void GetAllFunType(CUIntArray& aryType);
  int GetFunListByType(int nTypeID, int nPower, CUIntArray& aryFun);
  int GetFunTypeNameByID(int nID, CString& strName);
  int GetFunNameByID(int nID, CString& strName);
  int GetFunDesByID(int nID, CString& strDes);
  int GetFunBmpNameByID(int nID, CString& strBmpName);
  int GetFunGroupNoByID(int nID, int& nGroupNo);
  int GetAllUserPswd(CStringArray& aryName, CStringArray& aryPswd);
  void GetAllFunTypeName(CStringArray& aryName);
  void CreateToolbars(int nPower);
  bool findAcadMenuGroup(IAcadMenuGroup*& pMenuGroup);

  CStringArray m_aryToolbarName;
  CValmoDataBase m_dataBase;
  CMap<int, int, tagTwCommand*, tagTwCommand*> m_mapCommand;
  CMap<int, int, tagTwCmdType*, tagTwCmdType*> m_mapCmdType;
  CMap<int, int, tagTwUser*, tagTwUser*> m_mapUser;
  CMap<int, int, tagTwUserPower*, tagTwUserPower*> m_mapUserPower;
};
