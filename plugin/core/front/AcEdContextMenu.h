// CAcEdContextMenu: the wire menu "导线" with its item "编辑导线", which, as the command "bjdx", opens the edit-wire
// dialog for the selected wires. One instance serves as the host's default menu, as the polylines' object menu and
// as the command's menu.
#pragma once

#include <aced.h>
#include <afxwin.h>

// The wire menu and its item.
const int IDR_WIRE_MENU = 267;
const UINT ID_WIRE_EDIT = 32768;
#define VALMO_WIRE_MENU_TEXT "导线"
#define VALMO_WIRE_EDIT_TEXT "编辑导线"
// The command of the wire menu, its group, and what the menu prints before running it.
#define VALMO_BJDX_GROUP "Valmo"
#define VALMO_BJDX_COMMAND "bjdx"
#define VALMO_BJDX_ECHO "BJDX "
#define VALMO_WIRE_MENU_FAILED "导线上下文菜单加载失败\n"

class CAcEdContextMenu : public AcEdUIContext {
 public:
  CAcEdContextMenu();
  ~CAcEdContextMenu() override;

  void* getMenuContext(const AcRxClass* pClass, const AcDbObjectIdArray& ids) override;
  void onCommand(Adesk::UInt32 cmdIndex) override;
  void OnUpdateMenu() override;

  CMenu* m_pMenu;
  HMENU m_hSubMenu;
};

// The command "bjdx": the edit-wire dialog for the wires of the pickfirst set (else of the current selection),
// given the last selected entity whatever its kind.
void valmoBjdx();
