// Korvel's start-up and unload, in the order the plug-in's objects depend on each other. Each registration of
// start-up has its removal at unload, so that an unloaded Korvel leaves nothing in the host that calls into it.
#include "ValmoStdApp.h"

#include <afxwin.h>
#include <objbase.h>

#include <accmd.h>
#include <aced.h>
#include <acutads.h>
#include <rxregsvc.h>

#include <aduiTabExtension.h>
#include <dbents.h>
#include <dbpl.h>

#include "AcDbDoubleClickEdit.h"
#include "AcEdContextMenu.h"
#include "CodeTables.h"
#include "DlgAcTabChildOptios.h"
#include "GloableVar.h"
#include "GlobleReac.h"
#include "GridCtrl.h"
#include "PaletteGlue.h"
#include "TwValmoCusEntity.h"
#include "ValmoDataBase.h"
#include "ValmoPub.h"

CGlobleReac* g_pGlobleReac = NULL;
CDlgAcTabChildOptios* g_pOptionsTab = NULL;
CAcEdContextMenu* g_pWireContextMenu = NULL;

namespace {

// Whether start-up's CoInitialize succeeded: only then does unload release COM, so that another module's
// initialisation of the thread is never taken away.
bool comInitialized = false;

// Hollis reads from the path the command plug-in sets; when nobody has set one yet (Korvel loaded alone), the
// database is the one installed beside Korvel.
void pointDatabaseAtOwnFolder(HINSTANCE hInstance) {
  if (CValmoDataBase::m_csDatabase != TW_DATABASE_FILE) return;
  const CString strFolder = CValmoPub::GetModulePath(hInstance);
  if (!strFolder.IsEmpty()) setDataBasePara(strFolder + TW_DATABASE_FILE);
}

// Every code table with its loader, in the order the later tables rely on: the scale rows feed the settings, the
// layer table the managed layers.
struct CodeTableLoad {
  int (*load)();
  const Tw_Table_Desc* table;
};
const CodeTableLoad kCodeTables[] = {
    {loadLeaderSetMap, &g_DevSetDesc},
    {loadLoopIdMap, &g_LoopIdDesc},
    {loadLaySiteMap, &g_LaySiteDesc},
    {loadLeaderSpecMap, &g_DevSpecDesc},
    {loadLeaderMethodMap, &g_DevMethodDesc},
    {loadLeaderPropMap, &g_DevPropDesc},
    {loadDevDimMap, &g_DevDimDesc},
    {loadDevGradeMap, &g_DevGradeDesc},
    {loadDevPortInfoTblMap, &g_DevPortInfoTblDesc},
    {loadDevTblMap, &g_InDoorDevTblDesc},
    {loadFacInfoTblMap, &g_FacInfoTblDesc},
    {loadScaleMap, &g_ScaleDesc},
    {loadLayerMgrMap, &g_LayerMgrDesc},
    {loadCommonDevPropMap, &g_CommonDevPropDesc},
    {loadDevStateMap, &g_DevStateDesc},
    {loadFontMap, &g_FontDesc},
    {loadClassMap, &g_ClassDesc},
    {loadTypeMap, &g_TypeDesc},
    {loadModelMap, &g_ModelDesc},
    {loadFloorMap, &g_FloorDesc},
};
const char kMissingTables[] = "\n设计数据库中以下表缺失或无法读取：%s。设备比例、图层等将不正确，请检查数据库。";

// A table that cannot be read stays empty, and the designer is told once which ones they are. A database of which
// no table reads cannot be used at all, and has been reported already, by name.
void loadCodeTables() {
  CString missing;
  bool bAnyRead = false;
  for (const CodeTableLoad& entry : kCodeTables) {
    if (entry.load()) {
      bAnyRead = true;
      continue;
    }
    if (!missing.IsEmpty()) missing += "、";
    missing += entry.table->szTableName;
  }
  createManagedLayers();
  if (bAnyRead && !missing.IsEmpty()) acutPrintf(kMissingTables, (LPCSTR)missing);
}

// The grid control is reached by none of the commands: without its class start-up goes on.
void registerGridCtrlClassOrLog() {
  try {
    CGridCtrl::RegisterGridClass();
  } catch (CException* e) {
    char szCause[256] = "";
    e->GetErrorMessage(szCause, sizeof szCause);
    e->Delete();
    OutputDebugString(CString("Korvel: window class ") + TW_GRIDCTRL_CLASSNAME + " not registered: " + szCause);
  }
}

// The extensions of AcDbPolyline and AcDbBlockReference, owned here from start-up to unload.
CAcDbDoubleClickEdit* dblClkEdits[2] = {NULL, NULL};

AcRxClass* dblClkEditClass(int i) { return i == 0 ? AcDbPolyline::desc() : AcDbBlockReference::desc(); }

void addDoubleClickEditing() {
  AcDbDoubleClickEdit::rxInit();
  for (int i = 0; i < 2; ++i) {
    if (dblClkEdits[i] == NULL) dblClkEdits[i] = new CAcDbDoubleClickEdit;
    dblClkEditClass(i)->addX(AcDbDoubleClickEdit::desc(), dblClkEdits[i]);
  }
}

// Only our own extension is taken back: another application's stays.
void removeDoubleClickEditing() {
  AcRxClass* protocol = AcDbDoubleClickEdit::desc();
  for (int i = 0; i < 2; ++i) {
    if (protocol != NULL && dblClkEdits[i] != NULL && dblClkEditClass(i)->getX(protocol) == dblClkEdits[i])
      dblClkEditClass(i)->delX(protocol);
    delete dblClkEdits[i];
    dblClkEdits[i] = NULL;
  }
}

void addWireMenu(void* appId) {
  if (g_pWireContextMenu == NULL) g_pWireContextMenu = new CAcEdContextMenu;
  // Typed after gripping wires, the command takes them: the pickfirst set is kept for it.
  if (AcEdCommandStack* pStack = acedRegCmds)
    pStack->addCommand(VALMO_BJDX_GROUP, VALMO_BJDX_COMMAND, VALMO_BJDX_COMMAND, ACRX_CMD_MODAL | ACRX_CMD_USEPICKSET,
                       valmoBjdx, g_pWireContextMenu);
  acedAddDefaultContextMenu(g_pWireContextMenu, appId);
  if (!acedAddObjectContextMenu(AcDbPolyline::desc(), g_pWireContextMenu, appId)) acutPrintf(VALMO_WIRE_MENU_FAILED);
}

// The host keeps nothing that calls into an unloaded Korvel.
void removeWireMenu() {
  if (AcEdCommandStack* pStack = acedRegCmds) pStack->removeGroup(VALMO_BJDX_GROUP);
  if (g_pWireContextMenu == NULL) return;
  acedRemoveObjectContextMenu(AcDbPolyline::desc(), g_pWireContextMenu);
  acedRemoveDefaultContextMenu(g_pWireContextMenu);
  delete g_pWireContextMenu;
  g_pWireContextMenu = NULL;
}

}  // namespace

AcRx::AppRetCode CValmoStdApp::On_kInitAppMsg(void* pkt) {
  // The wrapper unlocks the application, registers it MDI-aware and registers the class map (the editor reactor's
  // class joins it with the reactor).
  const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(pkt);
  acrxDynamicLinker->unlockApplication(pkt);
  acrxDynamicLinker->registerAppMDIAware(pkt);
  const HRESULT hr = CoInitialize(NULL);
  comInitialized = SUCCEEDED(hr);

  pointDatabaseAtOwnFolder(m_hdllInstance);
  g_CGloableVar.loadSysConfig();
  loadCodeTables();
  registerGridCtrlClassOrLog();

  // The editor reactor attaches itself to the editor; unload deletes it.
  if (g_pGlobleReac == NULL) g_pGlobleReac = new CGlobleReac(true);
  // The class of the layout preview entity, removed again at unload.
  CTwValmoCusEntity::rxInit();
  acrxBuildClassHierarchy();
  // The tab of the host's Options dialog, added when that dialog opens (kInitDialogMsg).
  acedRegisterExtendedTab(VALMO_KORVEL_MODULE, VALMO_OPTIONS_DIALOG);
  // The keep-focus handshake of the modeless layout dialogs.
  acedRegisterFilterWinMsg(filterWinMsgHook);
  acedRegisterWatchWinMsg(watchWinMsgHook);
  // Without the host's double-click editing module there is neither double-click editing nor the wire menu.
  if (!acrxDynamicLinker->loadModule(VALMO_DBLCLKEDIT_MODULE, false, false)) return result;
  addDoubleClickEditing();
  addWireMenu(pkt);
  return result;
}

AcRx::AppRetCode CValmoStdApp::On_kUnloadAppMsg(void* pkt) {
  // The wrapper removes the class map's classes.
  const AcRx::AppRetCode result = AcRxArxApp::On_kUnloadAppMsg(pkt);
  delete g_pGlobleReac;  // detaches it
  g_pGlobleReac = NULL;
  // Then the preview entity's class is removed:
  deleteAcRxClass(CTwValmoCusEntity::desc());
  saveLeaderSetMap();
  acedRemoveFilterWinMsg(filterWinMsgHook);
  acedRemoveWatchWinMsg(watchWinMsgHook);
  removeDoubleClickEditing();
  removeWireMenu();
  ::UnregisterClass(TW_GRIDCTRL_CLASSNAME, m_hdllInstance);
  // The wire types are saved through COM: it is released only now.
  if (comInitialized) CoUninitialize();
  comInitialized = false;
  return result;
}

AcRx::AppRetCode CValmoStdApp::On_kInitDialogMsg(void* pkt) {
  auto* pManager = static_cast<CAdUiTabExtensionManager*>(pkt);
  if (pManager == NULL || pManager->GetDialogName().CompareNoCase(VALMO_OPTIONS_DIALOG) != 0) return AcRx::kRetOK;
  if (g_pOptionsTab == NULL) g_pOptionsTab = new CDlgAcTabChildOptios;
  pManager->AddTab(m_hdllInstance, IDD_ACTABCHILDOPTIOS, VALMO_OPTIONS_TAB_LABEL, g_pOptionsTab);
  return AcRx::kRetOK;
}

AcRx::AppRetCode CValmoStdApp::On_kEndDialogMsg(void*) {
  delete g_pOptionsTab;
  g_pOptionsTab = NULL;
  return AcRx::kRetOK;
}

IMPLEMENT_ARX_ENTRYPOINT(CValmoStdApp)
