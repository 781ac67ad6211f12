// The toolbar builder: reads the command tables into its maps, sorts each command type's commands by GroupNo and
// adds them as toolbars to the host's menu group through the host's automation objects.
#include "ToolBars.h"

#include <cstring>

#include <acad16.h>
#include <aced.h>
#include <afxwin.h>
#include <objbase.h>
#include <oleauto.h>

#include "CodeTables.h"
#include "ValmoPub.h"

namespace {

// One reference on an automation interface, released when the holder ends.
template <class T>
class CAcadRef {
 public:
  CAcadRef() = default;
  ~CAcadRef() {
    if (m_p) m_p->Release();
  }
  CAcadRef(const CAcadRef&) = delete;
  CAcadRef& operator=(const CAcadRef&) = delete;

  T* operator->() const { return m_p; }
  T* Get() const { return m_p; }
  T** Out() { return &m_p; }
  T* Detach() {
    T* p = m_p;
    m_p = NULL;
    return p;
  }

 private:
  T* m_p = NULL;
};

// A text handed to the host, in the ANSI code page's UTF-16 form.
class CAcadText {
 public:
  explicit CAcadText(LPCSTR text) {
    const int length = (int)strlen(text);
    const int chars = MultiByteToWideChar(CP_ACP, 0, text, length, NULL, 0);
    m_bstr = SysAllocStringLen(NULL, chars);
    if (m_bstr && chars > 0) MultiByteToWideChar(CP_ACP, 0, text, length, m_bstr, chars);
  }
  ~CAcadText() { SysFreeString(m_bstr); }
  CAcadText(const CAcadText&) = delete;
  CAcadText& operator=(const CAcadText&) = delete;

  operator BSTR() const { return m_bstr; }

 private:
  BSTR m_bstr;
};

// The name of a menu group or toolbar, as an ANSI text; empty when it cannot be had.
template <class T>
CString nameOf(T* object) {
  BSTR text = NULL;
  CString result;
  if (SUCCEEDED(object->get_Name(&text)) && text) result = CString((LPCWSTR)text);
  SysFreeString(text);
  return result;
}

VARIANT indexVariant(LONG index) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = index;
  return value;
}

VARIANT noFlyout() {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_FALSE;
  return value;
}

LONG countOf(IAcadToolbar* toolbar) {
  LONG count = 0;
  return SUCCEEDED(toolbar->get_Count(&count)) ? count : 0;
}

// The names of the toolbars that the loads of this process added: Korvel's, so that they outlive the builder that
// added them and reach the one that removes them at unload.
CStringArray& builtToolbars() {
  static CStringArray names;
  return names;
}

bool holdsName(const CStringArray& names, const CString& name) {
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    if (names[i].CompareNoCase(name) == 0) return true;
  }
  return false;
}

// Deletes every toolbar of the group whose name is among the names (ignoring case).
void deleteToolbarsNamed(IAcadToolbars* toolbars, const CStringArray& names) {
  LONG count = 0;
  if (names.IsEmpty() || FAILED(toolbars->get_Count(&count))) return;
  for (LONG i = count - 1; i >= 0; --i) {
    CAcadRef<IAcadToolbar> toolbar;
    if (FAILED(toolbars->Item(indexVariant(i), toolbar.Out()))) continue;
    if (holdsName(names, nameOf(toolbar.Get()))) toolbar->Delete();
  }
}

bool isFile(const CString& path) {
  const DWORD attributes = GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The folder of the module (with its trailing backslash), empty when it is not loaded.
CString moduleFolder(LPCSTR module) {
  HMODULE handle = GetModuleHandle(module);
  char path[MAX_PATH] = "";
  if (!handle || GetModuleFileName(handle, path, MAX_PATH) == 0) return CString();
  const CString full(path);
  return full.Left(full.ReverseFind('\\') + 1);
}

template <class T>
void clearRows(CMap<int, int, T*, T*>& rows) {
  POSITION pos = rows.GetStartPosition();
  while (pos) {
    int id = 0;
    T* row = NULL;
    rows.GetNextAssoc(pos, id, row);
    delete row;
  }
  rows.RemoveAll();
}

// Empties the map and reads the whole table into it, keyed by ID; 0 when the table cannot be read.
template <class T>
int readRows(CValmoDataBase& db, const Tw_Table_Desc& desc, CMap<int, int, T*, T*>& rows) {
  clearRows(rows);
  T record;
  CValmoOleRowset rowset;
  if (FAILED(db.GetRowset(&record, &desc, &rowset))) return 0;
  for (HRESULT hr = rowset.MoveFirst(1); hr == S_OK; hr = rowset.MoveNext(1)) {
    T* previous = NULL;
    if (rows.Lookup(record.ID, previous)) delete previous;
    rows.SetAt(record.ID, new T(record));
  }
  rowset.CloseRowset();
  return 1;
}

// The command's button: its icon, else the default one; empty when neither exists.
CString buttonIcon(const CString& folder, const CString& iconName) {
  const CString own = folder + iconName + ".ico";
  if (isFile(own)) return own;
  const CString fallback = folder + TW_TOOLBAR_DEFAULT_ICON;
  return isFile(fallback) ? fallback : CString();
}

// What a command puts on its toolbar.
struct CToolbarEntry {
  CString strName;
  CString strDes;
  CString strIcon;
  int nGroupNo = 0;
};

// Appends the command's separator or button, so that a command without one leaves no gap.
void appendEntry(IAcadToolbar* toolbar, const CToolbarEntry& entry) {
  CAcadRef<IAcadToolbarItem> item;
  if (entry.strName == TW_CMD_SEPARATOR) {
    toolbar->AddSeparator(indexVariant(countOf(toolbar)), item.Out());
    return;
  }
  if (entry.strIcon.IsEmpty() || entry.nGroupNo >= TW_CMD_NO_BUTTON_GROUPNO) return;
  const CAcadText name(entry.strDes), macro(entry.strName + " ");
  if (FAILED(toolbar->AddToolbarButton(indexVariant(countOf(toolbar)), name, name, macro, noFlyout(), item.Out())))
    return;
  const CAcadText icon(entry.strIcon);
  item->SetBitmaps(icon, icon);
}

void placeToolbar(IAcadToolbar* toolbar, int position, int& top) {
  if (position < TW_TOOLBAR_DOCKED_COUNT) {
    toolbar->Dock(acToolbarDockRight);
    return;
  }
  toolbar->Float(top, TW_TOOLBAR_FLOAT_LEFT, 1);
  top += TW_TOOLBAR_FLOAT_STEP;
}

}  // namespace

CToolBars::CToolBars() : m_mapCommand(10), m_mapCmdType(10), m_mapUser(10), m_mapUserPower(10) {}

CToolBars::~CToolBars() {
  clearRows(m_mapCommand);
  clearRows(m_mapCmdType);
  clearRows(m_mapUser);
  clearRows(m_mapUserPower);
}

void CToolBars::makeToolBars() {
  ReadOprUserData();
  // Hollis has told the user that the database cannot be reached; there is nothing to build from.
  if (!m_dataBase.m_db.IsConnected()) return;
  ReadCmdData();
  CreateToolbars(GetUserPower(TW_TOOLBAR_USER));
}

void CToolBars::CleanToolbars() {
  CStringArray& built = builtToolbars();
  for (INT_PTR i = 0; i < built.GetSize(); ++i) {
    if (!holdsName(m_aryToolbarName, built[i])) m_aryToolbarName.Add(built[i]);
  }
  CAcadRef<IAcadMenuGroup> group;
  if (!findAcadMenuGroup(*group.Out())) return;
  CAcadRef<IAcadToolbars> toolbars;
  if (SUCCEEDED(group->get_Toolbars(toolbars.Out()))) deleteToolbarsNamed(toolbars.Get(), m_aryToolbarName);
  m_aryToolbarName.RemoveAll();
  built.RemoveAll();
}

int CToolBars::ReadOprUserData() {
  setDataBasePara(CValmoPub::GetModulePath(GetModuleHandle(VALMO_KORVEL_MODULE)) + TW_DATABASE_FILE);
  CValmoDataBase* accessor = CValmoDataBase::GetDatabaseAccessor();
  if (!accessor) return 0;
  m_dataBase.m_db.TakeConnection(accessor->m_db);
  delete accessor;
  if (!readRows(m_dataBase, g_UserDesc, m_mapUser)) return 0;
  readRows(m_dataBase, g_UserPowerDesc, m_mapUserPower);
  return 1;
}

int CToolBars::ReadCmdData() {
  readRows(m_dataBase, g_CommandDesc, m_mapCommand);
  readRows(m_dataBase, g_CmdTypeDesc, m_mapCmdType);
  return 1;
}

int CToolBars::GetUserPower(CString strUserName) {
  POSITION pos = m_mapUser.GetStartPosition();
  while (pos) {
    int id = 0;
    tagTwUser* user = NULL;
    m_mapUser.GetNextAssoc(pos, id, user);
    if (strUserName.CompareNoCase(user->Name) == 0) return user->PowerID;
  }
  return -1;
}

void CToolBars::GetAllFunType(CUIntArray& aryType) {
  aryType.RemoveAll();
  POSITION pos = m_mapCmdType.GetStartPosition();
  while (pos) {
    int id = 0;
    tagTwCmdType* type = NULL;
    m_mapCmdType.GetNextAssoc(pos, id, type);
    aryType.Add((UINT)id);
  }
}

int CToolBars::GetFunListByType(int nTypeID, int nPower, CUIntArray& aryFun) {
  aryFun.RemoveAll();
  POSITION pos = m_mapCommand.GetStartPosition();
  while (pos) {
    int id = 0;
    tagTwCommand* command = NULL;
    m_mapCommand.GetNextAssoc(pos, id, command);
    if (command->CmdTypeID != nTypeID || command->PowerID > nPower) continue;
    // Before the first kept command with a greater GroupNo, so that equal GroupNos keep the visiting order.
    INT_PTR at = 0;
    for (; at < aryFun.GetSize(); ++at) {
      int groupNo = 0;
      GetFunGroupNoByID((int)aryFun[at], groupNo);
      if ((UINT)groupNo > (UINT)command->GroupNo) break;
    }
    aryFun.InsertAt(at, (UINT)id);
  }
  return 1;
}

int CToolBars::GetFunTypeNameByID(int nID, CString& strName) {
  strName.Empty();
  tagTwCmdType* type = NULL;
  if (!m_mapCmdType.Lookup(nID, type)) return 0;
  strName = type->CmdType;
  return 1;
}

int CToolBars::GetFunNameByID(int nID, CString& strName) {
  tagTwCommand* command = NULL;
  if (!m_mapCommand.Lookup(nID, command)) return 0;
  strName = command->Name;
  return 1;
}

int CToolBars::GetFunDesByID(int nID, CString& strDes) {
  tagTwCommand* command = NULL;
  if (!m_mapCommand.Lookup(nID, command)) return 0;
  strDes = command->Description;
  return 1;
}

int CToolBars::GetFunBmpNameByID(int nID, CString& strBmpName) {
  tagTwCommand* command = NULL;
  if (!m_mapCommand.Lookup(nID, command)) return 0;
  strBmpName = command->IconFileName;
  return 1;
}

int CToolBars::GetFunGroupNoByID(int nID, int& nGroupNo) {
  tagTwCommand* command = NULL;
  if (!m_mapCommand.Lookup(nID, command)) return 0;
  nGroupNo = command->GroupNo;
  return 1;
}

int CToolBars::GetAllUserPswd(CStringArray& aryName, CStringArray& aryPswd) {
  aryName.RemoveAll();
  aryPswd.RemoveAll();
  POSITION pos = m_mapUser.GetStartPosition();
  while (pos) {
    int id = 0;
    tagTwUser* user = NULL;
    m_mapUser.GetNextAssoc(pos, id, user);
    aryName.Add(user->Name);
    aryPswd.Add(user->Password);
  }
  return (int)aryName.GetSize();
}

void CToolBars::GetAllFunTypeName(CStringArray& aryName) {
  aryName.RemoveAll();
  POSITION pos = m_mapCmdType.GetStartPosition();
  while (pos) {
    int id = 0;
    tagTwCmdType* type = NULL;
    m_mapCmdType.GetNextAssoc(pos, id, type);
    aryName.Add(type->CmdType);
  }
}

void CToolBars::CreateToolbars(int nPower) {
  CAcadRef<IAcadMenuGroup> group;
  if (!findAcadMenuGroup(*group.Out())) return;
  CAcadRef<IAcadToolbars> toolbars;
  if (FAILED(group->get_Toolbars(toolbars.Out()))) return;
  // What an earlier load added and no unload removed is built anew, not met as a name the group already holds.
  CStringArray& built = builtToolbars();
  deleteToolbarsNamed(toolbars.Get(), built);
  built.RemoveAll();

  const CString strIconFolder = moduleFolder(VALMO_KORVEL_MODULE) + TW_TOOLBAR_ICON_FOLDER;
  CUIntArray aryType;
  GetAllFunType(aryType);
  int nTop = TW_TOOLBAR_FLOAT_TOP;
  for (INT_PTR i = 0; i < aryType.GetSize(); ++i) {
    CString strToolbar;
    GetFunTypeNameByID((int)aryType[i], strToolbar);
    CUIntArray aryFun;
    GetFunListByType((int)aryType[i], nPower, aryFun);
    if (aryFun.IsEmpty()) continue;
    CAcadRef<IAcadToolbar> toolbar;
    const CAcadText name(strToolbar);
    // A name the group holds and this system did not add: it is not ours to replace.
    if (FAILED(toolbars->Add(name, toolbar.Out()))) return;
    m_aryToolbarName.Add(strToolbar);
    built.Add(strToolbar);
    for (INT_PTR k = 0; k < aryFun.GetSize(); ++k) {
      CToolbarEntry entry;
      const int nID = (int)aryFun[k];
      if (!GetFunNameByID(nID, entry.strName)) continue;
      CString strIconName;
      GetFunDesByID(nID, entry.strDes);
      GetFunBmpNameByID(nID, strIconName);
      GetFunGroupNoByID(nID, entry.nGroupNo);
      entry.strIcon = buttonIcon(strIconFolder, strIconName);
      appendEntry(toolbar.Get(), entry);
    }
    placeToolbar(toolbar.Get(), (int)i, nTop);
  }
}

bool CToolBars::findAcadMenuGroup(IAcadMenuGroup*& pMenuGroup) {
  pMenuGroup = NULL;
  CWinApp* app = acedGetAcadWinApp();
  IDispatch* dispatch = app ? app->GetIDispatch(FALSE) : NULL;
  CAcadRef<IAcadApplication> acad;
  if (!dispatch || FAILED(dispatch->QueryInterface(IID_IAcadApplication, (void**)acad.Out()))) return false;
  CAcadRef<IAcadMenuGroups> groups;
  LONG count = 0;
  if (FAILED(acad->get_MenuGroups(groups.Out())) || FAILED(groups->get_Count(&count))) return false;
  for (LONG i = 0; i < count; ++i) {
    CAcadRef<IAcadMenuGroup> group;
    if (FAILED(groups->Item(indexVariant(i), group.Out()))) return false;
    if (nameOf(group.Get()).CompareNoCase(TW_TOOLBAR_MENU_GROUP) == 0) {
      pMenuGroup = group.Detach();
      return true;
    }
  }
  return false;
}
